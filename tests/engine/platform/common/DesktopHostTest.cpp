#include "engine/platform/common/DesktopHost.h"

#include <cstdio>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/platform/headless/Headless.h"
#include "tests/engine/base/HostileFiles.h"

namespace eng {
namespace {

// Records the host's callbacks the way game components receive them.
class Callbacks : public Component {
public:
    void Setup() override {
        // The lambda copies m, a pointer to a string literal, so it stays valid after the loop. An
        // answer is recorded as name and value, such as "setEmail(help.desk)".
        for (const char* m : {"AddProp_CallBack", "setEmail", "setMoreGame", "setPolicy"})
            RegisterHostMethod(m, [this, m](const std::string& v) { got.push_back(std::string(m) + "(" + v + ")"); });
    }
    std::vector<std::string> got;
};

// A run that reads the game's text catalogues, where the stand-in's words are.
AppConfig WithGameTexts() {
    AppConfig config;
    config.assetsDir = TT_ASSETS_DIR;
    return config;
}

struct DesktopHostTest : ::testing::Test {
    DesktopHostTest() : app(WithGameTexts()), h(app) {
        adss = app.CreateObject("ADSS")->Add<Callbacks>();
        mail = app.CreateObject("Email")->Add<Callbacks>();
    }
    // Real time passes for the host while the game runs frames.
    void Run(DesktopHost& host, float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            host.Update(0.1f);
            h.Frame();
        }
    }
    App app;
    Headless h;
    Callbacks* adss;
    Callbacks* mail;
};

// Finds part of a text item's string, so a caller need not know the whole sentence.
bool ShowsText(const DesktopHost& host, const std::string& text) {
    for (const DrawItem& d : host.Overlay())
        if (d.kind == DrawItem::Kind::Text && d.text.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(DesktopHostTest, PretendAdCountsDownThenRewards) {
    // The last argument names the object and the method that receive the reward.
    DesktopHost host({}, {}, {"ADSS", "AddProp_CallBack"});
    host.Call("ShowPropAD");
    EXPECT_TRUE(host.Modal());
    EXPECT_TRUE(ShowsText(host, "广告（演示）"));
    EXPECT_TRUE(ShowsText(host, "3 秒"));
    // About 1.9 seconds are left after this, shown as 2: the countdown rounds up.
    Run(host, 1.05f);
    EXPECT_TRUE(ShowsText(host, "2 秒"));
    // A second request during the ad does not restart it or reward twice.
    host.Call("ShowPropAD");
    // About 2.6 seconds in total, so the ad still runs and nothing is rewarded yet.
    Run(host, 1.5f);
    EXPECT_TRUE(adss->got.empty());
    // Passes the three seconds counted from the first request. Had the second request restarted
    // the ad, only about 2.5 seconds would have run and the reward would be missing.
    Run(host, 1.0f);
    EXPECT_EQ(adss->got, std::vector<std::string>{"AddProp_CallBack()"});
    EXPECT_FALSE(host.Modal());
    EXPECT_TRUE(host.Overlay().empty());
}

TEST_F(DesktopHostTest, AnAdWithNoOneToRewardEndsWithALogLine) {
    // Without arguments the host has no object to reward.
    DesktopHost host;
    host.Call("ShowPropAD");
    Run(host, DesktopHost::kAdSeconds + 0.2f);
    EXPECT_FALSE(host.Modal());
    EXPECT_TRUE(adss->got.empty());
    bool logged = false;
    for (const std::string& line : Log::Lines()) logged = logged || line.find("no one takes its reward") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DesktopHostTest, AdKeepsThePointerFromTheGame) {
    DesktopHost host;
    host.Call("ShowPropAD");
    InputFrame in;
    in.pointer = {300, 400};
    in.pointerDown = true;
    in.keysDown = {Key::Escape};
    const InputFrame out = host.Filter(in);
    EXPECT_FALSE(out.pointerDown);
    EXPECT_TRUE(out.keysDown.empty());
    // The position still passes through; just the press and the keys are withheld.
    EXPECT_EQ(out.pointer, in.pointer);
}

// Each answer is a single input frame handed to Filter, which decides at once without any Update.
// A tap that hits neither button leaves the prompt open.
TEST_F(DesktopHostTest, ExitPromptQuitsOnlyOnYes) {
    struct Case {
        const char* name;
        InputFrame answer;
        bool quits, stillAsking;
    } cases[] = {
        {"tap yes", {DesktopHost::kYesCenter, true, false, true, {}}, true, false},
        {"tap no", {DesktopHost::kNoCenter, true, false, true, {}}, false, false},
        {"tap beside the buttons", {{540, 1400}, true, false, true, {}}, false, true},
        {"Return", {{}, false, false, false, {Key::Return}}, true, false},
        {"Escape", {{}, false, false, false, {Key::Escape}}, false, false},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh host, since an answer closes the prompt or asks to quit.
        DesktopHost host;
        host.Call("GameExit");
        ASSERT_TRUE(ShowsText(host, "退出游戏？")) << c.name;
        host.Filter(c.answer);
        EXPECT_EQ(host.QuitRequested(), c.quits) << c.name;
        EXPECT_EQ(host.Modal(), c.stillAsking) << c.name;
    }
}

// The shop's notice comes up as the shop opens; a video tapped at once
// covers the game with the ad, and the notice must not lie over the ad card.
TEST_F(DesktopHostTest, AnAdTakesTheScreenFromANotice) {
    // The last entry of the look is worked into both texts below, the notice's and the ad's.
    DesktopHost host({}, HostLook{"", "", "", "", "", "网页版"});
    host.Call("ShowShopAD");
    EXPECT_TRUE(ShowsText(host, "网页版不播放"));
    host.Call("ShowPropAD");
    // The notice is dropped, not just covered, when the ad begins.
    EXPECT_FALSE(ShowsText(host, "网页版不播放"));
    EXPECT_TRUE(ShowsText(host, "这是网页版的演示广告"));
}

TEST_F(DesktopHostTest, OtherRequestsShowANoticeThatGoes) {
    for (const char* request : {"ShowShopAD", "ShowPassAD", "ShowKnifeEndAD", "MoreGame", "Policy"}) {
        DesktopHost host;
        host.Call(request);
        // A notice is not modal, unlike the ad and the exit prompt.
        EXPECT_FALSE(host.Modal()) << request;
        EXPECT_TRUE(ShowsText(host, "演示")) << request;
        // The extra 0.2 seconds leave room for the tenth-second steps to pass the end of the
        // notice.
        Run(host, DesktopHost::kNoticeSeconds + 0.2f);
        EXPECT_TRUE(host.Overlay().empty()) << request;
    }
}

// Dressed in a game's look, the ad, the prompt and a notice draw with its
// cards and buttons; a notice is a card of its own over a dimmed screen.
TEST_F(DesktopHostTest, TheStandInDrawsWithTheGamesCardsAndButtons) {
    const HostLook look{"ad_card", "prompt_card", "yes_button", "no_button", "notice_card"};
    struct Case {
        const char* request;
        std::vector<std::string> sprites;
    };
    // Sprites are listed in drawing order: the prompt's card comes before its buttons, which lie
    // on top of it.
    const std::vector<Case> cases{{"ShowPropAD", {"ad_card"}},
                                  {"GameExit", {"prompt_card", "yes_button", "no_button"}},
                                  {"MoreGame", {"notice_card"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        DesktopHost host({}, look);
        host.Call(c.request);
        std::vector<std::string> drawn;
        // Images without a sprite and texts are skipped, so the list holds just the pieces that
        // come from the look.
        for (const DrawItem& d : host.Overlay())
            if (d.kind == DrawItem::Kind::Image && !d.sprite.empty()) drawn.push_back(d.sprite);
        EXPECT_EQ(drawn, c.sprites);
    }
    DesktopHost host({}, look);
    host.Call("Policy");
    const auto items = host.Overlay();
    // Stops the test before items[0] is read from a list that is too short.
    ASSERT_GE(items.size(), 3u);
    // The dimming comes first, beneath the card, and fills the whole 1080 x 1920 canvas.
    EXPECT_EQ(items[0].size, (Vec2{1080, 1920}));
    EXPECT_GT(items[0].color.a, 0.3f);
}

TEST_F(DesktopHostTest, ServiceRequestsAnswerTheNamedObjectFromTheFile) {
    const std::string file = ::testing::TempDir() + "tt_host_services.json";
    // moreGame is left out on purpose: its answer below is the default "1".
    std::ofstream(file) << R"({"email": "help.desk", "policy": "-1"})";
    DesktopHost host(HostServices::Load(file));
    host.Call("SetEmail", "Email", "setEmail", "-1");
    host.Call("SetMoreGame", "Email", "setMoreGame", "-1");
    host.Call("SetPolicy", "Email", "setPolicy", "1");
    // The answers are checked after a frame has run.
    h.Frame();
    // The file decides; the game's own test value is not the answer.
    EXPECT_EQ(mail->got, (std::vector<std::string>{"setEmail(help.desk)", "setMoreGame(1)", "setPolicy(-1)"}));
    std::remove(file.c_str());
}

// However long a service value the file gives, the stand-in's answer is held
// cut to 256 bytes, between characters, from the moment it is queued.
TEST_F(DesktopHostTest, AServiceValueIsQueuedCut) {
    HostServices services;
    for (int i = 0; i < 400000; ++i) services.email += "邮";
    DesktopHost host(services);
    HostMessages::Reset();
    host.Call("SetEmail", "Email", "setEmail", "-1");
    std::string kept;
    for (int i = 0; i < 85; ++i) kept += "邮";
    const auto pending = HostMessages::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].arg, kept);
    h.Frame();
    EXPECT_EQ(mail->got, (std::vector<std::string>{"setEmail(" + kept + ")"}));
}

// A file that is absent and one that does not parse give the same result: the defaults passed in,
// here with their own email and the built-in "1" for the other two.
TEST(HostServices, DefaultsWhenTheFileIsMissingOrBad) {
    HostServices defaults;
    defaults.email = "sample.account";
    const HostServices missing = HostServices::Load(::testing::TempDir() + "no_such_host.json", defaults);
    EXPECT_EQ(missing.email, "sample.account");
    EXPECT_EQ(missing.moreGame, "1");
    EXPECT_EQ(missing.policy, "1");
    const std::string file = ::testing::TempDir() + "tt_bad_host.json";
    std::ofstream(file) << "{not json";
    const HostServices bad = HostServices::Load(file, defaults);
    EXPECT_EQ(bad.email, missing.email);
    EXPECT_EQ(bad.moreGame, "1");
    std::remove(file.c_str());
}

// Whatever stands in host.json's place, the stand-in starts with the
// default service values and one short log line naming the file (and the
// field, where one is at fault); a good value beside a bad one is kept.
TEST(HostServices, AHostileFileGivesTheDefaultsAndOneLineNamingIt) {
    HostileFiles files;
    HostServices defaults;
    defaults.email = "sample.account";
    std::string wide;
    for (int i = 0; i < 100000; ++i) wide += "1,";
    const struct {
        const char* what;
        std::function<std::string()> make;
        const char* says;    // the log line after the file's name; "" for none
        std::string policy;  // the policy read
    } cases[] = {
        {"a FIFO", [&] { return files.Fifo("fifo"); }, ": (file): cannot be read: not a regular file", "1"},
        {"a link to /dev/zero", [&] { return files.LinkToZero("zero"); }, ": (file): cannot be read: not a regular file", "1"},
        {"a folder", [&] { return files.Folder("folder"); }, ": (file): cannot be read: a folder", "1"},
        {"too big", [&] { return files.Sized("big", HostServices::kMaxBytes + 1, R"({"policy": "-1"} )"); },
         ": (file): cannot be read: larger than", "1"},
        {"nested 50,000 levels", [&] { return files.Text("deep", R"({"email": )" + HostileFiles::Nested(50000) + "}"); },
         ": (file): nested deeper than", "1"},
        {"a number too big", [&] { return files.Text("huge", R"({"policy": "-1", "email": 1e309})"); },
         ": email: not valid JSON: number overflow", "1"},
        {"a number for a text", [&] { return files.Text("number", R"({"email": 5, "policy": "-1"})"); },
         ": email: expected a string, found 5; using \"sample.account\"", "-1"},
        {"a long list for a text", [&] { return files.Text("wide", R"({"policy": "-1", "email": [)" + wide + "1]}"); },
         ": email: expected a string, found [1, 1, 1", "-1"},
        {"a list for the file", [&] { return files.Text("list", R"(["email", "x"])"); }, ": (file): expected an object", "1"},
        {"nothing there", [&] { return files.Path("gone"); }, "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        Log::Clear();
        FifoFailSafe failSafe(files.Path("fifo"));
        const HostServices s = HostServices::Load(path, defaults);
        EXPECT_FALSE(failSafe.WaitedForAWriter());
        EXPECT_EQ(s.email, "sample.account");
        EXPECT_EQ(s.moreGame, "1");
        EXPECT_EQ(s.policy, c.policy);
        if (!*c.says) {
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        ASSERT_EQ(Log::Lines().size(), 1u);
        const std::string& line = Log::Lines()[0];
        const std::string expected = path + c.says;
        EXPECT_EQ(line.substr(0, expected.size()), expected) << line;
        EXPECT_LT(line.size(), path.size() + 200) << line;
    }
    Log::Clear();
}

}  // namespace
}  // namespace eng
