// The desktop game: the scenes in an SDL window, the desktop host stand-in,
// the player's store on disk.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/SceneError.h"
#include "engine/host/Host.h"
#include "engine/platform/common/SystemLanguage.h"
#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/sdl/SdlFrontend.h"
#include "engine/platform/sdl/SdlSpeakers.h"
#include "engine/sim/Recorder.h"
#include "engine/sim/Scenario.h"
#include "engine/platform/posix/FileStore.h"
#include "game/Game.h"
#include "game/state/TipSettings.h"

namespace {

struct Options {
    std::string store, font, assets, script, shots, renderer, record;
    int scene = 0;
    int width = 0, height = 0;  // the window's size in screen points; 0: the default
    bool host = true;
    bool help = false, version = false, check = false;
    bool mute = false;
    bool realtime = false;
    std::string lang;
};

constexpr const char* kHelp =
    "usage: tomato-table [OPTION]...\n"
    "A talking tomato behind a dining table asks for foods; feed it (in Chinese or English).\n"
    "\n"
    "  --store FILE      keep progress in FILE (default: $XDG_DATA_HOME/tomato-table/store.txt)\n"
    "  --assets DIR      read the scenes and pictures from DIR\n"
    "  --font FILE       draw text with this font (it must have Chinese characters)\n"
    "  --lang zh|en      play in Chinese or English this time (default: the start screen's choice, else the system's)\n"
    "  --no-host         no pretend ads, exit prompt or notices\n"
    "  --mute            play no sound or music this time\n"
    "  --size WxH        open the window at W x H screen points (default 540x960)\n"
    "  --renderer NAME   draw with \"software\" or an SDL render driver (default: chosen for the machine)\n"
    "  --scene N         start on scene N (0 start, 1 play, 2 restart; for development)\n"
    "  --script FILE.scn play a scenario in the window ...\n"
    "  --shots DIR       ... and save its `shot NAME` screenshots in DIR\n"
    "  --realtime        ... in real time (so that it can be heard and recorded)\n"
    "  --record FILE.scn write what you play as a scenario that tomato-sim replays to the same state\n"
    "  --check           check that the assets and every scene load, print the assets folder, exit\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

// Empty when the command line is good; else what is wrong with it.
std::string Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "-h" || a == "--help") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--check") o.check = true;
        else if (a == "--no-host") o.host = false;
        else if (a == "--mute") o.mute = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--store") { if (!value(o.store)) return "--store needs a file"; }
        else if (a == "--lang") {
            if (!value(o.lang) || !eng::IsLanguageName(o.lang)) return "--lang needs zh or en";
        }
        else if (a == "--font") { if (!value(o.font)) return "--font needs a file"; }
        else if (a == "--assets") { if (!value(o.assets)) return "--assets needs a folder"; }
        else if (a == "--renderer") { if (!value(o.renderer)) return "--renderer needs software or a driver name"; }
        else if (a == "--script") { if (!value(o.script)) return "--script needs a scenario file"; }
        else if (a == "--shots") { if (!value(o.shots)) return "--shots needs a folder"; }
        else if (a == "--size") {
            // Also how the README's half-size screenshots are taken.
            std::string v;
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            const auto side = [](const std::string& d) {
                return !d.empty() && d.size() <= 5 && d.find_first_not_of("0123456789") == std::string::npos ? std::stoi(d) : 0;
            };
            if (x != std::string::npos) o.width = side(v.substr(0, x)), o.height = side(v.substr(x + 1));
            if (o.width < 100 || o.height < 100 || o.width > 16384 || o.height > 16384)
                return "--size needs WIDTHxHEIGHT in screen points, each from 100 to 16384 (e.g. 540x960)";
        }
        else if (a == "--record") { if (!value(o.record)) return "--record needs a scenario file to write"; }
        else if (a == "--scene") {
            // Developers and the benchmark start on another scene by scene number.
            std::string n;
            if (!value(n) || n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos)
                return "--scene needs a scene number (0, 1 or 2)";
            o.scene = std::stoi(n);
        }
        else if (!a.empty() && a[0] == '-') return "unknown option " + a;
        else return "unexpected argument " + a;
    }
    if (o.script.empty() != o.shots.empty()) return "--script and --shots go together";
    if (!o.record.empty() && o.scene != 0) return "--record plays from the start screen: no --scene";
    return "";
}

// Keeps what the game asks of the host (a recorded session's state holds it)
// and passes it on to the stand-in, if there is one.
class PassingHost : public eng::RecordingHost {
public:
    explicit PassingHost(std::shared_ptr<eng::HostActivity> next) : next_(std::move(next)) {}
    void Call(const std::string& method) override {
        RecordingHost::Call(method);
        if (next_) next_->Call(method);
    }
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override {
        RecordingHost::Call(method, a, b, c);
        if (next_) next_->Call(method, a, b, c);
    }

private:
    std::shared_ptr<eng::HostActivity> next_;
};

