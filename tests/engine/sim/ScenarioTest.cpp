/*
 * Checks the scenario language from the outside: each test feeds text lines to an
 * eng::sim::Scenario and compares the one-line answers, word for word or by prefix. RunCases plays
 * its table within one scenario, so a line sees the app, store and clock as the lines above it
 * left them, and moving a row can change later answers. Start divides a run in two: seeds and
 * settings must come before it, while checks on objects need the app it creates. Where an answer
 * does not show enough, the tests read the pass and fail counts, the Dump JSON, the app itself or
 * the files written. The later tests go through RunFile and RunStream, which wrap the same line
 * runner with different reporting.
 */
#include "engine/sim/Scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScenarioCases.h"
#include "SimFixture.h"
#include "engine/assets/Statics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/base/TestFiles.h"

using eng::sim::Scenario;
using simtest::Answers;
using simtest::MainConfig;
using simtest::Options;
using simtest::ProbeConfig;

using simtest::Case;
using simtest::RunCases;
using simtest::TempDir;

// The store can be written and checked without an app, and what is set there is still in place
// after start. Lines that need the app fail with an answer and leave the scenario usable, so the
// later rows still run.
TEST(Scenario, LinesBeforeStart) {
    Scenario s(Options(MainConfig));
    RunCases(s, {
        {"expect scene 0", "fail: not started (start comes first)"},
        {"frames 1", "fail: not started (start comes first)"},
        {"tap Title", "fail: not started (start comes first)"},
        {"echo ${text Title}", "fail: not started"},
        {"store lives 3", "ok"},
        {"expect store lives 3", "ok"},
        {"seed 7", "ok"},
        {"seed -1", "fail: usage: seed N"},
        {"start", "ok"},
        {"expect store lives 3", "ok"},
        {"expect scene 0", "ok"},
        {"seed 8", "fail: seed must come before start"},
        {"start", "fail: already started"},
    });
    // Only checks that hold count as passed: the two on lives and the one on scene 0. Commands
    // such as store, seed and start add nothing when they succeed, but any failing line counts:
    // four before start, then seed -1, seed 8 and the second start make seven.
    EXPECT_EQ(s.Passed(), 3);
    EXPECT_EQ(s.Failed(), 7);
}

