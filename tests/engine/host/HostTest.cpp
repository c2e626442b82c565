#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
std::vector<std::string> got;

class Handler : public Component {
public:
    void Setup() override {
        RegisterHostMethod("OnReward", [](const std::string& arg) { got.push_back("reward:" + arg); });
        // A callback that calls back again: the second one waits for the next frame.
        RegisterHostMethod("Echo", [](const std::string& arg) {
            got.push_back("echo:" + arg);
            // Sent in the middle of a delivery: it must join the next frame's batch, or a callback
            // that keeps answering itself could hold up the frame forever.
            HostMessages::Send("ADS", "OnReward", arg);
        });
    }
    // Not host-callable: the host cannot reach it.
    void Secret() { got.push_back("secret"); }
};
class Peek : public Component {
public:
    // Marks where the updates fall in the list, so a test can see that messages came before them.
    void Update() override { got.push_back("update"); }
};

class HostTest : public EngineTest {
protected:
    void SetUp() override {
        got.clear();
        Boot();
        Object* ads = app->CreateObject("ADS");
        ads->Add<Handler>();
        ads->Add<Peek>();
        Step();
        got.clear();
    }
};

class ThrowingHost : public HostActivity {
public:
    // One overload throws a standard exception and the other a plain int, so catching
    // std::exception alone would not be enough to shield the game.
    void Call(const std::string&) override { throw std::runtime_error("down"); }
    void Call(const std::string&, const std::string&, const std::string&, const std::string&) override { throw 5; }
};
}  // namespace

TEST_F(HostTest, MessagesArriveAtTheStartOfTheNextFrame) {
    HostMessages::Send("ADS", "OnReward", "gold");
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"reward:gold", "update"}));
}

TEST_F(HostTest, AMessageSentWhileMessagesAreDeliveredWaitsForTheNextFrame) {
    HostMessages::Send("ADS", "Echo", "again");
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"echo:again", "update"}));
    Step();
    // The list is not cleared in between: the echoed message shows up only in the second frame,
    // again ahead of the update.
    EXPECT_EQ(got, (std::vector<std::string>{"echo:again", "update", "reward:again", "update"}));
}

TEST_F(HostTest, UnknownTargetsAreDroppedWithALogLine) {
    HostMessages::Send("Nobody", "OnReward", "x");
    // Secret is a public method of the listener, but it was never registered, and only
    // registration counts.
    HostMessages::Send("ADS", "Secret", "x");
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"update"}));
    EXPECT_TRUE(Log::Has("host message dropped: Nobody.OnReward (no such object)"));
    EXPECT_TRUE(Log::Has("host message dropped: ADS.Secret (not host-callable)"));
}

// Whatever the host sends, the queue holds at most 256 bytes of its value,
// from the moment it is sent, cut between characters; the frame delivers
// that and logs the cut once. A short one passes untouched.
TEST_F(HostTest, LongValuesAreCutBetweenCharactersWhenQueued) {
    struct Case {
        const char* name;
        std::string sent;
        size_t kept;
    };
    const std::string han = "\xe6\xb1\x89";           // three bytes
    const std::string smile = "\xf0\x9f\x98\x80";     // four bytes
    const std::string e = "\xc3\xa9";                 // two bytes
    std::string hans;
    for (int i = 0; i < 100; ++i) hans += han;
    const Case cases[] = {
        {"empty", "", 0},
        {"exactly the bound", std::string(256, 'a'), 256},
        {"one byte over", std::string(257, 'a'), 256},
        {"a megabyte", std::string(1 << 20, 'a'), 256},
        {"ten megabytes of characters", [&] {
             std::string t;
             while (t.size() < (10u << 20)) t += hans;
             return t;
         }(), 255},
        {"three-byte characters across the bound", hans, 255},  // 256 would split the 86th
        {"a three-byte character ending at the bound", std::string(253, 'a') + han + "b", 256},
        {"a four-byte character across the bound", std::string(254, 'a') + smile, 254},
        {"a four-byte character starting at the bound", std::string(256, 'a') + smile, 256},
        {"a two-byte character across the bound", std::string(255, 'a') + e, 255},
        {"not UTF-8: continuation bytes only", std::string(300, '\x80'), 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        Log::Clear();
        HostMessages::Send("ADS", "OnReward", c.sent);
        // Held bounded before any frame.
        const auto pending = HostMessages::Pending();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].arg, c.sent.substr(0, c.kept));
        Step();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], "reward:" + c.sent.substr(0, c.kept));
        if (c.sent.size() > 256)
            EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"host value for ADS.OnReward cut to " +
                                                              std::to_string(c.kept) + " bytes (at most 256)"}));
        else
            EXPECT_TRUE(Log::Lines().empty());
    }
}

