#include "engine/sim/Scenario.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "engine/app/RunState.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/host/Host.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace eng::sim {
namespace {

using Json = nlohmann::json;

// Answers go back one per line, whatever an exception message holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// `s` with every byte that is not part of a valid UTF-8 character written as
// the four characters \xNN, so any text or key can go into a JSON answer.
std::string EscapeBadUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) len = 3, hi = 0x9F;  // no surrogates
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, hi = 0x8F;  // nothing past U+10FFFF
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = b[i + k];
            ok = k == 1 ? (cc >= lo && cc <= hi) : (cc >= 0x80 && cc <= 0xBF);
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            ++i;
        }
    }
    return out;
}

// `j` with every string and key made valid UTF-8 (see EscapeBadUtf8).
Json Mended(const Json& j) {
    if (j.is_string()) return EscapeBadUtf8(j.get_ref<const std::string&>());
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& v : j) out.push_back(Mended(v));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items()) out[EscapeBadUtf8(k)] = Mended(v);
        return out;
    }
    return j;
}

// Every answer's JSON goes through here: dumping text that is not UTF-8 would throw.
std::string Dumped(const Json& j, int indent = -1) { return Mended(j).dump(indent); }

std::string Quote(const std::string& s) { return Dumped(Json(s)); }

// JSON values equal, numbers within a small tolerance (fields are floats).
bool Near(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !Near(v, b[k])) return false;
        return true;
    }
    return a == b;
}

Text* TextAtOrBelow(Object& o) { return o.FindBelow<Text>(true); }

// The first live graphic on `o`: its image, else its text.
Graphic* GraphicOf(Object& o) {
    if (auto* img = o.Get<Image>()) return img;
    return o.Get<Text>();
}

// TYPE.FIELD: the field of the first TYPE component among the loaded
// objects, else the static of that name.
bool ReadField(const App* app, const std::string& name, Json& out, std::string& error) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        error = "expected TYPE.FIELD, found " + Quote(name);
        return false;
    }
    const std::string type = name.substr(0, dot), field = name.substr(dot + 1);
    const TypeInfo* info = Registry::Find(type);
    if (info && app) {
        for (Object* o : app->AllObjects(true)) {
            if (o->DestroyPending()) continue;
            for (auto& c : o->Components()) {
                if (c->DestroyPending() || Registry::Of(*c) != info) continue;
                Json fields = Registry::DumpFields(*c);
                if (fields.contains(field)) {
                    out = fields[field];
                    return true;
                }
                if (!Statics::Has(name)) {
                    error = type + " has no field " + Quote(field);
                    return false;
                }
            }
        }
    }
    if (Statics::Has(name)) {
        out = Statics::Get(name);
        return true;
    }
    if (info) error = app ? "no " + type + " component is loaded" : "not started";
    else error = "no component type or static named " + Quote(name);
    return false;
}

// A file name without folders, as a shot is named.
bool PlainName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string AsText(const Json& v) { return v.is_string() ? v.get<std::string>() : Dumped(v); }

}  // namespace

Scenario::Scenario(ScenarioOptions options) : options_(std::move(options)) {
    if (options_.recordHost) host_ = options_.makeHost ? options_.makeHost() : std::make_shared<RecordingHost>();
    speakers_ = std::make_shared<RecordingSpeakers>(options_.speakers);
}

Scenario::~Scenario() {
    headless_.reset();
    app_.reset();
}

std::shared_ptr<KeyValueStore> Scenario::Store() {
    if (app_) return app_->Config().store;
    if (!store_) {
        if (options_.storePath.empty()) store_ = std::make_shared<MemoryStore>();
        else store_ = std::make_shared<FileStore>(options_.storePath);
    }
    return store_;
}

Object* Scenario::Resolve(const App& app, const std::string& path) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    for (auto& p : parts)
        if (p.empty()) return nullptr;

    Object* cur = nullptr;
    const std::string& first = parts[0];
    if (first.rfind("sprite:", 0) == 0) {
        const std::string sprite = first.substr(7);
        for (Object* o : app.AllObjects(false)) {
            if (!o->IsActiveInTree() || o->DestroyPending()) continue;
            for (auto& c : o->Components())
                if (auto* img = As<Image>(c.get()); img && img->enabled() && !img->DestroyPending() &&
                                                                img->sprite == sprite) {
                    cur = o;
                    break;
                }
            if (cur) break;
        }
    } else if (int i = ChildIndex(first); i >= 0) {
        if (i < int(app.Roots().size())) cur = app.Roots()[size_t(i)].get();
    } else {
        cur = app.FindByName(first);
    }
    for (size_t k = 1; cur && k < parts.size(); ++k) {
        const int i = ChildIndex(parts[k]);
        cur = i >= 0 ? cur->GetChild(i) : cur->FindChild(parts[k]);
    }
    return cur;
}

