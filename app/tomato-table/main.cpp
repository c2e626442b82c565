// The desktop game: the scenes in an SDL window, the desktop host stand-in,
// the player's store on disk.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneError.h"
#include "engine/platform/sdl/DesktopHost.h"
#include "engine/platform/sdl/SdlFrontend.h"
#include "engine/store/FileStore.h"
#include "game/Game.h"

namespace {

struct Options {
    std::string store, font, assets, script, shots;
    bool host = true;
};

constexpr const char* kUsage =
    "usage: tomato-table [--store FILE] [--no-host] [--font FILE] [--assets DIR] [--script FILE.scn --shots DIR]\n";

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--no-host") o.host = false;
        else if (a == "--store") { if (!value(o.store)) return false; }
        else if (a == "--font") { if (!value(o.font)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--shots") { if (!value(o.shots)) return false; }
        else return false;
    }
    return o.script.empty() == o.shots.empty();
}

int Play(const Options& o, std::chrono::steady_clock::time_point started) {
    const std::string assets = o.assets.empty() ? game::DefaultAssetsDir() : o.assets;
    const std::string storePath = o.store.empty() ? eng::FileStore::DefaultPath() : o.store;
    eng::Log::SetEcho(true);

    eng::FrontendOptions fo;
    fo.assetsDir = assets;
    fo.fontFile = o.font;
    fo.started = started;
    eng::SdlFrontend window(fo);

    eng::AppConfig config = game::MakeConfig(assets);
    config.store = std::make_shared<eng::FileStore>(storePath);
    std::shared_ptr<eng::DesktopHost> host;
    if (o.host) {
        const auto hostFile = std::filesystem::path(storePath).parent_path() / "host.json";
        host = std::make_shared<eng::DesktopHost>(eng::HostServices::Load(hostFile.string()));
        config.host = host;
    }
    eng::App app(std::move(config));
    app.Begin(0);
    window.Run(app, host.get());
    if (std::getenv("TT_REPORT_TIMING"))
        std::fprintf(stderr, "first frame presented after %.1f ms, %ld frames drawn\n", window.FirstPresentSeconds() * 1000,
                     window.FramesDrawn());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return Play(o, started);
    } catch (const eng::SceneError& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
    } catch (const eng::FrontendError& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: stopped: %s\n", e.what());
    }
    return 1;
}