TEST(Scenario, ChecksAgainstTheMainFixture) {
    // The getter is registered under a dotted name, which lines then read like a component field.
    // Each test that uses it adds it itself, so each can run alone.
    eng::Statics::Add("Sim.answer", [] { return 42; });
    Scenario s(Options(MainConfig));
    // Order matters here: storeempty holds only until the row that stores k. A key that was never
    // written reads as 0, which is why the check on other passes. Child numbers in paths count
    // from zero, so Board/#1 is the second child, and an empty path part, as in Board//Slot, finds
    // nothing. A missing object fails shown with its own answer instead of counting as hidden.
    RunCases(s, {
        {"start", "ok"},
        {"", "ok"},
        {"   # only a comment", "ok"},
        {"expect text Title \"Hello table\"   # trailing comment", "ok"},
        {"expect text Canvas \"Hello table\"", "ok"},
        {"expect text Title \"Hello\"", "fail: expected \"Hello\", found \"Hello table\""},
        {"expect text Board \"x\"", "fail: expected \"x\", found \"secret\""},
        {"expect text Title \"unclosed", "fail: unclosed string"},
        {"expect sprite Slot apple", "ok"},
        {"expect sprite Board/#1 pear", "ok"},
        {"expect sprite Board/#2 pear", "fail: expected sprite pear, found sprite apple"},
        {"expect sprite Title pear", "fail: expected an image on Title, found none"},
        {"expect alpha Board/#2 0.5", "ok"},
        {"expect alpha Board/#2 0.4", "fail: expected alpha 0.4, found alpha 0.5"},
        {"expect exists Note", "ok"},
        {"expect hidden Hidden/Note", "ok"},
        {"expect shown Hidden", "fail: expected Hidden shown, found hidden"},
        {"expect shown Board/Slot", "ok"},
        {"expect missing Board/Nope", "ok"},
        {"expect missing Title", "fail: expected Title to be missing, found Canvas/Title"},
        {"expect exists Board/#9", "fail: expected Board/#9 to exist, found nothing"},
        {"expect shown Board/#9", "fail: no object at Board/#9"},
        {"expect shown Board//Slot", "fail: no object at Board//Slot"},
        {"expect shown #0/Title", "ok"},
        {"expect field Image.sprite \"board\"", "ok"},
        {"expect field Image.color [1, 1, 1, 1]", "ok"},
        {"expect field Text.fontSize 48", "ok"},
        {"until field Image.color [1, 1, 1, 1] within 1", "ok"},
        {"until field Text.fontSize 48 within 1", "ok"},
        {"expect field Text.fontSize 40", "fail: expected Text.fontSize = 40, found 48"},
        {"expect field Text.fontSize {oops", "fail: not a JSON value: {oops"},
        {"expect field Sim.answer 42", "ok"},
        {"expect field Nope.x 1", "fail: no component type or static named \"Nope.x\""},
        {"expect field Image.nope 1", "fail: Image has no field \"nope\""},
        {"expect scene 1", "fail: expected scene 1, found scene 0"},
        {"expect quit", "fail: expected a quit request, found none"},
        {"expect storeempty", "ok"},
        {"store k 5", "ok"},
        {"expect store k 5", "ok"},
        {"expect store other 0", "ok"},
        {"expect store k 6", "fail: expected k = 6, found 5"},
        {"expect storeempty", "fail: expected an empty store, found {\"k\":5}"},
        {"store k x", "fail: usage: store KEY VALUE"},
        {"expect norequest", "ok"},
        {"expect request Clicked", "fail: expected request Clicked, found no further request"},
        {"expect log \"nothing like this\"", "fail: expected a log line \"nothing like this\"", true},
        {"expect wobbly Title", "fail: unknown check \"wobbly\""},
        {"bogus", "fail: unknown command \"bogus\""},
        {"frames x", "fail: usage: frames N"},
        {"wait -1", "fail: usage: wait SECONDS"},
        {"key Space", "ok"},
        {"key Foo", "fail: unknown key \"Foo\"", true},
        {"point 10 10", "ok"},
        {"point 10", "fail: usage: point X Y"},
        {"hover Slot", "ok"},
        {"tap Board/#0", "ok"},
        {"down Title", "ok"},
        {"up Title", "ok"},
        {"tap Nope", "fail: no object at Nope"},
        {"shot first", "ok"},
        {"host Title Nothing \"x\"", "ok"},
    });
}

// A static needs no app, so the first echo works before start, while object lookups need a running
// one.
TEST(Scenario, ReplacementInAnyLine) {
    eng::Statics::Add("Sim.answer", [] { return 42; });
    Scenario s(Options(MainConfig));
    // Replacement comes before the line is split into words, so a replaced part can be glued to
    // plain text: Board/Hidden reads secret, the x follows directly, and the path looked up is
    // secretx. Comments are cut off earlier still, so the unknown name behind the # is never
    // looked up and the echo answers with an empty line.
    RunCases(s, {
        {"echo ${Sim.answer}", "42"},
        {"start", "ok"},
        {"echo ${sprite Board/#1} and ${text Title}!", "pear and Hello table!"},
        {"echo ${shown Hidden/Note} ${shown Title}", "false true"},
        {"echo ${Image.sprite} ${Text.text}", "board Hello table"},
        {"echo ${Text.fontSize}", "48"},
        {"expect text Title \"${text Title}\"", "ok"},
        {"expect sprite ${text Board/Hidden}x pear", "fail: no object at secretx"},
        {"echo ${text Nope}", "fail: no object at Nope"},
        {"echo ${sprite Title}", "fail: Title has no image"},
        {"echo ${Nope.x}", "fail: no component type or static named \"Nope.x\""},
        {"echo ${Image}", "fail: expected TYPE.FIELD, found \"Image\""},
        {"echo ${Text.text", "fail: unclosed ${ in the line"},
        {"echo # ${Nope.x} is a comment", ""},
    });
}