bool Scenario::Substitute(const App* app, const std::string& line, std::string& out, std::string& error) {
    out.clear();
    size_t at = 0;
    while (true) {
        const size_t open = line.find("${", at);
        if (open == std::string::npos) break;
        const size_t close = line.find('}', open);
        if (close == std::string::npos) {
            error = "unclosed ${ in the line";
            return false;
        }
        out += line.substr(at, open - at);
        const std::string inner = Trim(line.substr(open + 2, close - open - 2));
        const size_t space = inner.find(' ');
        const std::string kind = inner.substr(0, space);
        if (space != std::string::npos && (kind == "sprite" || kind == "text" || kind == "active")) {
            const std::string path = Trim(inner.substr(space + 1));
            if (!app) {
                error = "not started";
                return false;
            }
            Object* o = Resolve(*app, path);
            if (!o) {
                error = "no object at " + path;
                return false;
            }
            if (kind == "active") {
                out += o->IsActiveInTree() ? "true" : "false";
            } else if (kind == "sprite") {
                auto* img = o->Get<Image>();
                if (!img) {
                    error = path + " has no image";
                    return false;
                }
                out += img->sprite;
            } else {
                auto* text = TextAtOrBelow(*o);
                if (!text) {
                    error = path + " has no text";
                    return false;
                }
                out += text->text;
            }
        } else {
            Json v;
            if (!ReadField(app, inner, v, error)) return false;
            out += AsText(v);
        }
        at = close + 1;
    }
    out += line.substr(at);
    return true;
}

std::filesystem::path Scenario::Folder() const {
    namespace fs = std::filesystem;
    if (!files_.empty()) return fs::absolute(files_.front()).parent_path();
    return options_.folder.empty() ? fs::current_path() : fs::absolute(options_.folder);
}

bool Scenario::PathInside(const std::string& written, std::filesystem::path& out, std::string& error) const {
    namespace fs = std::filesystem;
    const fs::path p(written);
    if (written.empty() || p.has_root_path()) {
        error = Quote(written) + ": a scenario names its files relative to its own folder";
        return false;
    }
    const fs::path folder = Folder().lexically_normal();
    const fs::path from = files_.empty() ? folder : fs::absolute(files_.back()).parent_path();
    const fs::path file = (from / p).lexically_normal();
    // As written, and as the disk has it (a link may lead elsewhere).
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(file, ec), realFolder = fs::weakly_canonical(folder, ec);
    for (const auto& [f, in] : {std::pair{file, folder}, std::pair{real, realFolder}}) {
        const fs::path rel = f.lexically_relative(in);
        if (rel.empty() || *rel.begin() == "..") {
            error = Quote(written) + ": outside the scenario's folder " + folder.string();
            return false;
        }
    }
    out = file;
    return true;
}

bool Scenario::RunLine(const std::string& rawLine, std::string& answer, bool* printed) {
    bool print = false;
    bool ok = false;
    std::string text;
    try {
        std::string line;
        std::vector<Word> words;
        if (!Substitute(app_.get(), Trim(StripComment(rawLine)), line, text)) {
            ok = false;
        } else if (!SplitWords(line, words)) {
            text = "unclosed string";
        } else if (words.empty()) {
            ok = true;
            text = "ok";
        } else {
            bool check = false;
            ok = Execute(line, words, text, print, check);
            if (ok && check && !words[0].quoted) ++passed_;
        }
    } catch (const std::exception& e) {
        ok = false;
        print = false;
        text = e.what();
    }
    if (!ok) {
        if (!failuresCounted_) ++failed_;
        failuresCounted_ = false;
        print = false;
        answer = OneLine("fail: " + text);
    } else {
        answer = OneLine(text);
    }
    if (printed) *printed = print;
    return ok;
}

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
    bool (Line::*run)();
    Need need = Need::Nothing;  // checks only: commands see to it themselves
    bool counts = false;        // a line that holds counts as one passed
};