// A name of up to 256 bytes reaches its object; a longer one is cut when
// queued and the message goes nowhere, with a log line.
TEST_F(HostTest, OverlongNamesAreCutWhenQueuedAndReachNothing) {
    const std::string longest(256, 'n');
    app->CreateObject(longest)->Add<Handler>();
    Step();
    got.clear();
    Log::Clear();
    HostMessages::Send(longest, "OnReward", "a");
    HostMessages::Send(longest + "n", "OnReward", "b");
    HostMessages::Send("ADS", std::string(10 << 20, 'm'), "c");
    const auto pending = HostMessages::Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_FALSE(pending[0].nameCut);
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(pending[i].nameCut);
        EXPECT_LE(pending[i].object.size() + pending[i].method.size(), 256u + 256u);
    }
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"reward:a", "update"}));
    EXPECT_TRUE(Log::Has("host message dropped: " + longest + ".OnReward... (name longer than 256 bytes)"));
    EXPECT_TRUE(Log::Has("host message dropped: ADS." + std::string(256, 'm') + "... (name longer than 256 bytes)"));
}

// A flood between two frames holds at most 1024 callbacks: the first ones
// are delivered in order, the rest are dropped as they come and counted in
// one log line; the next frame takes callbacks again.
TEST_F(HostTest, AFloodBetweenTwoFramesKeepsTheFirst1024) {
    const size_t sent = HostMessages::kMaxWaiting + 5;
    for (size_t i = 0; i < sent; ++i) HostMessages::Send("ADS", "OnReward", std::to_string(i));
    EXPECT_EQ(HostMessages::Pending().size(), HostMessages::kMaxWaiting);
    Log::Clear();
    Step();
    ASSERT_EQ(got.size(), HostMessages::kMaxWaiting + 1);
    for (size_t i = 0; i < HostMessages::kMaxWaiting; ++i) ASSERT_EQ(got[i], "reward:" + std::to_string(i));
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"host messages dropped: 5 sent while 1024 waited"}));

    got.clear();
    Log::Clear();
    HostMessages::Send("ADS", "OnReward", "after");
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"reward:after", "update"}));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST(HostCallTest, NoHostAndThrowingHostChangeNothing) {
    Host::Set(nullptr);
    EXPECT_NO_THROW(Host::Call("ShowAd"));
    EXPECT_NO_THROW(Host::Call("Report", "a", "b", "c"));
    Host::Set(std::make_shared<ThrowingHost>());
    Log::Clear();
    EXPECT_NO_THROW(Host::Call("ShowAd"));
    EXPECT_NO_THROW(Host::Call("Report", "a", "b", "c"));
    // Swallowed quietly: the game shows and logs nothing of a failed request.
    EXPECT_TRUE(Log::Lines().empty());
    // The host is shared by the whole process; clearing it keeps later tests from calling the
    // throwing one.
    Host::Set(nullptr);
}

TEST(HostCallTest, RecordingHostWritesRequestsDown) {
    auto rec = std::make_shared<RecordingHost>();
    Host::Set(rec);
    Host::Call("Exit");
    Host::Call("Share", "a", "b", "c");
    // A call without arguments is noted by its bare name, one with arguments as name(a,b,c).
    EXPECT_EQ(rec->requests, (std::vector<std::string>{"Exit", "Share(a,b,c)"}));
    Host::Set(nullptr);
}