// A sprite: path is looked up afresh by each line among the images then showing. That is why
// sprite:door is found before the wait and missing after it, while the plain path Fader/Door still
// reaches the hidden object.
TEST(Scenario, SpritePathsFindTheFirstActiveImageInDrawOrder) {
    Scenario s(Options(MainConfig));
    RunCases(s, {
        {"start", "ok"},
        // Board/#0 and Board/#2 both show apple; the first drawn wins.
        {"expect alpha sprite:apple 1", "ok"},
        {"expect sprite sprite:pear pear", "ok"},
        {"expect text sprite:board \"secret\"", "ok"},
        {"expect shown sprite:door", "ok"},
        {"expect exists sprite:nothing", "fail: expected sprite:nothing to exist, found nothing"},
        {"wait 2.1", "ok"},
        // The door went hidden: no shown image shows it any more.
        {"expect missing sprite:door", "ok"},
        {"expect hidden Fader/Door", "ok"},
        {"expect alpha Fader 0", "ok"},
    });
}

// An until that times out reports the check's last failure behind the time limit. The lamp row
// matches only up to lamp_, leaving open whether lamp_on or lamp_off shows when the half second is
// over. With a limit of 0 the check is still made, and fails with its usual answer.
TEST(Scenario, UntilRunsFramesAndTimesOut) {
    Scenario s(Options(MainConfig));
    RunCases(s, {
        {"start", "ok"},
        {"expect sprite Lamp lamp_off", "ok"},
        {"until sprite Lamp lamp_on within 1", "ok"},
        {"until sprite Lamp nothing within 0.5", "fail: not within 0.5 s: expected sprite nothing, found sprite lamp_", true},
        {"until hidden Fader/Door", "ok"},
        {"until sprite Lamp lamp_on within x", "fail: usage: until CHECK [within SECONDS]"},
        {"until scene 1 within 0", "fail: not within 0 s: expected scene 1, found scene 0"},
    });
    // The door goes at 2 s of game time, so the untils above ran frames up to there.
    ASSERT_NE(s.app(), nullptr);
    // The clock adds up float frame times, so it may fall a hair short of 2.0. The upper bound
    // shows that until stopped soon after the door went: 0.2 s leaves room for 12 frames of 1/60
    // s.
    EXPECT_GE(s.Dump()["time"].get<double>(), 2.0 - 1e-6);
    EXPECT_LT(s.Dump()["time"].get<double>(), 2.2);
}

// A matching request check uses up the oldest request, and norequest holds once none are left. A
// check that does not match leaves the queue alone: after the second tap, asking for Share finds
// Clicked and fails, yet Clicked and then Share still pass in that order.
TEST(Scenario, ProbeClicksRequestsStoreAndLog) {
    Scenario s(Options(ProbeConfig));
    RunCases(s, {
        {"start", "ok"},
        {"expect text Counter \"0\"", "ok"},
        {"tap Go", "ok"},
        {"expect text Counter \"1\"", "ok"},
        {"expect store clicks 1", "ok"},
        {"expect log \"clicked Go\"", "ok"},
        {"echo ${Probe.clicks} ${Probe.total}", "1 1"},
        {"expect request Clicked", "ok"},
        {"expect norequest", "ok"},
        {"tap Go", "ok"},
        {"expect request Share(Go,b,c)", "fail: expected request Share(Go,b,c), found \"Clicked\""},
        {"expect request Clicked", "ok"},
        {"expect request Share(Go,b,c)", "ok"},
        {"expect norequest", "ok"},
        // A release elsewhere is no click.
        {"down Go", "ok"},
        {"up Leave", "ok"},
        {"expect text Counter \"2\"", "ok"},
        {"hover Go", "ok"},
        {"host Go Rename \"hi there\"", "ok"},
        // Host messages arrive with the next frame.
        {"expect text Counter \"2\"", "ok"},
    });
}