// One line as its command or check sees it. Each command and each check is
// one member, named in Commands() or Checks().
struct Scenario::Line {
    Scenario& run;
    const std::string& text;         // after replacement
    const std::vector<Word>& words;  // the whole line (a check's: up to "within")
    size_t from;                     // the word naming the command or check
    const Entry& entry;
    std::string& answer;  // "ok", what it prints, or why it failed
    bool& printed;
    Object* target = nullptr;  // a check's object (Need::Object)

    // Words from the name on, and the k-th of them (the name is 0).
    size_t Count() const { return words.size() - from; }
    const std::string& Arg(size_t k) const { return words[from + k].text; }

    bool Usage() {
        answer = std::string("usage: ") + (from > 0 ? "expect " : "") + entry.usage;
        return false;
    }
    bool Fail(const std::string& why) {
        answer = why;
        return false;
    }
    bool Expected(const std::string& expected, const std::string& found) {
        return Fail("expected " + expected + ", found " + found);
    }
    bool NeedApp() { return run.app_ ? true : Fail("not started (start comes first)"); }
    // The object at Arg(k), or a failure naming the path.
    Object* ObjectAt(size_t k) {
        Object* o = Resolve(*run.app_, Arg(k));
        if (!o) Fail("no object at " + Arg(k));
        return o;
    }
    // One argument, a number of seconds (0 or more).
    bool Seconds(float& s) { return Count() == 2 && ParseFloat(Arg(1), s) && s >= 0; }

    // ---- commands

