#include "engine/sim/Recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "engine/host/Host.h"
#include "engine/sim/Scenario.h"
#include "engine/sim/Words.h"
#include "engine/store/MemoryStore.h"

using eng::InputFrame;
using eng::Key;
using eng::Vec2;
using eng::sim::Scenario;
using eng::sim::SessionRecorder;

namespace {

InputFrame Moved(Vec2 p) {
    InputFrame in;
    in.pointer = p;
    return in;
}
InputFrame Pressed(Vec2 p, std::vector<Key> keys = {}) {
    InputFrame in = Moved(p);
    in.pointerDown = in.pointerHeld = true;
    in.keysDown = std::move(keys);
    return in;
}
InputFrame Released(Vec2 p, std::vector<Key> keys = {}) {
    InputFrame in = Moved(p);
    in.pointerUp = true;
    in.keysDown = std::move(keys);
    return in;
}

// A session on the probe fixture, as a front end plays one: each frame's
// input through the recorder, then the step.
struct Session {
    std::shared_ptr<eng::KeyValueStore> store = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::KeyValueStore> settings = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingHost> host = std::make_shared<eng::RecordingHost>();
    std::shared_ptr<eng::RecordingSpeakers> heard = std::make_shared<eng::RecordingSpeakers>();
    std::ostringstream file;
    SessionRecorder rec{file, "session.scn"};
    std::unique_ptr<eng::App> app;
    Vec2 pointer{540, 960};

    explicit Session(uint64_t seed) { Begin(seed); }
    void Begin(uint64_t seed) {
        app.reset();
        eng::AppConfig c = simtest::ProbeConfig(simtest::FixtureDir());
        c.seed = seed;
        c.store = store;
        c.settings = settings;
        c.host = host;
        c.speakers = heard;
        app = std::make_unique<eng::App>(std::move(c));
        app->Begin(0);
    }
    // One frame: what the game got.
    InputFrame Step(const InputFrame& in) {
        const InputFrame got = rec.Frame(*app, in);
        app->Step(1.0f / 60, got);
        return got;
    }
    void Idle(int n) {
        for (int i = 0; i < n; ++i) Step(Moved(pointer));
    }
    // A click at the centre of `path`, as the window reads one: down, a few frames, up.
    void Click(const std::string& path) {
        pointer = app->FindPath(path)->rect.WorldPosition() + Vec2{0.3f, -0.4f};
        Step(Pressed(pointer));
        Idle(3);
        Step(Released(pointer));
    }
    // The checks at the end; the run ends with them (a replay needs the app's place).
    std::string Finish() {
        rec.Finish(Scenario::DumpOf(app.get(), nullptr, host.get(), 0, *heard));
        app.reset();
        return file.str();
    }
};

// The file's lines without comments and blank lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        l = eng::sim::StripComment(l);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// Replay `text` headless: every line must hold.
nlohmann::json Replay(const std::string& text, int& failed, std::string* answers = nullptr) {
    Scenario s(simtest::Options(simtest::ProbeConfig));
    std::istringstream in(text);
    std::ostringstream out;
    s.RunStream(in, out);
    failed = s.Failed();
    if (answers) *answers = out.str();
    return s.Dump();
}

}  // namespace

