#pragma once
#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"

namespace eng {

// A front end that cannot start (no window, no font, missing art); the
// message names what was looked for.
class FrontendError : public std::runtime_error {
public:
    explicit FrontendError(const std::string& what) : std::runtime_error(what) {}
};

// Every picture the catalogue names can be read from the asset source, else
// one FrontendError naming the first missing one (`tomato-table --check`).
// The window does not wait for it at start: it reads each picture when it is
// first drawn and names one that cannot be read then (MissingPicture).
void CheckPictures(const SpriteCatalogue& sprites);

// What to say of sprite `name` whose picture `file` cannot be read.
std::string MissingPicture(const std::string& name, const std::string& file);

}  // namespace eng