    bool Seed() {
        uint64_t v = 0;
        if (Count() != 2 || !ParseSeed(Arg(1), v)) return Usage();
        if (run.app_) return Fail("seed must come before start");
        run.seed_ = v;
        return true;
    }
    bool SetStore() {
        long long v = 0;
        if (Count() != 3 || !ParseInt(Arg(2), v) || v < INT32_MIN || v > INT32_MAX) return Usage();
        run.Store()->SetInt(Arg(1), int32_t(v));
        return true;
    }
    bool SetSetting() {
        long long v = 0;
        if (Count() != 3 || !ParseInt(Arg(2), v) || v < INT32_MIN || v > INT32_MAX) return Usage();
        if (run.app_) return Fail("setting must come before start");
        if (!run.settings_) run.settings_ = std::make_shared<MemoryStore>();
        run.settings_->SetInt(Arg(1), int32_t(v));
        return true;
    }
    bool Start() {
        if (Count() != 1) return Usage();
        if (run.app_) return Fail("already started");
        return BeginRun();
    }
    bool Restart() {
        uint64_t v = 0;
        if (Count() > 2 || (Count() == 2 && !ParseSeed(Arg(1), v))) return Usage();
        if (!NeedApp()) return false;
        if (Count() == 2) run.seed_ = v;
        // The run ends as a closed game's does, its store written; the next
        // one begins on that store, as reopening the game would.
        run.store_ = run.app_->Config().store;
        run.headless_.reset();
        run.app_.reset();
        return BeginRun();
    }
    bool BeginRun() {
        if (!run.options_.makeConfig) return Fail("no way to make the app's config");
        AppConfig config = run.options_.makeConfig(run.options_.assetsDir);
        config.seed = run.seed_;
        const size_t logMark = Log::Lines().size();
        const bool storeIsNew = !run.store_;
        config.store = run.Store();
        // Whatever opening the store logged belongs to this run's log.
        std::vector<std::string> storeLines;
        if (storeIsNew)
            storeLines.assign(Log::Lines().begin() + long(std::min(logMark, Log::Lines().size())), Log::Lines().end());
        config.host = run.host_;
        config.speakers = run.speakers_;
        // The settings outlive the run, as the player's settings file does.
        if (!run.settings_) run.settings_ = std::make_shared<MemoryStore>();
        config.settings = run.settings_;
        run.app_ = std::make_unique<App>(std::move(config));
        for (auto& l : storeLines) Log::Write(l);
        run.headless_ = std::make_unique<Headless>(*run.app_, 1.0f / 60.0f, run.options_.frame);
        try {
            run.app_->Begin(0);
            run.headless_->Frame();
        } catch (...) {
            run.headless_.reset();
            run.app_.reset();
            throw;
        }
        return true;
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
        if (Count() != 2) return Usage();
        if (!NeedApp()) return false;
        Object* o = ObjectAt(1);
        if (!o) return false;
        (run.headless_.get()->*act)(o->rect.WorldPosition());
        return true;
    }
    // The pointer does `act` at the object PATH (one word) or canvas point X Y.
    bool AtPathOrPoint(void (Headless::*act)(Vec2)) {
        if (Count() != 3) return AtPath(act);
        float x = 0, y = 0;
        if (!ParseFloat(Arg(1), x) || !ParseFloat(Arg(2), y)) return Usage();
        if (!NeedApp()) return false;
        (run.headless_.get()->*act)({x, y});
        return true;
    }
    bool Tap() { return AtPath(&Headless::TapAt); }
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
        if (!ParseKey(Arg(1), k)) return Fail("unknown key " + Quote(Arg(1)) + " (Escape, Space, Return, A to Z, Other)");
        if (!NeedApp()) return false;
        run.headless_->PressKey(k);
        return true;
    }
    bool SendHost() {
        if (Count() != 3 && Count() != 4) return Usage();
        if (!NeedApp()) return false;
        HostMessages::Send(Arg(1), Arg(2), Count() == 4 ? Arg(3) : "");
        return true;
    }
    bool Shot() {
        if (Count() != 2) return Usage();
        if (!PlainName(Arg(1))) return Fail(Quote(Arg(1)) + ": a shot is named by a plain file name, without folders");
        if (!NeedApp()) return false;
        if (run.options_.shot) run.options_.shot(*run.app_, Arg(1));
        return true;
    }
    // if CHECK then COMMAND...: the command runs only when the check holds.
    bool If() {
        size_t then = 0;
        for (size_t k = from + 2; k + 1 < words.size() && !then; ++k)
            if (words[k].text == "then" && !words[k].quoted) then = k;
        if (!then) return Usage();
        const std::vector<Word> check(words.begin() + long(from), words.begin() + long(then));
        std::string why;
        if (!run.Evaluate(text, check, why)) {
            // A check that cannot be read is the line's fault, not a condition that failed.
            if (why.rfind("usage: ", 0) == 0 || why.rfind("unknown check ", 0) == 0) return Fail(why);
            return true;
        }
        const std::vector<Word> command(words.begin() + long(then) + 1, words.end());
        bool counts = false;
        if (!run.Execute(text, command, answer, printed, counts)) return false;
        if (counts) ++run.passed_;
        return true;
    }
    // include FILE: the lines of FILE, run here; they count as their own lines.
    bool Include() {
        if (Count() != 2) return Usage();
        if (run.files_.size() > kMaxIncludes) return Fail("includes nested deeper than " + std::to_string(kMaxIncludes));
        if (run.includesSpent_ || ++run.includedFiles_ > kMaxIncludedFiles) {
            run.includesSpent_ = true;
            return Fail("more than " + std::to_string(kMaxIncludedFiles) + " included files in one run");
        }
        std::filesystem::path file;
        if (!run.PathInside(Arg(1), file, answer)) return false;
        // Only a regular file of a sane size: a device or a pipe could read without end.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return Fail(file.string() + ": cannot be read");
        if (std::filesystem::file_size(file, ec) > kMaxIncludeBytes) return Fail(file.string() + ": larger than 1 MB");
        std::ifstream in(file);
        if (!in) return Fail(file.string() + ": cannot be read");
        run.files_.push_back(file.string());
        std::string failures, line;
        int number = 0, failed = 0, unsaid = 0;
        auto failure = [&](const std::string& said) {
            ++failed;
            // However many lines fail, and however deep, the include's own line stays short.
            if (failures.size() >= kMaxFailureText) return void(++unsaid);
            if (!failures.empty()) failures += "; ";
            failures += said;
        };
        while (std::getline(in, line)) {
            ++number;
            if (++run.includedLines_ > kMaxIncludedLines) {
                run.includesSpent_ = true;
                failure("more than " + std::to_string(kMaxIncludedLines) + " included lines in one run");
                break;
            }
            std::string sub;
            bool subPrinted = false;
            if (!run.RunLine(line, sub, &subPrinted))
                failure(file.string() + ":" + std::to_string(number) + ": " + Trim(StripComment(line)) + ": " + sub.substr(6));
            else if (subPrinted && run.out_)
                *run.out_ << sub << "\n";
            // Past the bound, the includes around this one stop as well.
            if (run.includesSpent_) break;
        }
        run.files_.pop_back();
        if (!failed) return true;
        if (unsaid) failures += "; and " + std::to_string(unsaid) + " more failing lines";
        // Each failing line of the file has counted itself.
        run.failuresCounted_ = true;
        return Fail(failures);
    }
    bool Echo() {
        answer = Trim(text.substr(words[from].end));
        printed = true;
        return true;
    }
    bool DumpState() {
        if (Count() > 2) return Usage();
        const Json state = run.Dump();
        if (Count() == 2) {
            std::filesystem::path file;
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
        return run.Evaluate(text, words, answer);
    }
    bool Until() {
        const size_t n = words.size();
        if (Count() < 2) return Usage();
        size_t end = n;
        float limit = 60;
        if (n >= 4 && words[n - 2].text == "within" && !words[n - 2].quoted) {
            if (!ParseFloat(words[n - 1].text, limit) || limit < 0) return Usage();
            end = n - 2;
        }
        if (!NeedApp()) return false;
        const std::vector<Word> check(words.begin(), words.begin() + long(end));
        std::string last;
        if (run.headless_->RunUntil([&] { return run.Evaluate(text, check, last); }, limit)) return true;
        char secs[32];
        std::snprintf(secs, sizeof secs, "%g", double(limit));
        return Fail("not within " + std::string(secs) + " s: " + last);
    }

    // ---- checks (Arg(0) is the check's name)

    bool ExpectStore() {
        long long v = 0;
        if (Count() != 3 || !ParseInt(Arg(2), v)) return Usage();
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
        if (Log::Has(Arg(1))) return true;
        const auto& lines = Log::Lines();
        return Expected("a log line " + Quote(Arg(1)), lines.empty() ? "an empty log"
                                                                      : std::to_string(lines.size()) + " lines, the last " +
                                                                            Quote(lines.back()));
    }
    // The host's requests, or a failure when they are not recorded.
    const std::vector<std::string>* Requests() {
        if (run.host_) return &run.host_->requests;
        Fail("the host is none: requests are not recorded");
        return nullptr;
    }
    bool ExpectRequest() {
        const auto* reqs = Requests();
        if (!reqs) return false;
        if (Count() != 2) return Usage();
        if (run.requestsSeen_ >= reqs->size()) return Expected("request " + Arg(1), "no further request");
        if ((*reqs)[run.requestsSeen_] != Arg(1)) return Expected("request " + Arg(1), Quote((*reqs)[run.requestsSeen_]));
        ++run.requestsSeen_;
        return true;
    }
    bool ExpectSound() {
        if (Count() != 2) return Usage();
        const auto& played = run.speakers_->played;
        for (size_t i = run.soundsSeen_; i < played.size(); ++i)
            if (played[i].name == Arg(1)) {
                run.soundsSeen_ = i + 1;
                return true;
            }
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
        if (!ReadField(run.app_.get(), Arg(1), got, answer)) return false;
        return Near(got, want) || Expected(Arg(1) + " = " + Dumped(want), Dumped(got));
    }
    bool ExpectState() {
        if (Count() != 2) return Usage();
        const std::string got = StateChecksum(run.Dump());
        return got == Arg(1) || Expected("state " + Arg(1), "state " + got);
    }
    bool ExpectScene() {
        long long v = 0;
        if (Count() != 2 || !ParseInt(Arg(1), v)) return Usage();
        const int scene = run.app_->ActiveSceneIndex();
        return scene == v || Expected("scene " + Arg(1), "scene " + std::to_string(scene));
    }
    bool ExpectQuit() {
        if (Count() != 1) return Usage();
        return run.app_->QuitRequested() || Expected("a quit request", "none");
    }
    // Whether the object at Arg(1) exists is `want`.
    bool Existence(bool want) {
        if (Count() != 2) return Usage();
        Object* o = Resolve(*run.app_, Arg(1));
        if ((o != nullptr) == want) return true;
        return Expected(Arg(1) + (want ? " to exist" : " to be missing"), o ? o->Path() : "nothing");
    }
    bool ExpectExists() { return Existence(true); }
    bool ExpectMissing() { return Existence(false); }
    // Whether the target is active in the tree is `want`.
    bool Activity(bool want) {
        if (Count() != 2) return Usage();
        const bool active = target->IsActiveInTree();
        return active == want || Expected(Arg(1) + " " + Arg(0), active ? "active" : "inactive");
    }
    bool ExpectActive() { return Activity(true); }
    bool ExpectInactive() { return Activity(false); }
    bool ExpectText() {
        if (Count() != 3) return Usage();
        Text* t = TextAtOrBelow(*target);
        if (!t) return Expected("a text at or below " + Arg(1), "none");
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
        Graphic* g = GraphicOf(*target);
        if (!g) return Expected("an image on " + Arg(1), "none");
        return std::fabs(g->color.a - a) <= 0.001f || Expected("alpha " + Arg(2), "alpha " + Dumped(Json(g->color.a)));
    }
};

