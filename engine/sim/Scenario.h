#pragma once
// The scenario runner: the scenario language's interpreter, one command a
// line, each Scenario one app run driven headless frame by frame
// (`tomato-sim`, `tomato-table --script`, the bots, the fuzz target).
//
// It depends on the engine only: the App and its Headless stepper, the
// host's recording stand-in, the recording speakers, the stores and the log.
// The game comes in through ScenarioOptions::makeConfig; nothing here names it.
//
// Its files: Scenario.cpp runs lines, files and includes, and holds paths
// and ${...} replacement; ScenarioCommands.cpp holds the command and check
// tables with their members; ScenarioDump.cpp the dump and the checksum;
// Words.h reads a line's words and numbers; AnswerText.h writes answers.
//
// A new command or check supplies one row of Commands() or Checks() (its
// name, usage, help and, for a check, what it needs before it runs) and one
// short member of Scenario::Line that runs it, both in ScenarioCommands.cpp;
// `help` lists it from the row, and docs/DESIGN.md ("The scenario runner")
// says what it does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/platform/headless/Headless.h"
#include "engine/sim/Words.h"

namespace eng {
class Drawable;
class KeyValueStore;
class RecordingHost;
class RecordingSpeakers;
class Speakers;
}  // namespace eng

namespace eng::sim {

// How a scenario run is set up. Only makeConfig is required.
struct ScenarioOptions {
    // Folder with scenes/ (and whatever the config reads).
    std::string assetsDir;
    // Builds the app run's config for `assetsDir` (the game passes game::MakeConfig).
    std::function<AppConfig(const std::string& assetsDir)> makeConfig;
    // Empty: a fresh memory store; else a FileStore at this path.
    std::string storePath;
    // Record host requests (expect request reads them); false: requests do nothing.
    bool recordHost = true;
    // Sounds are always recorded (expect sound, dump); a window's speakers hear them too.
    std::shared_ptr<Speakers> speakers;
    // Builds the recording host when requests are recorded (empty: a plain
    // RecordingHost). A host that passes requests on elsewhere fills
    // `requests` with what arrived there, and `expect request` reads that.
    std::function<std::shared_ptr<RecordingHost>()> makeHost;
    // One frame of the run; empty: app.Step(dt, input) with fixed 1/60 s frames.
    Headless::StepFn frame;
    // `shot NAME` (NAME is a plain file name, no folders); empty: the command
    // is skipped (headless runs draw nothing).
    std::function<void(App& app, const std::string& name)> shot;
    // The folder a line that is not read from a file (RunLine, RunStream)
    // names its `include` and `dump` files in, and may not leave; empty: the
    // working directory. A file's lines use the file's folder.
    std::string folder;
};

// The scenario language, one command a line: a new app run per Scenario.
// Before `start` only seed, store, echo, dump and expect store/log lines make
// sense; `start` builds the App, loads scene 0 and runs its first frame.
//
// One thread: a Scenario, its App and every call below belong to the thread
// that made it (the engine's globals, the log and the pointer router, are that
// thread's too). The Scenario owns its App, its store and its recording host
// and speakers; the options' hooks (makeConfig, makeHost, frame, shot) are
// called on that thread, inside the line that needs them.
class Scenario {
public:
    explicit Scenario(ScenarioOptions options);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Run one line; false when it failed. `answer` is "ok", "fail: ..." or
    // what echo/dump print (then `printed` is set); always a single line.
    //
    // The line runs to its end before this returns: frames, includes and
    // `until` polls all happen inside the call, which may run the options'
    // hooks many times. A hook (a frame, a shot) must not call back into the
    // Scenario. A std::exception from the game fails the line, not the run;
    // one thrown while `start` builds the App leaves the run unstarted.
    bool RunLine(const std::string& line, std::string& answer, bool* printed = nullptr);
    // Run every line of `path`: failures as "FILE:LINE: ...", echo/dump
    // output, then "N passed, N failed" on `out`. True when nothing failed.
    bool RunFile(const std::string& path, std::ostream& out);
    // Answer each line of `in` at once with one line on `out` (flushed).
    // True when nothing failed.
    bool RunStream(std::istream& in, std::ostream& out);

