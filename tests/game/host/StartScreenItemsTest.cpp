/*
 * Starts the whole game without a window and checks what its start screen asks of the host and how
 * it takes the host's answers. The host is a RecordingHost whose list holds one string per
 * request, and saves go to a MemoryStore. Answers travel the other way through HostMessages,
 * addressed by object name and method name. Both tests run a frame after Begin before they look at
 * anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/host/EmailManager.h"

namespace {

// The three service items as the player meets them on the real start screen.
TEST(StartScreenItems, AskTheHostAndForwardClicks) {
    auto host = std::make_shared<eng::RecordingHost>();
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    config.store = std::make_shared<eng::MemoryStore>();
    // The test keeps its own pointer to the host: config is moved into the app below, and the
    // requests must stay readable.
    config.host = host;
    config.seed = 5;
    eng::App app(std::move(config));
    eng::Log::SetEcho(false);
    app.Begin(0);
    eng::Headless h(app);
    h.Frame();

    // Counting, instead of searching, also fails a request that is sent twice on opening.
    for (const char* request : {"SetEmail(Text_Email,setEmail,-1)", "SetMoreGame(Button_MoreGame,setMoreGame,-1)",
                                "SetPolicy(Button_Policy,setPolicy,-1)"})
        EXPECT_EQ(std::count(host->requests.begin(), host->requests.end(), request), 1) << request;

    // Drops the opening requests, so the comparison below sees just what the two taps add, in tap
    // order.
    host->requests.clear();
    h.Tap("Canvas/Panel_Main/Button_MoreGame");
    h.Tap("Canvas/Panel_Main/Button_Policy");
    EXPECT_EQ(host->requests, (std::vector<std::string>{"MoreGame", "Policy"}));

    eng::HostMessages::Send("Text_Email", "setEmail", "help");
    // The answer "-1" hides the policy button, while the mail answer above is put between the
    // label's prefix and the domain.
    eng::HostMessages::Send("Button_Policy", "setPolicy", "-1");
    h.Frame();
    EXPECT_EQ(h.At("Canvas/Panel_Main/Text_Email").Get<eng::Text>()->text,
              std::string("客服邮箱：help") + game::kServiceMailDomain);
    EXPECT_FALSE(h.At("Canvas/Panel_Main/Button_Policy").IsShownItself());
    EXPECT_TRUE(eng::Log::Has("隐藏Button_Policy"));
}

// Escape on the main panel is the EXIT button; elsewhere on the start screen
// it asks nothing.
TEST(StartScreenItems, EscapeOnTheMainPanelAsksToQuit) {
    auto host = std::make_shared<eng::RecordingHost>();
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    config.store = std::make_shared<eng::MemoryStore>();
    config.host = host;
    eng::App app(std::move(config));
    eng::Log::SetEcho(false);
    app.Begin(0);
    eng::Headless h(app);
    h.Frame();
    // Counts over the whole list on each call, so the expected numbers are running totals: 1,
    // still 1 in the shop, 2 after the return.
    auto exits = [&] { return std::count(host->requests.begin(), host->requests.end(), "GameExit"); };

    h.PressKey(eng::Key::Escape);
    EXPECT_EQ(exits(), 1);
    h.Tap("Canvas/Panel_Main/Shop");
    h.PressKey(eng::Key::Escape);
    EXPECT_EQ(exits(), 1) << "not from the shop";
    h.Tap("Canvas/Panel_Shop/Button_Return");
    h.PressKey(eng::Key::Escape);
    EXPECT_EQ(exits(), 2);
    EXPECT_FALSE(app.QuitRequested()) << "quitting is the host's business";
}

}  // namespace
