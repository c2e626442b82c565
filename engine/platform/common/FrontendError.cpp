/*
 * Words the errors for sprite pictures that cannot be read, either for one picture or for a whole
 * catalogue checked in one pass and reported in a single exception.
 */
#include "engine/platform/common/FrontendError.h"

#include "engine/base/AssetSource.h"

namespace eng {

namespace {
// A developer who has not copied the emoji art is told how.
std::string EmojiHint(const std::string& file) {
    return file.find("/emoji/") != std::string::npos ? "; tools/copy_emoji.sh copies the emoji pictures" : "";
}
std::string CannotBeRead(const std::string& name, const std::string& file) {
    return "sprite " + name + ": picture " + file + " cannot be read";
}
}  // namespace

std::string MissingPicture(const std::string& name, const std::string& file) {
    return CannotBeRead(name, file) + EmojiHint(file);
}

void CheckPictures(const SpriteCatalogue& sprites) {
    std::string first, firstFile;
    int missing = 0;
    // The count is zero only at the first failure, so that one is named and later ones just
    // counted: three failures give "(and 2 more)".
    for (auto& [name, e] : sprites.entries)
        if (!Assets::ReadStart(e.file, 1) && !missing++) first = CannotBeRead(name, e.file), firstFile = e.file;
    if (!missing) return;
    if (missing > 1) first += " (and " + std::to_string(missing - 1) + " more)";
    throw FrontendError(first + EmojiHint(firstFile));
}

}  // namespace eng