// The file a session is recorded into, opened before anything is played.
struct Recording {
    std::string path;
    std::ofstream file;
    eng::sim::SessionRecorder recorder;
    explicit Recording(const std::string& where) : path(where), file(where), recorder(file, where) {
        if (!file) throw eng::FrontendError(path + ": cannot write the recording");
    }
    // The last of it reaches the file, or the run says it did not.
    void Close() {
        file.close();
        if (!file) throw eng::FrontendError(path + ": cannot write the recording");
    }
};

// Play a scenario in the real window, saving a screenshot at each `shot NAME`.
int PlayScript(const Options& o, const std::string& assets, eng::SdlFrontend& window, Recording* rec) {
    if (!std::ifstream(o.script)) throw eng::SceneError(o.script + ": (file): cannot be read");
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    if (ec) throw eng::FrontendError(o.shots + ": cannot make the screenshot folder: " + ec.message());
    eng::sim::ScenarioOptions so;
    so.assetsDir = assets;
    so.makeConfig = game::MakeConfig;
    so.storePath = o.store;
    so.speakers = std::make_shared<eng::SdlSpeakers>(*game::MakeConfig(assets).sounds, o.mute);
    // A scripted run goes as fast as it can draw, unless it is to be heard (or
    // its sound recorded): then each frame waits for its moment of real time.
    auto next = std::chrono::steady_clock::now();
    so.frame = [&window, &next, rec, realtime = o.realtime](eng::App& app, float dt, const eng::InputFrame& in) {
        if (realtime) {
            // A slow frame is not made up for by a burst of fast ones.
            next = std::max(next, std::chrono::steady_clock::now() - std::chrono::milliseconds(50)) +
                   std::chrono::microseconds(int64_t(dt * 1e6f));
            std::this_thread::sleep_until(next);
        }
        app.Step(dt, rec ? rec->recorder.Frame(app, in) : in);
        if (!window.Present(app, nullptr)) app.Quit();
    };
    so.shot = [&window, &o](eng::App& app, const std::string& name) {
        window.SaveShot(app, nullptr, (std::filesystem::path(o.shots) / (name + ".png")).string());
    };
    eng::sim::Scenario scenario(std::move(so));
    const bool ok = scenario.RunFile(o.script, std::cout);
    if (rec && scenario.app()) rec->recorder.Finish(scenario.Dump());
    if (rec) rec->Close();
    return ok ? 0 : 1;
}

// Load the sprite catalogue, read every picture it names (the window reads
// each only when it first draws it) and load every scene headless, as an
// installed or moved game would, and name every damaged sound; no window,
// nothing saved.
int Check(const std::string& assets) {
    const eng::SpriteCatalogue sprites = eng::SpriteCatalogue::Load(assets);
    eng::CheckPictures(sprites);
    eng::AppConfig config = game::MakeConfig(assets);
    const size_t scenes = config.scenes.size();
    const auto sounds = config.sounds;
    eng::App app(std::move(config));
    app.Begin(0);
    for (size_t i = 0; i < scenes; ++i) {
        app.Step(0, eng::InputFrame{});
        app.LoadScene(int(i));
        app.Step(0, eng::InputFrame{});
    }
    // The window plays on without a damaged sound; a check calls it a fault.
    for (auto& [name, why] : sounds->damaged) std::fprintf(stderr, "tomato-table: %s\n", why.c_str());
    if (!sounds->damaged.empty()) return 1;
    std::printf("tomato-table: assets %s: %zu pictures, %zu scenes: ok\n", assets.c_str(), sprites.entries.size(), scenes);
    return 0;
}