TEST(Scenario, HostKeysTimeSceneAndQuit) {
    {
        // The braces end this run and its app before the second scenario starts another, as
        // eng::App::Current gives out a single app.
        Scenario s(Options(ProbeConfig));
        // A host message needs the frames 1 row before its effect can be checked. Key and tap run
        // frames of their own, so the log line and the new scene are there for the very next row.
        RunCases(s, {
        {"start", "ok"},
        {"host Go Rename \"hi there\"", "ok"},
        {"frames 1", "ok"},
        {"expect text Counter \"hi there\"", "ok"},
        {"key Space", "ok"},
        {"expect log \"space on Go\"", "ok"},
        {"until log \"ready Go\" within 2", "ok"},
        {"tap Leave", "ok"},
        {"expect scene 1", "ok"},
        {"expect text Farewell \"Bye\"", "ok"},
        {"expect missing Go", "ok"},
        });
    }
    // Quitting is only a request that the scenario can check: the app it came from is still there
    // to answer the line after the tap on Exit.
    Scenario q(Options(ProbeConfig));
    RunCases(q, {{"start", "ok"}, {"expect quit", "fail: expected a quit request, found none"}, {"tap Exit", "ok"}, {"expect quit", "ok"}});
}

TEST(Scenario, WaitRealRunsWhileGameTimeStandsStill) {
    Scenario s(Options(ProbeConfig));
    // Freeze arrives with the next frame, so one frame must run before the clocks are read;
    // otherwise game time would still move during the wait.
    RunCases(s, {{"start", "ok"}, {"host Go Freeze", "ok"}, {"frames 1", "ok"}});
    const double time = s.Dump()["time"], real = s.Dump()["realTime"];
    RunCases(s, {{"waitreal 1", "ok"}});
    EXPECT_DOUBLE_EQ(s.Dump()["time"].get<double>(), time);
    // Real time moves on in whole frames, so the wait may miss one second by up to a frame, about
    // 0.0167 s, plus rounding. Frozen game time gains nothing at all and is compared without such
    // a margin.
    EXPECT_NEAR(s.Dump()["realTime"].get<double>() - real, 1.0, 1.0 / 60 + 1e-6);
}

TEST(Scenario, SeedDecidesTheRandomDraws) {
    // Each call plays a new scenario to its end, so no generator state passes from one draw to the
    // next.
    auto draw = [](const std::string& seed) {
        Scenario s(Options(ProbeConfig));
        // The first entry fills the seed's place even when it is only a comment, since a comment
        // line is answered too. The echo's answer is therefore at index 2 in both cases.
        auto a = Answers(s, {seed, "start", "echo ${Probe.draw}"});
        return a[2];
    };
    EXPECT_EQ(draw("seed 5"), draw("seed 5"));
    // Without a seed line the draws repeat as well: the default seed is fixed, not taken from the
    // clock.
    EXPECT_EQ(draw("# default"), draw("# default"));
    EXPECT_NE(draw("seed 5"), draw("seed 6"));
}

// With recording off, the request check fails with its own reason instead of claiming that no
// request was made. The dump keeps the same distinction: requests is null, not an empty list. The
// button itself still works.
TEST(Scenario, HostNoneRecordsNothing) {
    auto o = Options(ProbeConfig);
    o.recordHost = false;
    Scenario s(o);
    RunCases(s, {{"start", "ok"}, {"tap Go", "ok"}, {"expect request Clicked", "fail: the host is none: requests are not recorded"}});
    EXPECT_TRUE(s.Dump()["requests"].is_null());
}

TEST(Scenario, FileStoreCarriesOverBetweenRuns) {
    const auto dir = TempDir("store");
    auto o = Options(ProbeConfig);
    o.storePath = (dir / "store.txt").string();
    {
        // The first scenario must be gone before the second opens the same file. What it leaves
        // there is best from the store line and clicks from the game's own handling of the tap.
        Scenario s(o);
        RunCases(s, {{"store best 9", "ok"}, {"start", "ok"}, {"tap Go", "ok"}});
    }
    Scenario again(o);
    // The first check comes before start, so the file's values are there as soon as the scenario
    // is, and starting the app does not clear them.
    RunCases(again, {{"expect store clicks 1", "ok"}, {"start", "ok"}, {"expect store best 9", "ok"}, {"expect store clicks 1", "ok"}});
    std::filesystem::remove_all(dir);
}

