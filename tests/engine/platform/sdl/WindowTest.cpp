#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/app/RunState.h"
#include "engine/core/Component.h"
#include "engine/host/Host.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "engine/platform/headless/Headless.h"
#include "engine/platform/common/FontSettings.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlFrontend.h"
#include "engine/ui/PointerRouter.h"
#include "tests/engine/platform/sdl/WindowFixture.h"

namespace eng {
namespace {

using windowtest::Window;

const std::string kFixture = std::string(TT_TEST_DIR) + "/engine/platform/sdl/fixture";

struct Pixels {
    SDL_Surface* s;
    explicit Pixels(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
    }
    ~Pixels() { SDL_FreeSurface(s); }
    SDL_Color At(int x, int y) const {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
    }
};

int Distance(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

void Click(Vec2 window, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(window.x);
    e.button.y = int(window.y);
    SDL_PushEvent(&e);
}

// Where the play scene puts a widget, read from the scene as the game lays it out.
Object& PlayObject(App& app, const std::string& path) {
    Object* o = app.FindPath(path);
    if (!o) throw std::runtime_error("no " + path);
    return *o;
}

// The game itself plays a scenario in its window and saves what the player
// sees: the canvas is drawn, a dealt food shows on its dish and the counter's
// text has ink.
TEST_F(Window, TheGamesScriptedScreenshotShowsTheTable) {
    const std::string shots = std::filesystem::temp_directory_path() / ("tt-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(shots);
    const std::string cmd = std::string(TT_TABLE_PATH) + " --script " + kFixture + "/play_table.scn --shots " + shots;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Pixels png(shots + "/table.png");
    ASSERT_NE(png.s, nullptr) << shots << "/table.png";
    ASSERT_EQ(png.s->w, 540);
    ASSERT_EQ(png.s->h, 960);

    // The layout, from the same scene headless (canvas pixels are twice the window's).
    auto config = game::MakeConfig(game::DefaultAssetsDir());
    config.store = std::make_shared<MemoryStore>();
    App app(std::move(config));
    app.Begin(1);
    const Vec2 dish = PlayObject(app, "Canvas/Table/Dish2").rect.WorldPosition();
    const Object& counter = PlayObject(app, "Canvas/Panel_Text/Image_Point/Text_Point");
    const Vec2 c = counter.rect.WorldPosition(), size = counter.rect.Size();

    // Not blank: many colours.
    std::set<Uint32> colours;
    for (int y = 0; y < 960; y += 7)
        for (int x = 0; x < 540; x += 7) {
            const SDL_Color p = png.At(x, y);
            colours.insert(Uint32(p.r) << 16 | Uint32(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 50u);
    // The food on the middle dish is not the dish's white or the table behind it.
    const SDL_Color food = png.At(int(dish.x / 2), int(dish.y / 2));
    const SDL_Color wall = png.At(10, 400);
    EXPECT_GT(Distance(food, wall), 60);
    EXPECT_GT(Distance(food, SDL_Color{255, 255, 255, 255}), 60);
    // The points counter's text: dark ink on its white badge.
    int ink = 0;
    for (int y = int((c.y - size.y / 2) / 2); y < int((c.y + size.y / 2) / 2); ++y)
        for (int x = int((c.x - size.x / 2) / 2); x < int((c.x + size.x / 2) / 2); ++x) {
            const SDL_Color p = png.At(x, y);
            if (p.r + p.g + p.b < 300) ++ink;
        }
    EXPECT_GT(ink, 30);
    std::filesystem::remove_all(shots);
}

// The fixture scene in a real window, begun and ready to step.
struct FixtureWindow {
    static FrontendOptions Options() {
        FrontendOptions o;
        o.assetsDir = kFixture;
        return o;
    }
    static AppConfig Config() {
        AppConfig c;
        c.assetsDir = kFixture;
        c.scenes = {"scenes/window.json"};
        return c;
    }
    SdlFrontend window{Options()};
    App app{Config()};
    Headless h{app};
    FixtureWindow() { app.Begin(0); }
};

TEST_F(Window, DrawsTheSceneAndAClickReachesTheWidgetUnderIt) {
    FixtureWindow fw;
    SdlFrontend& window = fw.window;
    App& app = fw.app;
    Headless& h = fw.h;
    for (int i = 0; i < 5; ++i) {
        h.Frame();
        ASSERT_TRUE(window.Present(app, nullptr));
    }

    // The apple's centre, through the letterbox, as the player's mouse would click it.
    Object* apple = app.FindPath("Canvas/Apple");
    const Vec2 at = window.Box().ToWindow(apple->rect.WorldPosition());
    Click(at, SDL_MOUSEBUTTONDOWN);
    Click(at, SDL_MOUSEBUTTONUP);
    const InputFrame down = window.ReadInput();
    EXPECT_TRUE(down.pointerDown);
    EXPECT_FALSE(down.pointerUp);
    EXPECT_NEAR(down.pointer.x, apple->rect.WorldPosition().x, 2);
    EXPECT_NEAR(down.pointer.y, apple->rect.WorldPosition().y, 2);
    app.Step(1.0f / 60, down);
    EXPECT_EQ(PointerRouter::Selected(), apple);
    EXPECT_TRUE(window.ReadInput().pointerUp);

    const std::string shot = ::testing::TempDir() + "tt_window_shot.png";
    window.SaveShot(app, nullptr, shot);
    Pixels px(shot);
    ASSERT_NE(px.s, nullptr) << shot;
    ASSERT_EQ(px.s->w, 540);
    ASSERT_EQ(px.s->h, 960);
    auto canvasPixel = [&](Vec2 canvas) {
        const Vec2 w = window.Box().ToWindow(canvas);
        return px.At(int(w.x), int(w.y));
    };

    // Not blank: the picture has many colours.
    int changes = 0;
    for (int y = 0; y < 960; y += 20)
        for (int x = 1; x < 540; x += 20) changes += Distance(px.At(x, y), px.At(x - 1, y)) > 0;
    EXPECT_GT(changes, 40);
    // The apple is drawn red where the table would show.
    const SDL_Color table = canvasPixel({540, 1320}), appleColor = canvasPixel(apple->rect.WorldPosition());
    EXPECT_GT(Distance(appleColor, table), 100);
    EXPECT_GT(appleColor.r, 150);
    EXPECT_LT(appleColor.g, 120);
    // A sliced frame keeps its 20-pixel border on every side of a wide rect
    // (stretched whole, the left and right borders would be 160 wide).
    {
        const Object* frame = app.FindPath("Canvas/Frame");
        const Vec2 c = frame->rect.WorldPosition(), half = frame->rect.Size() * 0.5f;
        const struct { const char* where; Vec2 at; bool border; } probes[] = {
            {"left border", {c.x - half.x + 8, c.y}, true},      {"inside the left border", {c.x - half.x + 40, c.y}, false},
            {"right border", {c.x + half.x - 8, c.y}, true},     {"inside the right border", {c.x + half.x - 40, c.y}, false},
            {"top border", {c.x, c.y - half.y + 8}, true},       {"inside the top border", {c.x, c.y - half.y + 40}, false},
            {"bottom border", {c.x, c.y + half.y - 8}, true},    {"inside the bottom border", {c.x, c.y + half.y - 40}, false},
            {"top-left corner", {c.x - half.x + 8, c.y - half.y + 8}, true},
        };
        for (const auto& p : probes) {
            const SDL_Color k = canvasPixel(p.at);
            if (p.border) EXPECT_TRUE(k.r > 200 && k.b < 60) << p.where << ": " << int(k.r) << "," << int(k.g) << "," << int(k.b);
            else EXPECT_TRUE(k.b > 200 && k.r < 60) << p.where << ": " << int(k.r) << "," << int(k.g) << "," << int(k.b);
        }
    }
    // The speech text leaves dark ink in its rect; the same rect without it has none.
    auto inkIn = [&](const Pixels& p, const Object& o) {
        const Vec2 c = window.Box().ToWindow(o.rect.WorldPosition());
        const float hw = o.rect.Size().x * window.Box().scale / 2, hh = o.rect.Size().y * window.Box().scale / 2;
        int ink = 0;
        for (int y = int(c.y - hh); y < int(c.y + hh); ++y)
            for (int x = int(c.x - hw); x < int(c.x + hw); ++x) {
                const SDL_Color k = p.At(x, y);
                ink += k.r + k.g + k.b < 250;
            }
        return ink;
    };
    Object* say = app.FindPath("Canvas/Text_Say");
    EXPECT_GT(inkIn(px, *say), 1500);
    say->SetShown(false);
    h.Frame();
    const std::string bare = ::testing::TempDir() + "tt_window_bare.png";
    window.SaveShot(app, nullptr, bare);
    Pixels without(bare);
    ASSERT_NE(without.s, nullptr);
    EXPECT_LT(inkIn(without, *say), 50);
}

// A window wider than the canvas: the bars beside it are the game's backdrop,
// the canvas's edge carried on to the window's edge and shaded, not a plain
// colour.
TEST_F(Window, TheBarsCarryTheCanvasesEdgesOnToTheWindowsEdges) {
    FrontendOptions o = FixtureWindow::Options();
    o.width = 900;
    SdlFrontend window{o};
    App app{FixtureWindow::Config()};
    Headless h{app};
    app.Begin(0);
    for (int i = 0; i < 3; ++i) {
        h.Frame();
        ASSERT_TRUE(window.Present(app, nullptr));
    }
    const std::string shot = ::testing::TempDir() + "tt_window_backdrop.png";
    window.SaveShot(app, nullptr, shot);
    Pixels px(shot);
    ASSERT_NE(px.s, nullptr) << shot;
    const Letterbox box = window.Box();
    ASSERT_GT(box.offsetX, 100);
    const int left = int(box.offsetX), right = int(box.offsetX + box.canvas.x * box.scale);
    const SDL_Color bar{24, 18, 18, 255};
    // The canvas's colour near its edge, shaded as the backdrop shades it.
    auto shaded = [&](SDL_Color c) {
        const float k = 77.f / 255;
        return SDL_Color{Uint8(c.r * (1 - k) + bar.r * k), Uint8(c.g * (1 - k) + bar.g * k), Uint8(c.b * (1 - k) + bar.b * k), 255};
    };
    int carried = 0, rows = 0;
    std::set<Uint32> colours;
    for (int y = 20; y < 940; y += 40) {
        ++rows;
        for (const auto& [out, edge] : {std::pair{10, left + 2}, std::pair{left - 10, left + 2}, std::pair{890, right - 3}}) {
            const SDL_Color b = px.At(out, y);
            colours.insert(Uint32(b.r) << 16 | Uint32(b.g) << 8 | b.b);
            EXPECT_GT(Distance(b, bar), 12) << "a plain bar at " << out << "," << y;
            carried += Distance(b, shaded(px.At(edge, y))) < 60;
        }
    }
    EXPECT_GT(carried, rows * 3 * 3 / 4);
    EXPECT_GT(colours.size(), 2u);
}

// A host's callback sent from a thread of its own while the window rests in
// its event wait puts an event in SDL's queue, so the wait ends at once
// rather than at its next look; the window gone, sending wakes nothing.
TEST_F(Window, AHostsCallbackFromAnotherThreadWakesTheEventWait) {
    auto waiting = [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT); };
    {
        FixtureWindow fw;
        SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
        ASSERT_EQ(waiting(), 0);
        std::thread host([] { HostMessages::Send("Nobody", "Reward"); });
        host.join();
        EXPECT_EQ(waiting(), 1);
        HostMessages::Reset();
    }
    HostMessages::Send("Nobody", "Reward");
    EXPECT_EQ(HostMessages::Pending().size(), 1u);
    HostMessages::Reset();
}

// The window's wait for a frame due in so long: never shorter than what is
// left (a wake before the moment would only wait again), and with nothing
// due no timer at all.
TEST(WindowWait, SleepsUntilTheFrameIsDueOrUntilAnEvent) {
    const struct {
        double left;
        int ms;
    } cases[] = {
        {0.0001, 1},  {1.0 / 60, 17}, {0.13, 130}, {0.1301, 131}, {2.5, 2500},
        {FramePacer::kForever, -1}, {1e12, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlFrontend::WaitMilliseconds(c.left), c.ms) << c.left;
}

void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// The front end has one window, so which window an event names does not matter.
void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// The window's own keys switch fullscreen and never reach the game; a
// minimised or hidden window pauses until it is shown again.
TEST_F(Window, FullscreenKeysAndPauseWhileMinimised) {
    FixtureWindow fw;
    SdlFrontend& window = fw.window;
    ASSERT_FALSE(window.Fullscreen());
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        bool fullscreenAfter;
        bool reachesGame;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, true, false},
        {SDLK_F11, KMOD_NONE, false, false},
        {SDLK_RETURN, KMOD_LALT, true, false},
        {SDLK_RETURN, KMOD_NONE, true, true},
        {SDLK_RETURN, KMOD_RALT, false, false},
        {SDLK_ESCAPE, KMOD_NONE, false, true},
    };
    for (const auto& c : cases) {
        PushKey(c.key, c.mod);
        const InputFrame in = window.ReadInput();
        EXPECT_EQ(window.Fullscreen(), c.fullscreenAfter) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_EQ(in.keysDown.size(), c.reachesGame ? 1u : 0u) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window.ReadInput();
    EXPECT_TRUE(window.Paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window.ReadInput();
    EXPECT_FALSE(window.Paused());
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    window.ReadInput();
    EXPECT_TRUE(window.Paused());
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    window.ReadInput();
    EXPECT_FALSE(window.Paused());
}

TEST_F(Window, HostPromptIsDrawnOverTheCanvas) {
    FixtureWindow fw;
    SdlFrontend& window = fw.window;
    App& app = fw.app;
    Headless& h = fw.h;
    h.Frame();
    DesktopHost host;
    host.Call("GameExit");
    const std::string shot = ::testing::TempDir() + "tt_window_prompt.png";
    window.SaveShot(app, &host, shot);
    Pixels px(shot);
    ASSERT_NE(px.s, nullptr) << shot;
    auto at = [&](Vec2 canvas) {
        const Vec2 w = window.Box().ToWindow(canvas);
        return px.At(int(w.x), int(w.y));
    };
    // The "yes" button is red on the light panel; the apple behind the shade is darkened.
    const SDL_Color yes = at(DesktopHost::kYesCenter + Vec2{-100, 0}), panel = at({540, 760});
    EXPECT_GT(yes.r, 180);
    EXPECT_LT(yes.g, 100);
    EXPECT_GT(panel.r + panel.g + panel.b, 650);
    EXPECT_LT(at(app.FindPath("Canvas/Apple")->rect.WorldPosition()).r, 120);
}

// Ends the run at its first step.
class QuitAtFirstStep : public Component {
public:
    void Update() override { App::Current().Quit(); }
};

// "Back to the start" ends Run without stepping the game; the caller starts a new run.
TEST_F(Window, PausePanelsBackEndsTheRun) {
    FixtureWindow fw;
    fw.app.CreateObject("Quitter")->Add<QuitAtFirstStep>();
    PausePanel pause({0});
    PushKey(SDLK_ESCAPE);
    const Vec2 back = fw.window.Box().ToWindow(PausePanel::kBackCenter);
    Click(back, SDL_MOUSEBUTTONDOWN);
    Click(back, SDL_MOUSEBUTTONUP);
    fw.window.Run(fw.app, nullptr, &pause);
    EXPECT_TRUE(pause.TakeBackRequest());
    EXPECT_EQ(fw.app.State().clock.part.frame, 0);
    EXPECT_FALSE(fw.app.QuitRequested());
}

// The window opens as the settings store says it was left (within the
// screen), and keeps its new size and fullscreen state there. Xvfb's screen
// is 1280 x 1024 and has no window manager taking room from it.
TEST_F(Window, RemembersItsSizeAndFullscreenInTheSettings) {
    using WS = WindowSettings;
    const struct {
        const char* what;
        int width, height, fullscreen;  // -1: not kept
        WindowPlacement opens;
    } cases[] = {
        {"nothing kept", -1, -1, -1, {540, 960, false}},
        {"a kept size", 600, 700, -1, {600, 700, false}},
        {"larger than the screen", 4000, 3000, -1, {1280, 1024, false}},
        {"tiny", 20, 30, -1, {WS::kMinWidth, WS::kMinHeight, false}},
        {"fullscreen", 600, 700, 1, {1280, 1024, true}},
    };
    for (const auto& c : cases) {
        auto settings = std::make_shared<MemoryStore>();
        if (c.width != -1) settings->SetInt(WS::kWidthKey, c.width);
        if (c.height != -1) settings->SetInt(WS::kHeightKey, c.height);
        if (c.fullscreen != -1) settings->SetInt(WS::kFullscreenKey, c.fullscreen);
        FrontendOptions o = FixtureWindow::Options();
        o.settings = settings;
        SdlFrontend window(o);
        window.ReadInput();
        const WindowPlacement p = window.Placement();
        EXPECT_EQ(p, c.opens) << c.what << ": opened " << p.width << " x " << p.height << (p.fullscreen ? " full" : "");
    }

    auto settings = std::make_shared<MemoryStore>();
    FrontendOptions o = FixtureWindow::Options();
    o.settings = settings;
    SdlFrontend window(o);
    window.ReadInput();
    auto resized = [](int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        SDL_PushEvent(&e);
    };
    // The player drags the window to a new size: it is kept.
    resized(610, 820);
    window.ReadInput();
    EXPECT_EQ(WS::Restore(settings.get(), {}, 1280, 1024), (WindowPlacement{610, 820, false}));
    // Fullscreen keeps the flag, not the screen's size; leaving it clears the flag.
    PushKey(SDLK_F11);
    window.ReadInput();
    ASSERT_TRUE(window.Fullscreen());
    resized(1280, 1024);
    window.ReadInput();
    EXPECT_EQ(WS::Restore(settings.get(), {}, 1280, 1024), (WindowPlacement{610, 820, true}));
    PushKey(SDLK_F11);
    window.ReadInput();
    ASSERT_FALSE(window.Fullscreen());
    EXPECT_EQ(settings->GetInt(WS::kFullscreenKey, -1), 0);
}

// F11 with no window manager to answer it (Xvfb's bare 1280 x 1024 screen):
// the window takes the screen's size itself and its next picture fills it,
// with no resize from outside; leaving gives back the windowed size.
TEST_F(Window, FullscreenTakesTheScreensSizeItselfAndDrawsOverAllOfIt) {
    const std::string shots = std::filesystem::temp_directory_path() / ("tt-full-" + std::to_string(getpid()));
    std::filesystem::create_directories(shots);
    FixtureWindow fw;
    fw.h.Frame();
    ASSERT_TRUE(fw.window.Present(fw.app, nullptr));
    PushKey(SDLK_F11);
    fw.window.ReadInput();
    ASSERT_TRUE(fw.window.Fullscreen());
    EXPECT_EQ(fw.window.Placement(), (WindowPlacement{1280, 1024, true}));
    // The canvas is fitted to the whole screen: 1024 high, centred across.
    const Letterbox box = fw.window.Box();
    EXPECT_NEAR(box.scale, 1024.0f / 1920, 1e-4);
    EXPECT_NEAR(box.offsetX, (1280 - 1080 * 1024.0f / 1920) / 2, 0.5f);
    fw.h.Frame();
    fw.window.SaveShot(fw.app, nullptr, shots + "/full.png");
    {
        Pixels png(shots + "/full.png");
        ASSERT_NE(png.s, nullptr);
        EXPECT_EQ(png.s->w, 1280);
        EXPECT_EQ(png.s->h, 1024);
        // The scene's ground shows at the screen's middle and near its foot, not black.
        for (const int y : {512, 1000}) {
            const SDL_Color p = png.At(640, y);
            EXPECT_GT(p.r + p.g + p.b, 30) << "at y " << y;
        }
    }
    PushKey(SDLK_F11);
    fw.window.ReadInput();
    ASSERT_FALSE(fw.window.Fullscreen());
    EXPECT_EQ(fw.window.Placement(), (WindowPlacement{540, 960, false}));
    EXPECT_NEAR(fw.window.Box().scale, 0.5f, 1e-4);
    std::filesystem::remove_all(shots);
}

// A remembered font whose file is still there but no longer opens as one
// is forgotten at start and found anew, so no start is stuck on it.
TEST_F(Window, ARememberedFontThatNoLongerOpensIsFoundAnew) {
    ::unsetenv("TT_FONT");
    const std::string broken = "/tmp/tt-broken-font-" + std::to_string(::getpid()) + ".ttc";
    std::ofstream(broken, std::ios::binary) << std::string("ttcf\0\2\0\0", 8) << "and then nothing a font holds";
    auto settings = std::make_shared<MemoryStore>();
    settings->SetText(FontSettings::kFontKey, broken);
    FrontendOptions o = FixtureWindow::Options();
    o.settings = settings;
    {
        SdlFrontend window(o);
        EXPECT_EQ(settings->GetText(FontSettings::kFontKey), FindFont("")) << "fontconfig's font is remembered now";
    }
    std::remove(broken.c_str());
}

TEST_F(Window, MissingFontIsOneClearError) {
    FrontendOptions options;
    options.assetsDir = kFixture;
    options.fontFile = "/no/such/font.ttf";
    try {
        SdlFrontend window(options);
        FAIL() << "a missing font must stop the start";
    } catch (const FrontendError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace eng
