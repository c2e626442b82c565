/*
 * Checks the traffic in both directions between the game and the program that hosts it. Incoming
 * messages name an object and a method; they are queued and delivered at the start of the next
 * Step, and a component on the target answers only for methods it has registered. Outgoing calls
 * go to whichever host is set, and its absence or failure must not reach the game. Deliveries and
 * updates are written to one shared list, which shows their order.
 */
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

class Listener : public Component {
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
        // The object is live, so Setup runs inside Add and the methods are registered before any
        // message is sent.
        ads->Add<Listener>();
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

// Whatever the host sends, a value reaches the game at most 256 bytes long,
// cut between characters, with one log line; a short one passes untouched.
TEST_F(HostTest, LongValuesAreCutBetweenCharactersWithALogLine) {
    struct Case {
        // Length in bytes, not characters, that should arrive.
        std::string sent;
        size_t want;
    };
    const std::string han = "\xe6\xb1\x89";  // one three-byte character
    std::string hans;
    for (int i = 0; i < 100; ++i) hans += han;
    // At the limit, one byte over, far over, and 300 bytes of three-byte characters: 85 of them
    // fill 255 bytes, and the 86th would end at 258.
    const Case cases[] = {
        {std::string(256, 'a'), 256},
        {std::string(257, 'a'), 256},
        {std::string(1 << 20, 'a'), 256},
        {hans, 255},  // 256 would split the 86th character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.size());
        got.clear();
        // Emptied for each case, so the line count below belongs to this message alone.
        Log::Clear();
        HostMessages::Send("ADS", "OnReward", c.sent);
        Step();
        // One delivery and one update from Peek.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], "reward:" + c.sent.substr(0, c.want));
        EXPECT_EQ(Log::Lines().size(), c.sent.size() > 256 ? 1u : 0u);
    }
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