TEST(Scenario, HooksSeeEveryFrameAndEveryShot) {
    auto o = Options(MainConfig);
    int frames = 0;
    std::vector<std::string> shots;
    // The hook gets each frame's app, time step and input and calls Step itself; here that call is
    // what moves the game on. It holds references to frames and shots, which are declared before
    // the scenario and so outlive it.
    o.frame = [&](eng::App& app, float dt, const eng::InputFrame& in) {
        ++frames;
        app.Step(dt, in);
    };
    o.shot = [&](eng::App& app, const std::string& name) { shots.push_back(name + "@" + std::to_string(app.SceneNumber())); };
    Scenario s(o);
    RunCases(s, {{"shot early", "fail: not started (start comes first)"}, {"start", "ok"}, {"frames 3", "ok"}, {"tap Title", "ok"}, {"shot one", "ok"}});
    // Start runs one frame, frames 3 runs three and a tap runs two, one for the press and one for
    // the release. Shots run none, and the shot before start fails without reaching its hook.
    EXPECT_EQ(frames, 1 + 3 + 2);
    EXPECT_EQ(shots, std::vector<std::string>{"one@0"});
}

TEST(Scenario, DumpHoldsTheWholeState) {
    eng::Statics::Add("Sim.answer", [] { return 42; });
    Scenario s(Options(ProbeConfig));
    Answers(s, {"store best 3", "start", "tap Go"});
    std::string line;
    bool printed = false;
    // The flag tells the caller that the answer is the requested output itself, here the state as
    // one line of JSON, and not a mere ok.
    ASSERT_TRUE(s.RunLine("dump", line, &printed));
    EXPECT_TRUE(printed);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto d = nlohmann::json::parse(line);
    EXPECT_EQ(d["scene"], 0);
    // Three frames have run: one for start and two for the tap.
    EXPECT_NEAR(d["time"].get<double>(), 3.0 / 60, 1e-6);
    EXPECT_EQ(d["store"], (nlohmann::json{{"best", 3}, {"clicks", 1}}));
    EXPECT_EQ(d["requests"], nlohmann::json::array({"Clicked"}));
    EXPECT_EQ(d["statics"]["Sim.answer"], 42);
    EXPECT_EQ(d["statics"]["Probe.total"], 1);
    EXPECT_NE(std::find(d["log"].begin(), d["log"].end(), "clicked Go"), d["log"].end());
    EXPECT_EQ(d["selected"], "Canvas/Go");
    // The objects are searched by path so that the test does not depend on their order in the
    // dump. The pointers stay valid because d is const and lives to the end of the test.
    const nlohmann::json* go = nullptr;
    const nlohmann::json* counter = nullptr;
    for (auto& o : d["objects"]) {
        if (o["path"] == "Canvas/Go") go = &o;
        if (o["path"] == "Canvas/Counter") counter = &o;
    }
    ASSERT_TRUE(go && counter);
    EXPECT_EQ((*go)["shown"], true);
    EXPECT_EQ((*go)["sprite"], "button");
    EXPECT_EQ((*go)["alpha"], 1.0);
    EXPECT_EQ((*go)["hits"], true);
    EXPECT_EQ((*go)["position"], nlohmann::json::array({540.0, 960.0}));
    // The count is asserted before index 2 is used, since reading past the end of a const JSON
    // array is undefined. The Probe's reference to another object, counter, is written as that
    // object's path.
    ASSERT_EQ((*go)["components"].size(), 3u);
    EXPECT_EQ((*go)["components"][2]["type"], "Probe");
    EXPECT_EQ((*go)["components"][2]["fields"]["clicks"], 1);
    EXPECT_EQ((*go)["components"][2]["fields"]["counter"], "Canvas/Counter");
    EXPECT_EQ((*counter)["text"], "1");
    EXPECT_EQ((*counter)["hits"], false);

    const auto dir = TempDir("dump");
    // This scenario is never started: a dump without an app still holds the store. Its folder is
    // what the relative file names below start from.
    Scenario there([&] {
        auto o = Options(ProbeConfig);
        o.folder = dir.string();
        return o;
    }());
    ASSERT_TRUE(there.RunLine("store clicks 1", line));
    ASSERT_TRUE(there.RunLine("dump state.json", line, &printed));
    EXPECT_EQ(line, "ok");
    // The flag was true from the first dump, so this shows that writing to a file resets it: the
    // state went to the file and the answer is only ok.
    EXPECT_FALSE(printed);
    EXPECT_EQ(ReadJson(dir / "state.json")["store"]["clicks"], 1);
    // A file that cannot be written fails the line, naming it.
    std::filesystem::create_directories(dir / "taken");
    // The name now belongs to a folder, which cannot be opened as a file for writing.
    EXPECT_FALSE(there.RunLine("dump taken", line));
    EXPECT_EQ(line, "fail: " + (dir / "taken").string() + ": cannot be written");
    std::filesystem::remove_all(dir);
}