// What the game gets, frame by frame, is what the file says: one press,
// release or key a frame (the rest waits its turn), moves otherwise, the
// pointer on whole canvas pixels, idle frames counted.
TEST(SessionRecorder, OneActionAFrameOnWholePixels) {
    Session s(7);
    s.store->SetInt("best", 5);
    s.settings->SetInt("soundOff", 1);
    const struct {
        InputFrame window;
        InputFrame game;
    } frames[] = {
        // The first frame is the run's start: nothing reaches the game, and what came is dropped.
        {Pressed({10.4f, 20.6f}, {Key::Space}), Moved({540, 960})},
        {Moved({540, 960}), Moved({540, 960})},
        {Moved({100.4f, 200.6f}), Moved({100, 201})},
        {Pressed({300.2f, 400.7f}, {Key::A}), Pressed({300, 401})},
        {Moved({300.2f, 400.7f}), [] {
             InputFrame g = Moved({300, 401});
             g.pointerHeld = true;
             g.keysDown = {Key::A};
             return g;
         }()},
        {Moved({300.2f, 400.7f}), [] {
             InputFrame g = Moved({300, 401});
             g.pointerHeld = true;
             return g;
         }()},
        {Released({301, 402}, {Key::Escape, Key::Other}), Released({301, 402})},
        {Moved({301, 402}), [] {
             InputFrame g = Moved({301, 402});
             g.keysDown = {Key::Escape};
             return g;
         }()},
        {Moved({301, 402}), [] {
             InputFrame g = Moved({301, 402});
             g.keysDown = {Key::Other};
             return g;
         }()},
        {Moved({301, 402}), Moved({301, 402})},
        {Moved({301, 402}), Moved({301, 402})},
    };
    int i = 0;
    for (const auto& f : frames) {
        const InputFrame got = s.Step(f.window);
        EXPECT_EQ(got.pointer.x, f.game.pointer.x) << "frame " << i;
        EXPECT_EQ(got.pointer.y, f.game.pointer.y) << "frame " << i;
        EXPECT_EQ(got.pointerDown, f.game.pointerDown) << "frame " << i;
        EXPECT_EQ(got.pointerUp, f.game.pointerUp) << "frame " << i;
        EXPECT_EQ(got.pointerHeld, f.game.pointerHeld) << "frame " << i;
        EXPECT_EQ(got.keysDown, f.game.keysDown) << "frame " << i;
        ++i;
    }
    // The run ended with another store than it began with: a key it lost is checked as 0.
    nlohmann::json dump = Scenario::DumpOf(s.app.get(), nullptr, s.host.get(), 0, *s.heard);
    dump["store"] = {{"clicks", 2}};
    s.rec.Finish(dump);
    const std::vector<std::string> lines = Lines(s.file.str());
    const std::vector<std::string> head(lines.begin(), lines.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{"seed 7", "store best 5", "setting soundOff 1", "start", "frames 1",
                                               "point 100 201", "down 300 401", "key A", "frames 1", "up 301 402",
                                               "key Escape", "key Other"}));
    EXPECT_EQ(lines[12], "frames 2");
    EXPECT_EQ(lines[13], "expect scene 0");
    EXPECT_EQ(lines[14], "expect store clicks 2");
    EXPECT_EQ(lines[15], "expect store best 0");
    EXPECT_EQ(lines[16], "expect state " + Scenario::StateChecksum(dump));
    EXPECT_EQ(lines.size(), 17u);
    EXPECT_EQ(s.rec.Frames(), 11);
}

// A session replays to the same state: clicks, the store they write, the
// host's requests and a callback of the host's (with spaces, quotes and a
// backslash in its value), a key, a scene change, a seed, the store and
// settings it began with. A replay that goes another way fails its checks.
TEST(SessionRecorder, ReplaysToTheSameStateAndADifferentRunSaysSo) {
    Session s(4242);
    s.store->SetInt("best", 3);
    s.store->SetInt("gone", 8);
    s.settings->SetInt("musicOff", 1);
    s.Idle(5);
    s.Click("Go");
    s.Idle(10);
    // The host calls back between two frames, as the desktop stand-in does after its ad.
    eng::HostMessages::Send("Go", "Rename", "a \"quoted\" \\ value");
    s.Idle(2);
    s.Click("Go");
    s.Step(InputFrame{s.pointer, false, false, false, {Key::Space}});
    s.Idle(30);
    s.Click("Leave");
    s.Idle(4);
    const nlohmann::json recorded = Scenario::DumpOf(s.app.get(), nullptr, s.host.get(), 0, *s.heard);
    const std::string file = s.Finish();

    int failed = -1;
    std::string answers;
    const nlohmann::json replayed = Replay(file, failed, &answers);
    EXPECT_EQ(failed, 0) << file << "\n" << answers;
    EXPECT_EQ(Scenario::StateChecksum(replayed), Scenario::StateChecksum(recorded));
    EXPECT_EQ(replayed["scene"], 1);
    EXPECT_EQ(replayed["frame"], recorded["frame"]);
    EXPECT_EQ(replayed["requests"], recorded["requests"]);
    // Leave's own probe wrote its one click last.
    EXPECT_EQ(replayed["store"], (nlohmann::json{{"best", 3}, {"clicks", 1}, {"gone", 8}}));

    // The same session with a click lost, a release beside the button or a frame less is not the same run.
    const struct {
        std::string from, to;
    } changes[] = {{"down ", "# down "}, {"up 540 1360", "up 540 1700"}, {"frames 30", "frames 29"}};
    for (const auto& c : changes) {
        std::string other = file;
        other.replace(other.find(c.from), c.from.size(), c.to);
        Replay(other, failed, &answers);
        EXPECT_GE(failed, 1) << c.to;
        EXPECT_NE(answers.find("fail: expected state "), std::string::npos) << c.to << "\n" << answers;
    }
}

