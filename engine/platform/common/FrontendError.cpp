/*
 * Asks the asset source for the start of each catalogue picture and gathers all failures into one
 * exception.
 */
#include "engine/platform/common/FrontendError.h"

#include "engine/base/AssetSource.h"

namespace eng {

void CheckPictures(const SpriteCatalogue& sprites) {
    std::string firstMissing;
    int missing = 0;
    for (auto& [name, e] : sprites.entries)
        if (!Assets::ReadStart(e.file, 1)) {
            // The count is zero only at the first failure, so its name is kept; three failures end
            // in "(and 2 more)".
            if (!missing++) firstMissing = "sprite " + name + ": picture " + e.file + " cannot be read";
        }
    if (!missing) return;
    std::string msg = firstMissing;
    if (missing > 1) msg += " (and " + std::to_string(missing - 1) + " more)";
    if (firstMissing.find("/emoji/") != std::string::npos) msg += "; tools/copy_emoji.sh copies the emoji pictures";
    throw FrontendError(msg);
}

}  // namespace eng