// A failing line does not end the file: the last check still runs and counts.
TEST(Scenario, RunFileReportsEachFailureAndTheCounts) {
    const auto dir = TempDir("file");
    const auto file = (dir / "t.scn").string();
    std::ofstream(file) << "start\n"
                           "expect text Title \"Hello table\"\n"
                           "expect text Title \"Bye\"  # wrong on purpose\n"
                           "echo title is ${text Title}\n"
                           "tap Nowhere\n"
                           "expect scene 0\n";
    Scenario s(Options(MainConfig));
    std::ostringstream out;
    EXPECT_FALSE(s.RunFile(file, out));
    EXPECT_EQ(out.str(), file + ":3: expect text Title \"Bye\": expected \"Bye\", found \"Hello table\"\n"
                         "title is Hello table\n" +
                         file + ":5: tap Nowhere: no object at Nowhere\n"
                         "2 passed, 2 failed\n");

    // A file that cannot be opened makes the run return false and is named in the output, so it
    // cannot be taken for an empty scenario that passed.
    Scenario missing(Options(MainConfig));
    std::ostringstream out2;
    EXPECT_FALSE(missing.RunFile((dir / "absent.scn").string(), out2));
    EXPECT_NE(out2.str().find("absent.scn: cannot be read"), std::string::npos);
    std::filesystem::remove_all(dir);
}


TEST(Scenario, StreamAnswersEveryLineWithOneLine) {
    Scenario s(Options(ProbeConfig));
    std::istringstream in("start\n\n# note\ntap Go\nexpect text Counter \"1\"\nexpect text Counter \"7\"\necho n=${Probe.clicks}\ndump\n");
    std::ostringstream out;
    EXPECT_FALSE(s.RunStream(in, out));
    std::vector<std::string> lines;
    std::istringstream back(out.str());
    for (std::string l; std::getline(back, l);) lines.push_back(l);
    // Eight lines go in and exactly eight come out. Unlike RunFile, a stream also answers blank
    // lines, comments and successes, and adds no counts at the end, so a program driving it can
    // pair each answer with its line. The size is asserted first because the checks below index
    // into the list.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1], "ok");
    EXPECT_EQ(lines[2], "ok");
    EXPECT_EQ(lines[3], "ok");
    EXPECT_EQ(lines[4], "ok");
    EXPECT_EQ(lines[5], "fail: expected \"7\", found \"1\"");
    EXPECT_EQ(lines[6], "n=1");
    EXPECT_EQ(nlohmann::json::parse(lines[7])["scene"], 0);
}