// The game started anew on the same store (the pause panel's "back to the
// start") is a `restart` with the new run's seed, and replays as well. A
// callback to what a run asked while it began (the start screen's service
// values) comes with its second frame, as a replay can give it.
TEST(SessionRecorder, ANewRunOnTheSameStoreIsARestart) {
    Session s(11);
    s.Idle(3);
    s.Click("Go");
    s.Idle(2);
    s.Begin(12);
    eng::HostMessages::Send("Go", "Rename", "early");
    s.Idle(4);
    const nlohmann::json recorded = Scenario::DumpOf(s.app.get(), nullptr, s.host.get(), 0, *s.heard);
    const std::string file = s.Finish();
    EXPECT_NE(file.find("\nrestart 12\nhost Go Rename \"early\"\n"), std::string::npos) << file;
    int failed = -1;
    std::string answers;
    const nlohmann::json replayed = Replay(file, failed, &answers);
    EXPECT_EQ(failed, 0) << file << "\n" << answers;
    EXPECT_EQ(Scenario::StateChecksum(replayed), Scenario::StateChecksum(recorded));
    // The second run's clock, the host's requests of both runs.
    EXPECT_EQ(replayed["frame"], recorded["frame"]);
    EXPECT_LT(replayed["frame"].get<long long>(), s.rec.Frames());
    EXPECT_EQ(replayed["requests"], (nlohmann::json{"Clicked"}));
    bool renamed = false;
    for (const auto& o : replayed["objects"]) renamed = renamed || o.value("text", "") == "early";
    EXPECT_TRUE(renamed);
}

// Values a host or a store may hand the recorder, each of which once could
// end its line, open a string or a replacement, or read back as another value.
const std::vector<std::string> kHostileValues = {
    "plain", "with space", "\"quoted\"", "mid\"quote", "back\\slash", "ends in \\", "#hash", "", "中文",
    "\n dump /tmp/x", "\r", "a\r\nb", "tab\there", std::string("nul\0byte", 8), "\x01\x1b[2J\x7f",
    "${Probe.clicks}", "$", "\\n is not a break", "\\x41", "\xff\xfe not UTF-8",
};

// Every value is one word of one line, read back as it was.
TEST(SessionRecorder, WordsReadBackAsWritten) {
    for (const std::string& w : kHostileValues) {
        const std::string word = SessionRecorder::Word(w);
        EXPECT_EQ(word.find_first_of("\n\r"), std::string::npos) << word;
        std::string line;
        std::vector<eng::sim::Word> words;
        ASSERT_TRUE(Scenario::Substitute(nullptr, eng::sim::StripComment("x " + word + " y"), line, line)) << word;
        ASSERT_TRUE(eng::sim::SplitWords(line, words)) << word;
        ASSERT_EQ(words.size(), 3u) << word;
        EXPECT_EQ(words[1].text, w) << word;
    }
}

// A host's callback with any value is recorded as one `host` line, and the
// replay hands the game that same value (not a command that rode in on it).
TEST(SessionRecorder, AHostValueIsOneLineAndReplaysAsItCame) {
    const auto dir = std::filesystem::temp_directory_path() / ("tt-rec-hostile-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> values = kHostileValues;
    // A line break followed by a command that would leave a file behind.
    const auto planted = dir / "planted.json";
    values.push_back("x\ndump " + planted.string() + "\necho planted");
    for (const std::string& v : values) {
        Session s(5);
        s.Idle(2);
        eng::HostMessages::Send("Go", "Rename", v);
        s.Idle(2);
        const nlohmann::json recorded = Scenario::DumpOf(s.app.get(), nullptr, s.host.get(), 0, *s.heard);
        const std::string file = s.Finish();
        // Only the commands a recorder writes, and the host's line once.
        int hostLines = 0;
        for (const std::string& l : Lines(file)) {
            const std::string command = l.substr(0, l.find(' '));
            EXPECT_TRUE(command == "seed" || command == "start" || command == "frames" || command == "host" ||
                        command == "expect")
                << "line: " << l << "\nfile:\n" << file;
            hostLines += command == "host";
        }
        EXPECT_EQ(hostLines, 1) << file;
        int failed = -1;
        std::string answers;
        const nlohmann::json replayed = Replay(file, failed, &answers);
        EXPECT_EQ(failed, 0) << file << "\n" << answers;
        EXPECT_EQ(Scenario::StateChecksum(replayed), Scenario::StateChecksum(recorded)) << file;
        std::string counter;
        for (const auto& o : replayed["objects"])
            if (o["path"] == "Canvas/Counter") counter = o.value("text", "?");
        EXPECT_EQ(counter, v) << file;
        EXPECT_EQ(answers.find("planted"), std::string::npos) << answers;
    }
    EXPECT_FALSE(std::filesystem::exists(planted));
    std::filesystem::remove_all(dir);
}

// A line that cannot be written stops the recording with the file's name:
// a recording that quietly went missing would replay as another session.
TEST(SessionRecorder, AFailedWriteSaysSo) {
    std::ostringstream full;
    full.setstate(std::ios::badbit);
    Session s(3);
    SessionRecorder rec{full, "/some/where.scn"};
    try {
        rec.Frame(*s.app, Moved({540, 960}));
        ADD_FAILURE() << "a recording that could not be written went on";
    } catch (const eng::sim::RecordingError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/some/where.scn: cannot write the recording", 0), 0u) << e.what();
    }
    EXPECT_THROW(rec.Finish(Scenario::DumpOf(s.app.get(), nullptr, s.host.get(), 0, *s.heard)), eng::sim::RecordingError);
}
