/*
 * Finds the assets folder by trying a short list of places in order and returning the first that
 * holds both sprites.json and a scenes folder. When none does, it throws an error naming each
 * place tried.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/SceneError.h"
#include "game/Game.h"

namespace game {
namespace fs = std::filesystem;

namespace {
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    // With an error_code these calls return false on a missing or unreadable path instead of
    // throwing, so the search goes on.
    return fs::is_regular_file(dir / "sprites.json", ec) && fs::is_directory(dir / "scenes", ec);
}

// Where to look, in order: TT_ASSETS, the installed share folder beside the
// binary (PREFIX/games/tomato-table → PREFIX/share/tomato-table), the checkout
// the binary was built from.
std::vector<fs::path> Candidates() {
    std::vector<fs::path> out;
    if (const char* env = std::getenv("TT_ASSETS"); env && *env) out.emplace_back(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Two steps up from /opt/games/tomato-table give /opt, hence /opt/share/tomato-table. An
    // unreadable link just leaves this candidate out.
    if (!ec) out.push_back(exe.parent_path().parent_path() / "share" / "tomato-table");
    out.emplace_back(TT_ASSETS_DIR);
    return out;
}
}  // namespace

std::string DefaultAssetsDir() {
    const std::vector<fs::path> candidates = Candidates();
    for (const fs::path& dir : candidates)
        if (HoldsAssets(dir)) return dir.string();
    std::string looked;
    for (const fs::path& dir : candidates) looked += (looked.empty() ? "" : ", ") + dir.string();
    throw eng::SceneError("no game assets found (looked in " + looked +
                          "); point at the folder holding sprites.json with --assets DIR or TT_ASSETS");
}

}  // namespace game