// The help lists what the runner accepts: every name it shows is known and,
// given no arguments where it takes some, fails naming that same form.
TEST(Scenario, HelpListsEveryCommandAndCheck) {
    const std::string help = Scenario::Help();
    std::istringstream in(help);
    std::string section;
    std::vector<std::string> forms;
    for (std::string l; std::getline(in, l);) {
        // Both headings are cut to six letters, Comman and Checks, so that each stored entry has a
        // prefix of the same length.
        if (l.rfind("Commands", 0) == 0 || l.rfind("Checks", 0) == 0) section = l.substr(0, 6);
        if (l.rfind("  ", 0) != 0 || section.empty()) continue;
        // A form runs from the two-space indent to the next double space, where its description
        // begins. Single spaces belong to the form, so one like tap PATH|X Y stays whole. If no
        // double space follows, the rest of the line is taken.
        const std::string form = l.substr(2, l.find("  ", 2) - 2);
        forms.push_back(section + " " + form);
    }
    // Without this floor, a change in the help's layout that left nothing to collect would let the
    // loop below pass without testing anything.
    ASSERT_GT(forms.size(), 20u) << help;
    Scenario s(Options(MainConfig));
    RunCases(s, {{"start", "ok"}});
    for (auto& f : forms) {
        const bool check = f.rfind("Checks", 0) == 0;
        // Skips the six-letter section name and the space after it.
        const std::string form = f.substr(7);
        const std::string name = form.substr(0, form.find(' '));
        std::string answer;
        s.RunLine((check ? "expect " : "") + name, answer);
        EXPECT_EQ(answer.find("unknown"), std::string::npos) << form << ": " << answer;
        // Only usage failures can be compared with the help. A name that needs no arguments may
        // succeed or fail for another reason, as start does in a run that has already started; for
        // those it is enough that the name is known.
        if (answer.rfind("fail: usage: ", 0) == 0) {
            EXPECT_EQ(answer, "fail: usage: " + std::string(check ? "expect " : "") + form) << form;
        }
    }
}

// Text and keys that are not UTF-8 still get an answer: their bad bytes are
// written as \xNN, so every answer is valid JSON or plain text.
TEST(Scenario, AnswersEvenWhenTextOrKeysAreNotUtf8) {
    Scenario s(Options(MainConfig));
    std::string a;
    ASSERT_TRUE(s.RunLine("store bad\xffkey 5", a)) << a;
    ASSERT_TRUE(s.RunLine("start", a)) << a;
    // UTF-8 forbids three sequences here for different reasons: a lead byte with nothing to
    // continue it, an encoded surrogate and a value above U+10FFFF. The last three bytes form a
    // valid character, which must come through unescaped.
    const std::string bad = "caf\xc3 \xed\xa0\x80 \xf4\x90\x80\x80 ok \xe6\xb1\x89";
    // The text is set on the component directly, as game code would do it, so the bad bytes reach
    // the dump without passing through a scenario line first.
    eng::App::Current().FindByName("Title")->Get<eng::Text>()->text = bad;

    ASSERT_TRUE(s.RunLine("dump", a)) << a;
    const auto state = nlohmann::json::parse(a);
    EXPECT_EQ(state["store"]["bad\\xffkey"], 5);
    bool found = false;
    for (const auto& o : state["objects"])
        if (o["path"] == "Canvas/Title") {
            found = true;
            EXPECT_EQ(o["text"], "caf\\xc3 \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 ok \xe6\xb1\x89");
        }
    EXPECT_TRUE(found);

    EXPECT_FALSE(s.RunLine("expect text Title \"x\"", a));
    // The found text is quoted as JSON, so the escapes' backslashes are doubled.
    EXPECT_EQ(a, "fail: expected \"x\", found \"caf\\\\xc3 \\\\xed\\\\xa0\\\\x80 \\\\xf4\\\\x90\\\\x80\\\\x80 ok \xe6\xb1\x89\"");
    // Only reports are escaped. The check compares the raw bytes, so a line carrying the same bad
    // bytes matches.
    EXPECT_TRUE(s.RunLine("expect text Title \"" + bad + "\"", a)) << a;
    EXPECT_FALSE(s.RunLine("expect store bad\xffkey 6", a));
    EXPECT_FALSE(s.RunLine("expect storeempty", a));
    EXPECT_NE(a.find("{\"bad\\\\xffkey\":5}"), std::string::npos) << a;
}

