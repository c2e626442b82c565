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
// one FrontendError naming the first missing one: a missing picture is a
// message at start-up, not a hole in play.
void CheckPictures(const SpriteCatalogue& sprites);

}  // namespace eng
