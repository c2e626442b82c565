/*
 * Runs the start screen's mail label and its two service buttons against a recording host, and
 * checks the talk in both directions. StartRun builds the app, attaches the panel from kPanel and
 * runs a frame, by which time each item has asked the host for its value. Tests then answer
 * through HostMessages::Send, run another frame and read the shown flags, the label's text and the
 * log. Tests that loop over cases start and tear down a whole run for each, so nothing carries
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.h"
#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/host/EmailManager.h"
#include "game/host/MoreGameManager.h"
#include "game/host/PolicyManager.h"

namespace {

using game::EmailManager;
using game::MoreGameManager;
using game::PolicyManager;

// The start screen's main panel, cut down to the three service items.
const char* kPanel = R"({"objects": [{
  "name": "Canvas", "rect": {"pos": [0, 0], "size": [1080, 1920]},
  "children": [{
    "name": "Panel_Main", "rect": {"stretch": true},
    "children": [
      {"name": "Text_Email", "rect": {"pos": [0, 600], "size": [800, 80]},
       "components": [{"type": "Button"}, {"type": "EmailManager", "EmailNum": "Text_Email/Text"}],
       "children": [{"name": "Text", "rect": {"stretch": true},
                     "components": [{"type": "Text", "text": "客服邮箱："}]}]},
      {"name": "Button_MoreGame", "rect": {"pos": [-250, 780], "size": [360, 120]},
       "components": [{"type": "Image", "sprite": "button_shop"}, {"type": "Button"}, {"type": "MoreGameManager"}]},
      {"name": "Button_Policy", "rect": {"pos": [250, 780], "size": [360, 120]},
       "components": [{"type": "Image", "sprite": "button_return"}, {"type": "Button"},
                      {"type": "PolicyManager", "TestValue": "7"}]}
    ]}]}]})";

class ServiceItems : public ::testing::Test {
protected:
    // A null argument gives a run without a host. The same recorder goes to the app, which sends
    // to it, and stays in the fixture, where the tests read it.
    void StartRun(std::shared_ptr<eng::RecordingHost> recording) {
        host = recording;
        eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = std::make_shared<eng::MemoryStore>();
        config.host = recording;
        config.seed = 11;
        app = std::make_unique<eng::App>(std::move(config));
        eng::Log::SetEcho(false);
        for (auto& root : eng::SceneLoader::LoadJson(nlohmann::json::parse(kPanel), "service-items.json"))
            eng::Object::Attach(std::move(root), nullptr);
        headless = std::make_unique<eng::Headless>(*app);
        // By the end of this frame the items have been enabled and have sent their first requests;
        // a test interested only in later ones must clear the list first.
        headless->Frame();
    }
    void TearDown() override {
        // Headless was built on a reference to the app, so it goes first. Resetting an empty
        // pointer does nothing, so a test may call TearDown itself before the framework does.
        headless.reset();
        app.reset();
    }
    // A path need not start at the root: both "Canvas/Panel_Main" and "Text_Email/Text" are used.
    eng::Object& At(const std::string& path) { return headless->At(path); }
    std::string MailText() { return At("Text_Email/Text").Get<eng::Text>()->text; }
    std::vector<std::string> Requests() { return host ? host->requests : std::vector<std::string>{}; }

    std::shared_ptr<eng::RecordingHost> host;
    std::unique_ptr<eng::App> app;
    std::unique_ptr<eng::Headless> headless;
};

TEST_F(ServiceItems, EnablingAsksTheHostForEachValue) {
    StartRun(std::make_shared<eng::RecordingHost>());
    // Each request names the object and the callback that the answer should go to, then a value:
    // the policy item passes its authored TestValue of 7, and the two items authored without one
    // pass -1. The order is that of the panel's children.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SetEmail(Text_Email,setEmail,-1)",
                                                    "SetMoreGame(Button_MoreGame,setMoreGame,-1)",
                                                    "SetPolicy(Button_Policy,setPolicy,7)"}));
    // The panel gives the label a Button component like the others, so it is the running item that
    // leaves it disabled.
    EXPECT_FALSE(At("Text_Email").Get<eng::Button>()->enabled()) << "the mail label is not clickable";
    EXPECT_TRUE(At("Button_MoreGame").Get<eng::Button>()->enabled());
}

TEST_F(ServiceItems, WithoutAHostEverythingStaysAsAuthored) {
    StartRun(nullptr);
    headless->Tap("Canvas/Panel_Main/Button_MoreGame");
    headless->Tap("Canvas/Panel_Main/Button_Policy");
    headless->Tap("Canvas/Panel_Main/Text_Email");
    for (const char* item : {"Text_Email", "Button_MoreGame", "Button_Policy"}) EXPECT_TRUE(At(item).IsShownItself()) << item;
    EXPECT_EQ(MailText(), "客服邮箱：");
    EXPECT_TRUE(eng::Log::Lines().empty());
}

TEST_F(ServiceItems, ClicksAskTheHostToOpenItsPages) {
    StartRun(std::make_shared<eng::RecordingHost>());
    // Drops the three requests sent on enabling, leaving only what the taps cause.
    host->requests.clear();
    headless->Tap("Canvas/Panel_Main/Button_MoreGame");
    headless->Tap("Canvas/Panel_Main/Button_Policy");
    // The label's button is disabled, so this tap adds nothing to the list below.
    headless->Tap("Canvas/Panel_Main/Text_Email");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MoreGame", "Policy"}));
}

TEST_F(ServiceItems, HostAnswersShowOrHideTheItems) {
    struct Case {
        std::string object, method, value;
        bool hidden;
        std::string mail;  // the label's text afterwards
    };
    const std::string authored = "客服邮箱：";
    const std::string suffix = game::kServiceMailDomain;
    // Only the exact text "-1" hides an item; " -1" with a leading space is an ordinary answer.
    // The label puts the answer and the mail domain after its authored text, so "help" gives
    // "客服邮箱：help" plus the domain, while a hidden label keeps its text as it was.
    const std::vector<Case> cases{
        {"Text_Email", "setEmail", "-1", true, authored},
        {"Text_Email", "setEmail", "help", false, "客服邮箱：help" + suffix},
        {"Text_Email", "setEmail", "", false, "客服邮箱：" + suffix},
        {"Text_Email", "setEmail", " -1", false, "客服邮箱： -1" + suffix},
        {"Button_MoreGame", "setMoreGame", "-1", true, authored},
        {"Button_MoreGame", "setMoreGame", "https://example.org", false, authored},
        {"Button_MoreGame", "setMoreGame", "", false, authored},
        {"Button_Policy", "setPolicy", "-1", true, authored},
        {"Button_Policy", "setPolicy", "1", false, authored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object + "." + c.method + "(\"" + c.value + "\")");
        StartRun(std::make_shared<eng::RecordingHost>());
        eng::HostMessages::Send(c.object, c.method, c.value);
        headless->Frame();
        EXPECT_EQ(!At(c.object).IsShownItself(), c.hidden);
        EXPECT_EQ(MailText(), c.mail);
        // Hiding logs one line, such as "隐藏Button_Policy", and any other answer logs none. The
        // whole log is compared, so each case relies on its run starting with an empty one.
        const std::vector<std::string> log = c.hidden ? std::vector<std::string>{"隐藏" + c.object}
                                                       : std::vector<std::string>{};
        EXPECT_EQ(eng::Log::Lines(), log);
        // The case's object is a std::string, so the test for another item compares text, not
        // pointers.
        for (const char* other : {"Text_Email", "Button_MoreGame", "Button_Policy"})
            if (other != c.object) {
                EXPECT_TRUE(At(other).IsShownItself()) << other;
            }
        // Needed between cases: StartRun assigns a new App to the pointer, and without this the
        // new one would be built while the old one was still alive.
        TearDown();
    }
}

TEST_F(ServiceItems, ShowingThePanelAgainAsksAgainWithOneListener) {
    StartRun(std::make_shared<eng::RecordingHost>());
    eng::Object& panel = At("Canvas/Panel_Main");
    for (int i = 0; i < 3; ++i) {
        panel.SetShown(false);
        headless->Frame();
        panel.SetShown(true);
        headless->Frame();
    }
    int setMoreGame = 0, setPolicy = 0, setEmail = 0;
    for (const std::string& r : Requests()) {
        // Searching back from position 0 can only match at the start of the string, and each match
        // adds 1.
        setMoreGame += r.rfind("SetMoreGame(", 0) == 0;
        setPolicy += r.rfind("SetPolicy(", 0) == 0;
        setEmail += r.rfind("SetEmail(", 0) == 0;
    }
    // One request from StartRun and three from showing the panel again make four for each item.
    EXPECT_EQ(setEmail, 4);
    EXPECT_EQ(setMoreGame, 4);
    EXPECT_EQ(setPolicy, 4);
    // A handler added on every enabling would make four here, and the single tap below would then
    // send "MoreGame" four times.
    EXPECT_EQ(At("Button_MoreGame").Get<eng::Button>()->onClick.HandlerCount(), 1);
    EXPECT_EQ(At("Button_Policy").Get<eng::Button>()->onClick.HandlerCount(), 1);
    // Still true after four enablings, so the flag does not mean that the first one is yet to
    // come.
    EXPECT_TRUE(At("Button_MoreGame").Get<MoreGameManager>()->FirstEnable);

    host->requests.clear();
    headless->Tap("Canvas/Panel_Main/Button_MoreGame");
    EXPECT_EQ(Requests(), std::vector<std::string>{"MoreGame"});
}

TEST_F(ServiceItems, AHiddenItemStaysHidden) {
    StartRun(std::make_shared<eng::RecordingHost>());
    eng::HostMessages::Send("Button_Policy", "setPolicy", "-1");
    headless->Frame();
    eng::Object& panel = At("Canvas/Panel_Main");
    panel.SetShown(false);
    headless->Frame();
    panel.SetShown(true);
    // Neither showing the panel again nor a later answer other than "-1" brings the item back: its
    // own shown flag, which is read below, stays off.
    eng::HostMessages::Send("Button_Policy", "setPolicy", "1");
    headless->Frame();
    EXPECT_FALSE(At("Button_Policy").IsShownItself());
}

TEST_F(ServiceItems, MisaddressedCallbacksChangeNothingAndAreLogged) {
    struct Case {
        std::string object, method;
    };
    const std::vector<Case> cases{
        {"Text_Email", "SetEmail"},      // the request's name, not the callback's
        {"Button_MoreGame", "MoreGame"},  // a public method that the host may not call
        {"Button_Policy", "setEmail"},    // a callback of another item
        {"Button_Shop", "setMoreGame"},   // no such object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object + "." + c.method);
        StartRun(std::make_shared<eng::RecordingHost>());
        host->requests.clear();
        // The value is the one that hides an item, so a message that got through to a callback
        // would show.
        eng::HostMessages::Send(c.object, c.method, "-1");
        headless->Frame();
        for (const char* item : {"Text_Email", "Button_MoreGame", "Button_Policy"}) EXPECT_TRUE(At(item).IsShownItself()) << item;
        EXPECT_EQ(MailText(), "客服邮箱：");
        EXPECT_TRUE(Requests().empty());
        // Must stop the test when it fails, since the next line reads the first entry.
        ASSERT_EQ(eng::Log::Lines().size(), 1u);
        EXPECT_NE(eng::Log::Lines()[0].find(c.object + "." + c.method), std::string::npos) << eng::Log::Lines()[0];
        TearDown();
    }
}

TEST_F(ServiceItems, ReadinessLinesBelongToTheEditorOnly) {
    StartRun(std::make_shared<eng::RecordingHost>());
    headless->Frames(5);
    EXPECT_TRUE(eng::Log::Lines().empty()) << "play never runs the editor's reset";

    At("Button_MoreGame").Get<MoreGameManager>()->Reset();
    At("Button_Policy").Get<PolicyManager>()->Reset();
    auto* mail = At("Text_Email").Get<EmailManager>();
    // Emptied so that Reset has to find the label's text by itself, as the last check confirms.
    mail->EmailNum.reset();
    mail->Reset();
    EXPECT_EQ(eng::Log::Lines(), (std::vector<std::string>{"更多精彩检测器已就绪", "隐私政策检测器已就绪", "邮箱检测器已就绪"}));
    EXPECT_EQ(mail->EmailNum.get(), At("Text_Email/Text").Get<eng::Text>());
}

}  // namespace