// A text setting and a tap at a canvas point (the game's text speed, a tap that hurries a line).
TEST(Scenario, QuotedSettingsAreTextsAndATapMayLandOnAPoint) {
    Scenario s(Options(ProbeConfig));
    // A quoted setting is stored as text and a bare one must be a number, so the unquoted fast is
    // refused. The tapped point lies inside Go, which spans 390 to 690 across and 885 to 1035
    // down.
    RunCases(s, {
        {"setting speed \"fast\"", "ok"},
        {"setting count 3", "ok"},
        {"setting speed fast", "fail: usage: setting KEY VALUE"},
        {"start", "ok"},
        // Go is 300 x 150 at the canvas centre.
        {"tap 600 1000", "ok"},
        {"expect text Counter \"1\"", "ok"},
        {"tap 600 x", "fail: usage: tap PATH|X Y"},
    });
    EXPECT_EQ(s.app()->Settings().GetText("speed"), "fast");
    EXPECT_EQ(s.app()->Settings().GetInt("count"), 3);
}

// What a recorded session needs of the language: settings, presses at canvas
// points, any key, a new run on the same store, and the state's checksum.
TEST(Scenario, SettingsPointsAnyKeyRestartAndState) {
    // Declared outside the block so that the draw outlives the first scenario, which must end
    // before the fresh one starts.
    std::string draw;
    {
        Scenario s(Options(ProbeConfig));
        // The first seed is 2 to the power 64, one more than 64 bits can hold. It is refused, as
        // -1 is, instead of wrapping round to another seed; the largest value that fits is
        // accepted.
        RunCases(s, {
            {"restart", "fail: not started (start comes first)"},
            // A seed is any unsigned 64-bit number (the window draws them so).
            {"seed 18446744073709551616", "fail: usage: seed N"},
            {"seed -1", "fail: usage: seed N"},
            {"seed 18446744073709551615", "ok"},
            {"setting soundOff 1", "ok"},
            {"setting soundOff x", "fail: usage: setting KEY VALUE"},
            {"start", "ok"},
            {"setting soundOff 0", "fail: setting must come before start"},
            // Go is 300 x 150 at the canvas centre.
            {"down 600 1000", "ok"},
            {"up 600 1000", "ok"},
            {"expect text Counter \"1\"", "ok"},
            {"down 100 x", "fail: usage: down PATH|X Y"},
            {"down 600 1000 3", "fail: usage: down PATH|X Y"},
            {"key Other", "ok"},
            {"key F1", "fail: unknown key \"F1\" (Escape, Space, Return, A to Z, Other)"},
            {"expect state 0123", "fail: expected state 0123, found state ", true},
        });
        // Checks run no frames, so the state cannot change between this dump and the line that
        // expects its checksum. A single idle frame afterwards is enough to give another checksum.
        const std::string state = Scenario::StateChecksum(s.Dump());
        RunCases(s, {{"expect state " + state, "ok"}, {"frames 1", "ok"}});
        EXPECT_NE(Scenario::StateChecksum(s.Dump()), state);

        // A new run: scene 0 from its first frame, on the store and settings the last one left.
        RunCases(s, {
            {"restart 5", "ok"},
            {"expect text Counter \"0\"", "ok"},
            {"expect store clicks 1", "ok"},
            {"restart 5 6", "fail: usage: restart [SEED]"},
        });
        // Like start, restart runs the new run's first frame itself, and the count begins again
        // instead of going on from the old run.
        EXPECT_EQ(s.Dump()["frame"], 1);
        EXPECT_EQ(s.app()->Settings().GetInt("soundOff"), 1);
        draw = Answers(s, {"echo ${Probe.draw}"})[0];
    }
    // The restart's seed is the new run's.
    Scenario fresh(Options(ProbeConfig));
    // Equal draws show that restart seeds the generator anew: neither the earlier run's draws nor
    // the store it left behind shift the result.
    EXPECT_EQ(Answers(fresh, {"seed 5", "start", "echo ${Probe.draw}"})[2], draw);
}