int Play(const Options& o, std::chrono::steady_clock::time_point started) {
    const std::string assets = o.assets.empty() ? game::DefaultAssetsDir() : o.assets;
    if (o.check) return Check(assets);
    const std::string storePath = o.store.empty() ? eng::FileStore::DefaultPath("tomato-table") : o.store;
    eng::Log::SetEcho(true);

    // The sound switches and the window live beside the store, in a file an
    // ending never wipes. A scripted run leaves the player's settings alone.
    std::shared_ptr<eng::KeyValueStore> settings;
    if (o.script.empty())
        settings = std::make_shared<eng::FileStore>((std::filesystem::path(storePath).parent_path() / "settings.txt").string());
    // A player's first game teaches itself; a scripted one plays as its scenario says.
    if (settings) game::TipSettings::WelcomeNewPlayer(*settings);

    eng::FrontendOptions fo;
    fo.assetsDir = assets;
    fo.title = "Tomato Table";
    fo.fontFile = o.font;
    fo.iconFile = assets + "/art/icon.svg";
    fo.renderer = o.renderer;
    if (o.width > 0) fo.width = o.width, fo.height = o.height;
    // A size asked for is the window's from now on, in a window.
    if (o.width > 0 && settings) {
        eng::WindowSettings::KeepSize(*settings, o.width, o.height);
        eng::WindowSettings::KeepFullscreen(*settings, false);
    }
    fo.started = started;
    fo.settings = settings;
    std::unique_ptr<Recording> rec;
    if (!o.record.empty()) {
        rec = std::make_unique<Recording>(o.record);
        fo.beforeStep = [r = rec.get()](const eng::App& app, const eng::InputFrame& in) { return r->recorder.Frame(app, in); };
    }
    eng::SdlFrontend window(fo);
    if (!o.script.empty()) return PlayScript(o, assets, window, rec.get());

    // The speakers and the host stand-in serve every run of this window; a
    // recorded session also keeps what was heard and asked, as a replay does.
    std::shared_ptr<eng::Speakers> speakers = std::make_shared<eng::SdlSpeakers>(*game::MakeConfig(assets).sounds, o.mute);
    std::shared_ptr<eng::RecordingSpeakers> heard;
    if (rec) speakers = heard = std::make_shared<eng::RecordingSpeakers>(speakers);
    std::shared_ptr<eng::DesktopHost> host;
    if (o.host) {
        const auto hostFile = std::filesystem::path(storePath).parent_path() / "host.json";
        // The stand-in dresses in the game's own cards and buttons.
        const eng::HostLook look{"panel_end", "prompt_card", "button_start", "button_return", "notice_card"};
        // A watched ad's reward goes to the shop's ad keeper.
        const eng::HostReward reward{"ADSS", "AddProp_CallBack"};
        eng::HostServices services;
        services.email = "tomato.table.help";
        host = std::make_shared<eng::DesktopHost>(eng::HostServices::Load(hostFile.string(), services), look, reward);
    }
    std::shared_ptr<PassingHost> asked;
    if (rec) asked = std::make_shared<PassingHost>(host);
    // Every start deals differently.
    std::random_device entropy;
    // Escape pauses the play screen; its "back to the start" ends the run
    // and begins a new one on the same store, as reopening the game would.
    eng::PausePanel pause({game::kPlayScene}, eng::PauseLook{"prompt_card", "button_start", "button_return"});
    for (int scene = o.scene;; scene = 0) {
        eng::AppConfig config = game::MakeConfig(assets);
        config.store = std::make_shared<eng::FileStore>(storePath);
        config.settings = settings;
        config.speakers = speakers;
        config.host = asked ? std::shared_ptr<eng::HostActivity>(asked) : host;
        config.seed = uint64_t(entropy()) << 32 | entropy();
        config.touchScreen = window.TouchScreen();
        config.language = o.lang;
        config.systemLanguage = eng::LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
        eng::App app(std::move(config));
        // Another scene still opens through the start screen's first frame, which
        // makes the long-lived objects every scene relies on.
        app.Begin(0);
        if (scene != 0) {
            app.Step(0, eng::InputFrame{});
            app.LoadScene(scene);
            app.Step(0, eng::InputFrame{});
        }
        window.Run(app, host.get(), &pause);
        if (pause.TakeBackRequest()) continue;
        if (rec) {
            rec->recorder.Finish(eng::sim::Scenario::DumpOf(&app, nullptr, asked.get(), 0, *heard));
            rec->Close();
            std::fprintf(stderr, "tomato-table: recorded %lld frames into %s; tomato-sim %s replays them\n",
                         rec->recorder.Frames(), o.record.c_str(), o.record.c_str());
        }
        break;
    }
    if (std::getenv("TT_REPORT_TIMING")) {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr,
                     "timing: first_present_ms=%.1f frames=%ld cpu_s=%.3f cpu_first_s=%.3f run_s=%.3f maxrss_kb=%ld "
                     "mark_s=%.3f cpu_mark_s=%.3f\n",
                     window.FirstPresentSeconds() * 1000, window.FramesDrawn(), cpu, window.FirstPresentCpuSeconds(), run,
                     ru.ru_maxrss, window.MarkSeconds(), window.MarkCpuSeconds());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options o;
    if (const std::string problem = Parse(argc, argv, o); !problem.empty()) {
        std::fprintf(stderr, "tomato-table: %s\nTry 'tomato-table --help' for the options.\n", problem.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("tomato-table %s\n", TT_VERSION);
        return 0;
    }
    try {
        return Play(o, started);
    } catch (const eng::SceneError& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
    } catch (const eng::FrontendError& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
    } catch (const eng::sim::RecordingError& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: stopped: %s\n", e.what());
    }
    return 1;
}