const std::vector<Scenario::Entry>& Scenario::Commands() {
    static const std::vector<Entry> table = {
        {"seed", "seed N", "the run's random seed (before start)", &Line::Seed},
        {"store", "store KEY VALUE", "set an integer in the run's store (before start as well)", &Line::SetStore},
        {"start", "start", "build the app run, load scene 0 and run its first frame", &Line::Start},
        {"restart", "restart [SEED]",
         "end the run and begin a new one on its store (with SEED), as closing and reopening the game would",
         &Line::Restart},
        {"frames", "frames N", "run N frames", &Line::Frames},
        {"wait", "wait SECONDS", "run frames until SECONDS of game time have passed", &Line::Wait},
        {"waitreal", "waitreal SECONDS", "run frames for SECONDS of real frame time (game time may stand still)",
         &Line::WaitReal},
        {"tap", "tap PATH", "press and release at the centre of PATH (two frames)", &Line::Tap},
        {"setting", "setting KEY VALUE", "set an integer in the run's settings store (before start)",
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
        {"scene", "scene N", "the loaded scene's build index is N", &Line::ExpectScene, Need::App},
        {"state", "state CHECKSUM",
         "the run's dump, without its log and the count of checked requests, has this checksum (a recorded "
         "session ends with it)",
         &Line::ExpectState, Need::App},
        {"quit", "quit", "the app was asked to quit", &Line::ExpectQuit, Need::App},
        {"exists", "exists PATH", "PATH names an object", &Line::ExpectExists, Need::App},
        {"missing", "missing PATH", "PATH names nothing", &Line::ExpectMissing, Need::App},
        {"active", "active PATH", "PATH and all its parents are active", &Line::ExpectActive, Need::Object},
        {"inactive", "inactive PATH", "PATH or one of its parents is inactive", &Line::ExpectInactive, Need::Object},
        {"text", "text PATH \"TEXT\"", "the first text at or below PATH (inactive ones too) reads TEXT",
         &Line::ExpectText, Need::Object},
        {"sprite", "sprite PATH NAME", "PATH's image shows NAME", &Line::ExpectSprite, Need::Object},
        {"alpha", "alpha PATH A", "the alpha of PATH's image (its text's without one) is A, within 0.001",
         &Line::ExpectAlpha, Need::Object},
    };
    return table;
}

namespace {

template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& table, const std::string& name) {
    for (auto& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

std::string Scenario::Help() {
    size_t width = 0;
    for (auto* table : {&Commands(), &Checks()})
        for (auto& e : *table) width = std::max(width, std::strlen(e.usage));
    std::string out =
        "A scenario is one app run, one command a line. '#' starts a comment; ${...} is replaced before the line\n"
        "is split (docs/DESIGN.md, \"The scenario runner\", gives the grammar, paths and counts).\n\nCommands:\n";
    auto list = [&](const std::vector<Entry>& table) {
        for (auto& e : table) {
            std::string usage = e.usage;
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
    const Entry* e = FindEntry(Commands(), words[0].text);
    if (!e) {
        answer = "unknown command " + Quote(words[0].text);
        return false;
    }
    check = e->counts;
    answer = "ok";
    Line l{*this, line, words, 0, *e, answer, printed};
    return (l.*e->run)();
}

bool Scenario::Evaluate(const std::string& line, const std::vector<Word>& words, std::string& error) {
    const Entry* e = FindEntry(Checks(), words[1].text);
    if (!e) {
        error = "unknown check " + Quote(words[1].text);
        return false;
    }
    bool printed = false;
    Line l{*this, line, words, 1, *e, error, printed};
    if (e->need != Need::Nothing && !l.NeedApp()) return false;
    if (e->need == Need::Object) {
        if (l.Count() < 2) return l.Usage();
        l.target = l.ObjectAt(1);
        if (!l.target) return false;
    }
    return (l.*e->run)();
}

Json Scenario::Dump() const {
    return DumpOf(app_.get(), store_.get(), host_.get(), requestsSeen_, *speakers_);
}

Json Scenario::DumpOf(const App* app, const KeyValueStore* storeToBe, const RecordingHost* host, size_t requestsChecked,
                      const RecordingSpeakers& speakers) {
    Json d;
    d["started"] = app != nullptr;
    d["scene"] = app ? app->ActiveSceneIndex() : -1;
    const ClockState clock = app ? app->State().clock.part : ClockState{};
    d["time"] = clock.timeExact;
    d["realTime"] = clock.realTime;
    d["frame"] = clock.frame;
    d["clockScale"] = clock.scale;
    d["quit"] = app && app->QuitRequested();
    Object* selected = app ? EventSystem::Selected() : nullptr;
    d["selected"] = selected ? Json(selected->Path()) : Json(nullptr);
    Json objects = Json::array();
    if (app) {
        for (Object* o : app->AllObjects(true)) {
            if (o->DestroyPending()) continue;
            Json j;
            j["path"] = o->Path();
            j["active"] = o->IsActiveInTree();
            j["selfActive"] = o->IsActiveSelf();
            const Vec2 p = o->rect.WorldPosition();
            j["position"] = Json::array({p.x, p.y});
            Json comps = Json::array();
            bool hits = false;
            for (auto& c : o->Components()) {
                if (c->DestroyPending()) continue;
                const TypeInfo* info = Registry::Of(*c);
                Json cj;
                cj["type"] = info ? info->name : "(unregistered)";
                cj["enabled"] = c->enabled();
                cj["fields"] = Registry::DumpFields(*c);
                comps.push_back(std::move(cj));
                if (auto* g = As<Graphic>(c.get()); g && g->enabled() && g->takesHits) hits = true;
            }
            j["components"] = std::move(comps);
            if (auto* img = o->Get<Image>()) j["sprite"] = img->sprite;
            if (Graphic* g = GraphicOf(*o)) {
                j["alpha"] = g->color.a;
                j["hits"] = hits;
            }
            if (auto* t = o->Get<Text>()) j["text"] = t->text;
            if (o->Get<Selectable>()) {
                static const char* const kLooks[] = {"normal", "hover", "pressed", "disabled"};
                j["look"] = kLooks[int(EventSystem::LookOf(*o))];
            }
            objects.push_back(std::move(j));
        }
    }
    d["objects"] = std::move(objects);
    d["statics"] = Statics::All();
    Json store = Json::object();
    const KeyValueStore* kv = app ? &app->Store() : storeToBe;
    if (kv)
        for (auto& [k, v] : kv->All()) store[k] = v;
    d["store"] = std::move(store);
    d["requests"] = host ? Json(host->requests) : Json(nullptr);
    d["requestsExpected"] = requestsChecked;
    Json sounds = Json::array();
    for (auto& p : speakers.played) sounds.push_back({{"name", p.name}, {"time", p.time}});
    d["sounds"] = std::move(sounds);
    d["music"] = speakers.music;
    d["log"] = Log::Lines();
    return d;
}

std::string Scenario::StateChecksum(const Json& dump) {
    Json game = dump;
    game.erase("log");
    game.erase("requestsExpected");
    // FNV-1a, 64 bits, over the dump's own text (its keys are sorted).
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : Dumped(game)) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

bool Scenario::RunFile(const std::string& path, std::ostream& out) {
    std::ifstream in(path);
    if (!in) {
        out << path << ": cannot be read\n";
        ++failed_;
        out << passed_ << " passed, " << failed_ << " failed\n";
        return false;
    }
    std::string line;
    int number = 0;
    files_.push_back(path);
    out_ = &out;
    while (std::getline(in, line)) {
        ++number;
        std::string answer;
        bool printed = false;
        if (!RunLine(line, answer, &printed))
            out << path << ":" << number << ": " << Trim(StripComment(line)) << ": " << answer.substr(6) << "\n";
        else if (printed) out << answer << "\n";
    }
    out_ = nullptr;
    files_.pop_back();
    out << passed_ << " passed, " << failed_ << " failed\n";
    out.flush();
    return failed_ == 0;
}

bool Scenario::RunStream(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        std::string answer;
        RunLine(line, answer);
        out << answer << std::endl;
    }
    return failed_ == 0;
}

}  // namespace eng::sim
