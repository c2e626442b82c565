// The scenario language's commands and checks: their tables, and one member
// of Scenario::Line for each row. A new command or check goes here and only here.
#include "engine/sim/Scenario.h"
#include "engine/assets/TextCatalogue.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/sim/AnswerText.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"

namespace eng::sim {
namespace {

using Json = nlohmann::json;

// JSON values equal, numbers within a small tolerance (fields are floats).
bool Near(const Json& a, const Json& b) {
    // Integers and floats both count as numbers and are compared as doubles, so 3 matches 3.0. The
    // tolerance grows with b, which ExpectField passes as the wanted value: for a wanted 1000 a
    // difference of up to 0.1 passes, and for 1 or less the margin stays at 0.0001.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
    }
    // Arrays must match in length and order. Elements go through Near again, so the tolerance
    // reaches numbers nested at any depth.
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    // With equal sizes, finding each key of a in b is enough to know that b has no extra key.
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !Near(v, b[k])) return false;
        return true;
    }
    return a == b;
}

// A file name without folders, as a shot is named.
bool PlainName(const std::string& s) {
    // The two dot names hold no separator, so the loop below would let them through although they
    // name folders.
    if (s.empty() || s == "." || s == "..") return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where char is
    // signed and being refused as control characters.
    for (char c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& table, const std::string& name) {
    // The match is exact, case included, and the first row wins, so a name must appear once per
    // table. The pointer returned leads into the table, which has to outlive it; Commands() and
    // Checks() keep theirs in statics.
    for (auto& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

// What a command or a check needs before its member runs.
enum class Need {
    Nothing,  // runs before start as well
    App,      // the app run has started
    Object,   // ... and the PATH after the check's name names an object
};

// One row of the command or check table.
struct Scenario::Entry {
    const char* name;
    const char* usage;  // as `help` shows it and a usage failure names it
    const char* help;   // what it does, in a few words
    // Called through the row by Execute and Evaluate. True means the command worked or the check
    // holds; false means that answer has the reason.
    bool (Line::*run)();
    Need need = Need::Nothing;  // checks only: commands see to it themselves
    // Execute hands this to its caller before the member runs, so it is set for a failing line too
    // and has to be read together with the result.
    bool counts = false;        // a line that holds counts as one passed
};

// One line as its command or check sees it. Each command and each check is
// one member, named in Commands() or Checks().
struct Scenario::Line {
    Scenario& run;
    // Word::end is an offset into this text. It stays the whole line even when words is a copied
    // part of it, as under `if`, so that Echo and ExpectField can cut from it.
    const std::string& text;         // after replacement
    const std::vector<Word>& words;  // the whole line (a check's: up to "within")
    // 0 for a command. It is 1 for a check, because word 0 is then the `expect`, `until` or `if`
    // in front of it.
    size_t from;                     // the word naming the command or check
    const Entry& entry;
    // Refers to the caller's string. Execute fills in "ok" beforehand, so a command with nothing
    // to say leaves it alone.
    std::string& answer;  // "ok", what it prints, or why it failed
    bool& printed;
    // Evaluate sets this before the member runs and stops when the path names nothing, so members
    // of Need::Object rows use it without a null test.
    Object* target = nullptr;  // a check's object (Need::Object)

    // Words from the name on, and the k-th of them (the name is 0).
    size_t Count() const { return words.size() - from; }
    // There is no bounds check here, so members test Count() before they read an argument.
    const std::string& Arg(size_t k) const { return words[from + k].text; }

    // If() recognises an unreadable check by the "usage: " at the start of this text, so the two
    // must change together. A check is shown with "expect " in front, whichever command led to it.
    bool Usage() {
        answer = std::string("usage: ") + (from > 0 ? "expect " : "") + entry.usage;
        return false;
    }
    // The result is false in every case, so a member can write `return Fail(...)` as its last
    // step.
    bool Fail(const std::string& why) {
        answer = why;
        return false;
    }
    // Checks use it as `holds || Expected(...)`: the message is built when the comparison fails,
    // and its false becomes the check's result.
    bool Expected(const std::string& expected, const std::string& found) {
        return Fail("expected " + expected + ", found " + found);
    }
    bool NeedApp() { return run.app_ ? true : Fail("not started (start comes first)"); }
    // The object at Arg(k), or a failure naming the path.
    Object* ObjectAt(size_t k) {
        // Dereferences app_, so NeedApp() must have passed first, either in the member or in
        // Evaluate.
        Object* o = Resolve(*run.app_, Arg(k));
        if (!o) Fail("no object at " + Arg(k));
        return o;
    }
    // One argument, a number of seconds (0 or more).
    bool Seconds(float& s) { return Count() == 2 && ParseFloat(Arg(1), s) && s >= 0; }

    // ---- commands

    bool Seed() {
        uint64_t v = 0;
        // ParseSeed takes the full unsigned 64-bit range, which ParseInt could not hold.
        if (Count() != 2 || !ParseSeed(Arg(1), v)) return Usage();
        if (run.app_) return Fail("seed must come before start");
        run.seed_ = v;
        return true;
    }
    bool TouchScreen() {
        if (Count() != 2 || (Arg(1) != "yes" && Arg(1) != "no")) return Usage();
        if (run.app_) return Fail("touchscreen must come before start");
        run.touchScreen_ = Arg(1) == "yes";
        return true;
    }
    bool SetStore() {
        long long v = 0;
        // The store keeps 32-bit integers. The range is tested on the wide value, so 2147483648 is
        // a usage failure instead of wrapping to a negative number.
        if (Count() != 3 || !ParseInt(Arg(2), v) || v < INT32_MIN || v > INT32_MAX) return Usage();
        run.Store()->SetInt(Arg(1), int32_t(v));
        return true;
    }
    // A number is kept as one, a quoted word as a text (a setting the game names in words).
    bool SetSetting() {
        long long v = 0;
        if (Count() != 3) return Usage();
        // Quoting decides the type: `setting K 5` stores the integer 5, `setting K "5"` the text
        // 5. An unquoted word that is not a number is a usage failure, not a text.
        const bool text = words[from + 2].quoted;
        if (!text && (!ParseInt(Arg(2), v) || v < INT32_MIN || v > INT32_MAX)) return Usage();
        if (run.app_) return Fail("setting must come before start");
        // The settings store is made by the first `setting` line, and later lines add to the same
        // one.
        if (!run.settings_) run.settings_ = std::make_shared<MemoryStore>();
        if (text) run.settings_->SetText(Arg(1), Arg(2));
        else run.settings_->SetInt(Arg(1), int32_t(v));
        return true;
    }
    bool Start() {
        if (Count() != 1) return Usage();
        if (run.app_) return Fail("already started");
        // BeginRun writes its reason into answer when it fails, so the result is passed on
        // unchanged.
        return run.BeginRun(answer);
    }
    bool Restart() {
        uint64_t v = 0;
        // A bad seed is refused before anything is torn down, so the current run survives a
        // mistyped line.
        if (Count() > 2 || (Count() == 2 && !ParseSeed(Arg(1), v))) return Usage();
        if (!NeedApp()) return false;
        // Without SEED the new run begins with the seed the last one had.
        if (Count() == 2) run.seed_ = v;
        // The run ends as a closed game's does, its store written; the next
        // one begins on that store, as reopening the game would.
        run.store_ = run.app_->Config().store;
        // The store had to be fetched above, while app_ still existed to give its Config. Both
        // pointers are empty before BeginRun builds the next run.
        run.headless_.reset();
        run.app_.reset();
        return run.BeginRun(answer);
    }
    bool Frames() {
        long long v = 0;
        if (Count() != 2 || !ParseInt(Arg(1), v) || v < 0) return Usage();
        if (!NeedApp()) return false;
        run.headless_->Frames(int(v));
        return true;
    }
    bool Wait() {
        float s = 0;
        if (!Seconds(s)) return Usage();
        if (!NeedApp()) return false;
        run.headless_->WaitSeconds(s);
        return true;
    }
    bool WaitReal() {
        float s = 0;
        if (!Seconds(s)) return Usage();
        if (!NeedApp()) return false;
        run.headless_->WaitReal(s);
        return true;
    }
    // The pointer does `act` at the centre of the object at Arg(1).
    bool AtPath(void (Headless::*act)(Vec2)) {
        // Also reached from AtPathOrPoint with any count but three, so this is where `tap` without
        // arguments, or with too many, gets its usage failure.
        if (Count() != 2) return Usage();
        if (!NeedApp()) return false;
        // The path is resolved when the line runs, so the pointer goes to where the object is now,
        // not to a place remembered from an earlier frame.
        Object* o = ObjectAt(1);
        if (!o) return false;
        (run.headless_.get()->*act)(o->rect.WorldPosition());
        return true;
    }
    // The pointer does `act` at the object PATH (one word) or canvas point X Y.
    bool AtPathOrPoint(void (Headless::*act)(Vec2)) {
        // The number of words picks the form: `tap 100 200` is a point, `tap Panel/Ok` a path.
        // With three words both arguments must be numbers.
        if (Count() != 3) return AtPath(act);
        float x = 0, y = 0;
        if (!ParseFloat(Arg(1), x) || !ParseFloat(Arg(2), y)) return Usage();
        if (!NeedApp()) return false;
        (run.headless_.get()->*act)({x, y});
        return true;
    }
    bool Tap() { return AtPathOrPoint(&Headless::TapAt); }
    bool Down() { return AtPathOrPoint(&Headless::DownAt); }
    bool Up() { return AtPathOrPoint(&Headless::UpAt); }
    bool Hover() { return AtPath(&Headless::Point); }
    bool Point() {
        float x = 0, y = 0;
        if (Count() != 3 || !ParseFloat(Arg(1), x) || !ParseFloat(Arg(2), y)) return Usage();
        if (!NeedApp()) return false;
        run.headless_->Point({x, y});
        return true;
    }
    bool PressKey() {
        Key k{};
        if (Count() != 2) return Usage();
        // The name is looked at before the app, so a misspelt key is reported even when the run
        // has not started.
        if (!ParseKey(Arg(1), k)) return Fail("unknown key " + Quote(Arg(1)) + " (Escape, Space, Return, A to Z, Other)");
        if (!NeedApp()) return false;
        run.headless_->PressKey(k);
        return true;
    }
    bool SendHost() {
        if (Count() != 3 && Count() != 4) return Usage();
        if (!NeedApp()) return false;
        // The message's argument may be left out; an empty text is then sent in its place.
        HostMessages::Send(Arg(1), Arg(2), Count() == 4 ? Arg(3) : "");
        return true;
    }
    bool Shot() {
        if (Count() != 2) return Usage();
        // Tested before the callback is looked at, so a scenario with a bad shot name fails in a
        // run without pictures too.
        if (!PlainName(Arg(1))) return Fail(Quote(Arg(1)) + ": a shot is named by a plain file name, without folders");
        if (!NeedApp()) return false;
        // Without a shot callback the line still succeeds, so the same scenario runs with or
        // without a window.
        if (run.options_.shot) run.options_.shot(*run.app_, Arg(1));
        return true;
    }
    // if CHECK then COMMAND...: the command runs only when the check holds.
    bool If() {
        // 0 stands for "not found". That cannot be mistaken for a position, since the search
        // begins at word 2 and leaves at least one word for the check.
        size_t then = 0;
        // The bound asks for a word after `then`, so the command below is not empty. In `if shown
        // Panel then tap Panel/Ok` the `then` is word 3: the check gets words 0 to 2, the command
        // words 4 and 5. The first unquoted `then` splits, which lets the command be another `if`.
        for (size_t k = from + 2; k + 1 < words.size() && !then; ++k)
            if (words[k].text == "then" && !words[k].quoted) then = k;
        if (!then) return Usage();
        // The leading `if` is kept because Evaluate expects the check's name at word 1.
        const std::vector<Word> check(words.begin() + long(from), words.begin() + long(then));
        std::string why;
        if (!run.Evaluate(text, check, why)) {
            // A check that cannot be read is the line's fault, not a condition that failed.
            if (why.rfind("usage: ", 0) == 0 || why.rfind("unknown check ", 0) == 0) return Fail(why);
            // The command is skipped and the line succeeds with the answer "ok". Other reasons,
            // such as "no object at ...", land here as well, so `if shown X` skips its command
            // when X does not exist.
            return true;
        }
        // The copy starts at the command's name, so Execute finds it at word 0 as on a line of its
        // own.
        const std::vector<Word> command(words.begin() + long(then) + 1, words.end());
        bool counts = false;
        if (!run.Execute(text, command, answer, printed, counts)) return false;
        // The row of `if` does not count, so a counting command inside it, such as `expect`, is
        // added here once it has held. A skipped or uncounted command adds nothing.
        if (counts) ++run.passed_;
        return true;
    }
    // include FILE: the lines of FILE, run here; they count as their own lines.
    bool Include() {
        if (Count() != 2) return Usage();
        return run.IncludeFile(Arg(1), answer);
    }
    bool Echo() {
        // Cuts the line itself rather than joining words, so quotes and inner spacing are printed
        // as written. Since end is an offset into the whole line, `if quit then echo bye` prints
        // just "bye".
        answer = Trim(text.substr(words[from].end));
        printed = true;
        return true;
    }
    bool DumpState() {
        if (Count() > 2) return Usage();
        // Needs no NeedApp(): DumpOf also describes a run that has not started.
        const Json state = run.Dump();
        if (Count() == 2) {
            std::filesystem::path file;
            // PathInside either fills in file or puts the reason for refusing into answer.
            if (!run.PathInside(Arg(1), file, answer)) return false;
            std::ofstream out(file);
            out << Dumped(state, 2) << "\n";
            // What is left in the buffer is written, or not, on closing.
            out.close();
            return out ? true : Fail(file.string() + ": cannot be written");
        }
        answer = Dumped(state);
        printed = true;
        return true;
    }
    bool Expect() {
        if (Count() < 2) return Usage();
        // Evaluate writes its reason straight into answer, and a check that holds leaves the "ok"
        // from Execute in place.
        return run.Evaluate(text, words, answer);
    }
    bool Until() {
        const size_t n = words.size();
        if (Count() < 2) return Usage();
        size_t end = n;
        float limit = 60;
        // The limit is recognised by its place, an unquoted `within` as the last word but one.
        // Four words are the least that leave a check: `until quit within 5` gives end = 2. A
        // quoted "within" remains an argument of the check.
        if (n >= 4 && words[n - 2].text == "within" && !words[n - 2].quoted) {
            if (!ParseFloat(words[n - 1].text, limit) || limit < 0) return Usage();
            end = n - 2;
        }
        // Stated here because frames have to be run, even for checks such as `store` that could be
        // read before start.
        if (!NeedApp()) return false;
        // Without the last two words, the check's argument count is right and a field's JSON value
        // ends before `within`.
        const std::vector<Word> check(words.begin(), words.begin() + long(end));
        // Each try overwrites this, so the failure tells what the last try found.
        std::string last;
        // A check is tried again and again, so one that moves a cursor, like ExpectRequest or
        // ExpectSound, must leave it in place while it fails.
        if (run.headless_->RunUntil([&] { return run.Evaluate(text, check, last); }, limit)) return true;
        char secs[32];
        std::snprintf(secs, sizeof secs, "%g", double(limit));
        return Fail("not within " + std::string(secs) + " s: " + last);
    }

    // ---- checks (Arg(0) is the check's name)

    bool ExpectStore() {
        long long v = 0;
        if (Count() != 3 || !ParseInt(Arg(2), v)) return Usage();
        // The 0 is the default for an absent key, so `store K 0` holds whether K is 0 or missing;
        // `storeempty` tells an empty store apart. The comparison is done in the wider type, and a
        // VALUE beyond 32 bits simply does not match.
        const int32_t got = run.Store()->GetInt(Arg(1), 0);
        return got == v || Expected(Arg(1) + " = " + Arg(2), std::to_string(got));
    }
    bool ExpectStoreEmpty() {
        if (Count() != 1) return Usage();
        auto all = run.Store()->All();
        return all.empty() || Expected("an empty store", Dumped(Json(all)));
    }
    bool ExpectLog() {
        if (Count() != 2) return Usage();
        // Looks through the log without a cursor, so the same line can satisfy several checks,
        // unlike requests and sounds.
        if (Log::Has(Arg(1))) return true;
        const auto& lines = Log::Lines();
        return Expected("a log line " + Quote(Arg(1)), lines.empty() ? "an empty log"
                                                                      : std::to_string(lines.size()) + " lines, the last " +
                                                                            Quote(lines.back()));
    }
    // The host's requests, or a failure when they are not recorded.
    const std::vector<std::string>* Requests() {
        // Without a recording host both request checks fail, `norequest` too, because nothing is
        // known about what was asked.
        if (run.host_) return &run.host_->requests;
        Fail("the host is none: requests are not recorded");
        return nullptr;
    }
    bool ExpectRequest() {
        const auto* reqs = Requests();
        if (!reqs) return false;
        if (Count() != 2) return Usage();
        // requestsSeen_ is the index of the next request to check. Requests are taken strictly in
        // turn: after A and B, `request B` fails until A has been checked.
        if (run.requestsSeen_ >= reqs->size()) return Expected("request " + Arg(1), "no further request");
        if ((*reqs)[run.requestsSeen_] != Arg(1)) return Expected("request " + Arg(1), Quote((*reqs)[run.requestsSeen_]));
        // Moves on after a match alone, so a failed check can be repeated on the same request.
        ++run.requestsSeen_;
        return true;
    }
    bool ExpectSound() {
        if (Count() != 2) return Usage();
        const auto& played = run.speakers_->played;
        // Sounds in between are passed over, unlike requests. With click, coin, win played and
        // none checked, `sound coin` moves soundsSeen_ to 2; `sound win` then holds, while `sound
        // click` no longer does.
        for (size_t i = run.soundsSeen_; i < played.size(); ++i)
            if (played[i].name == Arg(1)) {
                run.soundsSeen_ = i + 1;
                return true;
            }
        // Names at most 12 sounds from the cursor on, which keeps the message short in a noisy
        // run.
        std::string since;
        for (size_t i = run.soundsSeen_; i < played.size() && i < run.soundsSeen_ + 12; ++i)
            since += (since.empty() ? "" : " ") + played[i].name;
        return Expected("sound " + Arg(1), since.empty() ? "no sound since the last one checked" : since);
    }
    bool ExpectNoRequest() {
        const auto* reqs = Requests();
        if (!reqs) return false;
        if (Count() != 1) return Usage();
        return run.requestsSeen_ >= reqs->size() || Expected("no further request", Quote((*reqs)[run.requestsSeen_]));
    }
    bool ExpectField() {
        if (Count() < 3) return Usage();
        // The value runs to the end of the check (an `until` line may go on with "within S").
        const size_t start = words[from + 1].end;
        const std::string value = text.substr(start, words.back().end - start);
        Json want;
        try {
            want = Json::parse(value);
        } catch (const std::exception&) {
            return Fail("not a JSON value: " + Trim(value));
        }
        Json got;
        // app_ may be empty here, since this row needs no app. ReadField leaves its reason in
        // answer when it finds no such field.
        if (!ReadField(run.app_.get(), Arg(1), got, answer)) return false;
        // The wanted value goes second because Near scales its tolerance by that one.
        return Near(got, want) || Expected(Arg(1) + " = " + Dumped(want), Dumped(got));
    }
    bool ExpectState() {
        if (Count() != 2) return Usage();
        // Compared as text, so CHECKSUM must be written as StateChecksum prints it: 16 lowercase
        // hex digits with leading zeros.
        const std::string got = StateChecksum(run.Dump());
        return got == Arg(1) || Expected("state " + Arg(1), "state " + got);
    }
    bool ExpectScene() {
        long long v = 0;
        if (Count() != 2 || !ParseInt(Arg(1), v)) return Usage();
        const int scene = run.app_->SceneNumber();
        return scene == v || Expected("scene " + Arg(1), "scene " + std::to_string(scene));
    }
    bool ExpectQuit() {
        if (Count() != 1) return Usage();
        return run.app_->QuitRequested() || Expected("a quit request", "none");
    }
    // Whether the object at Arg(1) exists is `want`.
    bool Existence(bool want) {
        if (Count() != 2) return Usage();
        // Resolves the path itself instead of asking for Need::Object, because an object that is
        // not there is a valid finding here and the very thing `missing` waits for.
        Object* o = Resolve(*run.app_, Arg(1));
        if ((o != nullptr) == want) return true;
        return Expected(Arg(1) + (want ? " to exist" : " to be missing"), o ? o->Path() : "nothing");
    }
    bool ExpectExists() { return Existence(true); }
    bool ExpectMissing() { return Existence(false); }
    // Whether the target is active in the tree is `want`.
    bool Activity(bool want) {
        if (Count() != 2) return Usage();
        const bool active = target->IsShown();
        // Arg(0) is the check's own name, so the message reads "expected Panel shown, found
        // hidden" for either check. A path that names nothing has already failed in Evaluate, so
        // `hidden` does not hold for a missing object.
        return active == want || Expected(Arg(1) + " " + Arg(0), active ? "shown" : "hidden");
    }
    bool ExpectShown() { return Activity(true); }
    bool ExpectHidden() { return Activity(false); }
    bool ExpectText() {
        if (Count() != 3) return Usage();
        Text* t = target->FindBelow<Text>(true);
        if (!t) return Expected("a text at or below " + Arg(1), "none");
        // @KEY (unquoted): the catalogue's text for KEY in the language shown,
        // so one scenario reads the same in every language.
        if (!words[from + 2].quoted && Arg(2).size() > 1 && Arg(2)[0] == '@') {
            // Quoting turns the lookup off: "@KEY" in quotes is compared letter by letter, and so
            // is a lone @. A missing key fails by name instead of being compared with some
            // substitute text.
            const std::string key = Arg(2).substr(1);
            if (!TextCatalogue::Has(key)) return Fail("no text " + key + " in the catalogue");
            const std::string wanted = TextCatalogue::Say(key);
            return t->text == wanted || Expected(Quote(wanted) + " (" + Arg(2) + ")", Quote(t->text));
        }
        return t->text == Arg(2) || Expected(Quote(Arg(2)), Quote(t->text));
    }
    bool ExpectSprite() {
        if (Count() != 3) return Usage();
        auto* img = target->Get<Image>();
        if (!img) return Expected("an image on " + Arg(1), "none");
        return img->sprite == Arg(2) ||
               Expected("sprite " + Arg(2), img->sprite.empty() ? "no sprite" : "sprite " + img->sprite);
    }
    bool ExpectAlpha() {
        float a = 0;
        if (Count() != 3 || !ParseFloat(Arg(2), a)) return Usage();
        // Uses the same choice as the dump's "alpha", so a value read there can be checked here.
        Drawable* g = DrawableOf(*target);
        if (!g) return Expected("an image on " + Arg(1), "none");
        // The margin is absolute, unlike the relative one for fields: a wanted 0.5 accepts about
        // 0.499 to 0.501.
        return std::fabs(g->color.a - a) <= 0.001f || Expected("alpha " + Arg(2), "alpha " + Dumped(Json(g->color.a)));
    }
};

const std::vector<Scenario::Entry>& Scenario::Commands() {
    // Built at the first call and kept for the rest of the program, so Entry pointers stay valid.
    // Help prints the rows in this order. Most rows stop at the member and take the defaults;
    // `expect` and `until` spell out Need::Nothing just to reach the counts flag behind it.
    static const std::vector<Entry> table = {
        {"seed", "seed N", "the run's random seed (before start)", &Line::Seed},
        {"touchscreen", "touchscreen yes|no",
         "whether the device the run plays on has a touch screen (before start; a restart keeps it)",
         &Line::TouchScreen},
        {"store", "store KEY VALUE", "set an integer in the run's store (before start as well)", &Line::SetStore},
        {"start", "start", "build the app run, load scene 0 and run its first frame", &Line::Start},
        {"restart", "restart [SEED]",
         "end the run and begin a new one on its store (with SEED), as closing and reopening the game would",
         &Line::Restart},
        {"frames", "frames N", "run N frames", &Line::Frames},
        {"wait", "wait SECONDS", "run frames until SECONDS of game time have passed", &Line::Wait},
        {"waitreal", "waitreal SECONDS", "run frames for SECONDS of real frame time (game time may stand still)",
         &Line::WaitReal},
        {"tap", "tap PATH|X Y", "press and release at the centre of PATH, or at canvas point X, Y (two frames)",
         &Line::Tap},
        {"setting", "setting KEY VALUE",
         "set an integer, or a quoted text, in the run's settings store (before start)",
         &Line::SetSetting},
        {"down", "down PATH|X Y", "press at the centre of PATH, or at canvas point X, Y (one frame)", &Line::Down},
        {"up", "up PATH|X Y", "release at the centre of PATH, or at canvas point X, Y (one frame)", &Line::Up},
        {"hover", "hover PATH", "move the pointer to the centre of PATH (one frame)", &Line::Hover},
        {"point", "point X Y", "move the pointer to canvas point X, Y (one frame)", &Line::Point},
        {"key", "key NAME", "NAME goes down in the next frame: Escape, Space, Return, A to Z, Other (any other key)", &Line::PressKey},
        {"host", "host OBJECT METHOD [\"ARG\"]", "send a host message; it arrives with the next frame", &Line::SendHost},
        {"shot", "shot NAME", "save the window's picture as NAME, a plain file name (headless: nothing)", &Line::Shot},
        {"echo", "echo TEXT", "print the rest of the line", &Line::Echo},
        {"dump", "dump [FILE]",
         "the whole state as JSON: one line, or indented into FILE (relative to the scenario, inside its folder)",
         &Line::DumpState},
        {"if", "if CHECK then COMMAND ...", "run the command only when the check holds now (else skip it)",
         &Line::If},
        {"include", "include FILE",
         "run FILE's lines here (a path relative to the including file, inside the scenario's folder); each "
         "counts as a line of its own",
         &Line::Include},
        {"expect", "expect CHECK", "the check holds now", &Line::Expect, Need::Nothing, true},
        {"until", "until CHECK [within SECONDS]",
         "run frames until the check holds (tried before each frame), at most SECONDS (60) of real frame time",
         &Line::Until, Need::Nothing, true},
    };
    return table;
}

const std::vector<Scenario::Entry>& Scenario::Checks() {
    // Searched apart from the commands, so `store` can be a name in both tables. Rows without a
    // Need must cope with an empty app_, because Evaluate runs them before start too.
    static const std::vector<Entry> table = {
        {"store", "store KEY VALUE", "the store holds VALUE at KEY (an absent key reads 0)", &Line::ExpectStore},
        {"storeempty", "storeempty", "the store holds nothing", &Line::ExpectStoreEmpty},
        {"log", "log \"LINE\"", "the log has LINE", &Line::ExpectLog},
        {"request", "request NAME", "the host request after the last one checked is NAME", &Line::ExpectRequest},
        {"norequest", "norequest", "no host request after the last one checked", &Line::ExpectNoRequest},
        {"sound", "sound NAME", "NAME was played since the last sound checked (the check moves past it)",
         &Line::ExpectSound, Need::App},
        {"field", "field TYPE.FIELD JSON",
         "the field of the first TYPE component among loaded objects, else the static of that name, is JSON "
         "(numbers within 1e-4 relative)",
         &Line::ExpectField},
        {"scene", "scene N", "the loaded scene's scene number is N", &Line::ExpectScene, Need::App},
        {"state", "state CHECKSUM",
         "the run's dump, without its log and the count of checked requests, has this checksum (a recorded "
         "session ends with it)",
         &Line::ExpectState, Need::App},
        {"quit", "quit", "the app was asked to quit", &Line::ExpectQuit, Need::App},
        {"exists", "exists PATH", "PATH names an object", &Line::ExpectExists, Need::App},
        {"missing", "missing PATH", "PATH names nothing", &Line::ExpectMissing, Need::App},
        {"shown", "shown PATH", "PATH and all its parents are shown", &Line::ExpectShown, Need::Object},
        {"hidden", "hidden PATH", "PATH or one of its parents is hidden", &Line::ExpectHidden, Need::Object},
        {"text", "text PATH \"TEXT\"|@KEY", "the first text at or below PATH (hidden ones too) reads TEXT, or the catalogue's KEY",
         &Line::ExpectText, Need::Object},
        {"sprite", "sprite PATH NAME", "PATH's image shows NAME", &Line::ExpectSprite, Need::Object},
        {"alpha", "alpha PATH A", "the alpha of PATH's image (its text's without one) is A, within 0.001",
         &Line::ExpectAlpha, Need::Object},
    };
    return table;
}

std::string Scenario::Help() {
    size_t width = 0;
    // Measured over both tables, so the explanations of commands and checks line up in one column.
    for (auto* table : {&Commands(), &Checks()})
        for (auto& e : *table) width = std::max(width, std::strlen(e.usage));
    std::string out =
        "A scenario is one app run, one command a line. '#' starts a comment; ${...} is replaced before the line\n"
        "is split (docs/DESIGN.md, \"The scenario runner\", gives the grammar, paths and counts).\n\nCommands:\n";
    auto list = [&](const std::vector<Entry>& table) {
        for (auto& e : table) {
            std::string usage = e.usage;
            // width is the longest usage, so the padding is at least two blanks and the
            // subtraction cannot go below zero. With a width of 40, a usage of 5 characters gets
            // 37.
            out += "  " + usage + std::string(width - usage.size() + 2, ' ') + e.help + "\n";
        }
    };
    list(Commands());
    out += "\nChecks, after expect or until:\n";
    list(Checks());
    return out;
}

bool Scenario::Execute(const std::string& line, const std::vector<Word>& words, std::string& answer, bool& printed,
                       bool& check) {
    // words must not be empty. If() ensures this for the command it passes on.
    const Entry* e = FindEntry(Commands(), words[0].text);
    if (!e) {
        answer = "unknown command " + Quote(words[0].text);
        return false;
    }
    // Set before the member runs; an unknown command leaves the caller's flag as it was.
    check = e->counts;
    // Must come before the member, which may replace it with output or a reason.
    answer = "ok";
    Line l{*this, line, words, 0, *e, answer, printed};
    return (l.*e->run)();
}

bool Scenario::Evaluate(const std::string& line, const std::vector<Word>& words, std::string& error) {
    // Word 0 is skipped, so at least two words are needed. Expect and Until test for them, If()
    // starts its search for `then` late enough, and Until's `within` is cut off only when two
    // remain.
    const Entry* e = FindEntry(Checks(), words[1].text);
    if (!e) {
        error = "unknown check " + Quote(words[1].text);
        return false;
    }
    // No check prints, but Line needs something to refer to.
    bool printed = false;
    Line l{*this, line, words, 1, *e, error, printed};
    // Needs are met in order: the app first, then the argument count, then the object, since
    // ObjectAt uses both app_ and Arg(1). When all hold, error is left untouched.
    if (e->need != Need::Nothing && !l.NeedApp()) return false;
    if (e->need == Need::Object) {
        if (l.Count() < 2) return l.Usage();
        l.target = l.ObjectAt(1);
        if (!l.target) return false;
    }
    return (l.*e->run)();
}

}  // namespace eng::sim