    // Checks that held, and lines that failed, so far.
    int Passed() const { return passed_; }
    int Failed() const { return failed_; }
    // The whole state as JSON (see docs/DESIGN.md, "The scenario runner").
    nlohmann::json Dump() const;
    // The dump of any run: `app` (null before it starts; then `store` is the
    // store to be), the requests `host` recorded (null: not recorded, and
    // `requestsChecked` of them checked) and what `speakers` heard.
    static nlohmann::json DumpOf(const App* app, const KeyValueStore* store, const RecordingHost* host,
                                 size_t requestsChecked, const RecordingSpeakers& speakers);
    // A checksum of what a run's dump says of its game (not its log, nor how
    // many requests a scenario checked): two runs that played the same have
    // the same one (`expect state`, written by a recorded session).
    static std::string StateChecksum(const nlohmann::json& dump);
    // The running app, or nullptr before `start`. The Scenario owns it: the
    // pointer holds until the next `restart` or the Scenario's end.
    App* app() const { return app_.get(); }

    // The object a scenario PATH names, or nullptr: the first name anywhere
    // (hierarchy order, active or not), `#N` a child by index, `sprite:NAME`
    // the first active image in draw order showing NAME. `app` owns it: keep
    // it no longer than the frame, since a destroyed object goes at its end.
    static Object* Resolve(const App& app, const std::string& path);
    // Replace ${TYPE.FIELD}, ${sprite PATH}, ${text PATH}, ${shown PATH};
    // false (with `error`) when one of them names nothing.
    static bool Substitute(const App* app, const std::string& line, std::string& out, std::string& error);
    // Every command and check with its form and what it does (`tomato-sim help`).
    static std::string Help();

private:
    // A command or a check as its table lists it, and a line as its member sees it.
    struct Entry;
    struct Line;
    // The tables: one row and one member of Line each (ScenarioCommands.cpp).
    static const std::vector<Entry>& Commands();
    static const std::vector<Entry>& Checks();
    // Run a command line; `check` tells whether it counts as a check.
    bool Execute(const std::string& line, const std::vector<Word>& words, std::string& answer, bool& printed, bool& check);
    // The check named by words[1] (words[0] is expect or until).
    bool Evaluate(const std::string& line, const std::vector<Word>& words, std::string& error);
    // Build the App on the run's store, settings, host and speakers, load
    // scene 0 and run its first frame (start, restart); false (with `error`)
    // without a makeConfig. The App is gone again if that throws.
    bool BeginRun(std::string& error);
    // Run the lines of the file `written` names (include): false (with
    // `answer`) when it cannot be read or a line of it failed.
    bool IncludeFile(const std::string& written, std::string& answer);
    // TYPE.FIELD: the field of the first TYPE component among the loaded
    // objects, else the static of that name (${...}, expect field).
    static bool ReadField(const App* app, const std::string& name, nlohmann::json& out, std::string& error);
    // The first live graphic on `o`: its image, else its text (dump, expect alpha).
    static Drawable* DrawableOf(Object& o);
    // The run's store: the app's once started, else the one it will start on.
    std::shared_ptr<KeyValueStore> Store();
    // The folder the scenario's files stay in: the first file's, else options_.folder.
    std::filesystem::path Folder() const;
    // `written`, a path in a scenario line, as a file relative to the file
    // being run: false (with `error`) when it is absolute or leads outside Folder().
    bool PathInside(const std::string& written, std::filesystem::path& out, std::string& error) const;

    ScenarioOptions options_;
    uint64_t seed_ = 20261223;
    bool touchScreen_ = false;  // `touchscreen yes|no`, the device the run plays on
    std::shared_ptr<KeyValueStore> store_;
    std::shared_ptr<KeyValueStore> settings_;  // `setting` lines; empty: the config's own
    std::shared_ptr<RecordingHost> host_;
    std::shared_ptr<RecordingSpeakers> speakers_;
    size_t soundsSeen_ = 0;  // sounds before this one were passed by `expect sound`
    std::unique_ptr<App> app_;
    std::unique_ptr<Headless> headless_;
    size_t requestsSeen_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    // The files being run, innermost last (include reads paths relative to it).
    std::vector<std::string> files_;
    static constexpr size_t kMaxIncludes = 8;
    static constexpr uintmax_t kMaxIncludeBytes = 1 << 20;
    // A run's includes in all: a file that includes itself a few times over
    // would otherwise read (and report) without end within the depth.
    static constexpr size_t kMaxIncludedFiles = 10000;
    static constexpr size_t kMaxIncludedLines = 100000;
    // An include line's report of its failing lines stops near this length.
    static constexpr size_t kMaxFailureText = 2000;
    size_t includedFiles_ = 0, includedLines_ = 0;
    bool includesSpent_ = false;  // past one of the bounds: every include fails at once
    // RunFile's output, where included echo and dump lines print.
    std::ostream* out_ = nullptr;
    // The failing line's failures were counted by the lines it ran (include).
    bool failuresCounted_ = false;
};

}  // namespace eng::sim
