/*
 * Takes scenario lines as text and turns each into one answer line. RunFile, RunStream and
 * IncludeFile read lines and hand them to RunLine, which strips the comment, fills in ${...}
 * through Substitute, splits the words and passes them to Execute. An include comes back into
 * RunLine for the lines of its file, so the stack of open files, the pass and fail counts and the
 * include bounds are members shared by every depth. Store, settings, host and speakers are also
 * held here rather than by a run, so BeginRun can build a new App on the same ones.
 */
#include "engine/sim/Scenario.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/sim/AnswerText.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"

namespace eng::sim {
namespace {

using Json = nlohmann::json;

// A string goes in bare, since the JSON form would put quotes around it in the middle of a
// scenario line.
std::string AsText(const Json& v) { return v.is_string() ? v.get<std::string>() : Dumped(v); }

// `answer` is why; false.
bool Fail(std::string& answer, const std::string& why) {
    answer = why;
    return false;
}

}  // namespace

Scenario::Scenario(ScenarioOptions options) : options_(std::move(options)) {
    // With recordHost false, host_ stays null and BeginRun hands that null to the config.
    if (options_.recordHost) host_ = options_.makeHost ? options_.makeHost() : std::make_shared<RecordingHost>();
    speakers_ = std::make_shared<RecordingSpeakers>(options_.speakers);
}

Scenario::~Scenario() {
    // The stepper was built on a reference to *app_, so it has to go before the App does.
    headless_.reset();
    app_.reset();
}

std::shared_ptr<KeyValueStore> Scenario::Store() {
    if (app_) return app_->Config().store;
    // Made on first use and then kept, so `store` lines before the start and the run itself work
    // on the same object.
    if (!store_) {
        if (options_.storePath.empty()) store_ = std::make_shared<MemoryStore>();
        else store_ = std::make_shared<FileStore>(options_.storePath);
    }
    return store_;
}

// The path is cut at slashes: "A/#1/B" finds A, then its child at index 1, then that child's B. An
// empty part, as in "A//B", "/A" or an empty path, names nothing and gives nullptr.
Object* Scenario::Resolve(const App& app, const std::string& path) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        // On the last part slash is npos, so the count is far past the end and substr stops at the
        // end of the string.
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
            if (!o->IsShown() || o->DestroyPending()) continue;
            for (auto& c : o->Components())
                if (auto* img = As<Image>(c.get()); img && img->enabled() && !img->DestroyPending() &&
                                                                img->sprite == sprite) {
                    cur = o;
                    break;
                }
            if (cur) break;
        }
    } else if (int i = ChildIndex(first); i >= 0) {
        // An index past the last root leaves cur null, which skips the walk below and returns
        // nullptr.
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

// TYPE.FIELD: the field of the first TYPE component among the loaded
// objects, else the static of that name.
bool Scenario::ReadField(const App* app, const std::string& name, Json& out, std::string& error) {
    // The first dot splits the name, so "A.b.c" is type A and field "b.c". A dot at either end is
    // refused, as one half would be empty.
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
                // With no static of this name the first live component settles the answer and the
                // search ends in an error. If there is one, the search goes on, and the static is
                // read when no component has the field.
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

// Works in one pass: in "a ${T.x} b" open is 2 and close is 7, so inner is "T.x" and the scan
// resumes at 8. A value put in is not scanned again, so a "${" inside it stays as text.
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
        // Only the first space separates kind from path, so object names may contain spaces. A
        // bare "sprite" without a path falls through to ReadField, which refuses it for lacking a
        // dot.
        if (space != std::string::npos && (kind == "sprite" || kind == "text" || kind == "shown")) {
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
            if (kind == "shown") {
                out += o->IsShown() ? "true" : "false";
            } else if (kind == "sprite") {
                auto* img = o->Get<Image>();
                if (!img) {
                    error = path + " has no image";
                    return false;
                }
                out += img->sprite;
            } else {
                auto* text = o->FindBelow<Text>(true);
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
    // The outermost file sets the folder, so an include in a subfolder does not narrow or move the
    // bound.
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
    // The start is the innermost file's folder, while the bound is the outermost one's. From
    // /s/a/b.txt, "../c.txt" gives /s/c.txt and passes; "../../c.txt" gives /c.txt, which is
    // "../c.txt" from /s and is refused.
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
        // Replacement comes before the split into words, so an unquoted value with spaces becomes
        // several words. On failure `text` already holds the reason.
        if (!Substitute(app_.get(), Trim(StripComment(rawLine)), line, text)) {
            ok = false;
        } else if (!SplitWords(line, words)) {
            text = "unclosed string";
        } else if (words.empty()) {
            // A blank or comment-only line still answers "ok", so RunStream's output stays matched
            // to its input line by line.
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
        // An include whose three inner lines failed adds three to failed_, not four: the flag
        // skips the include's own count once and is then cleared for the next line.
        if (!failuresCounted_) ++failed_;
        failuresCounted_ = false;
        print = false;
        // The prefix is six characters long, and RunFile and IncludeFile cut it off with
        // substr(6); change them together.
        answer = OneLine("fail: " + text);
    } else {
        answer = OneLine(text);
    }
    if (printed) *printed = print;
    return ok;
}

bool Scenario::BeginRun(std::string& error) {
    if (!options_.makeConfig) {
        error = "no way to make the app's config";
        return false;
    }
    AppConfig config = options_.makeConfig(options_.assetsDir);
    config.seed = seed_;
    config.touchScreen = touchScreen_;
    const size_t logMark = Log::Lines().size();
    // Must be read before Store() runs, since that call fills store_.
    const bool storeIsNew = !store_;
    config.store = Store();
    // Whatever opening the store logged belongs to this run's log.
    std::vector<std::string> storeLines;
    if (storeIsNew)
        storeLines.assign(Log::Lines().begin() + long(std::min(logMark, Log::Lines().size())), Log::Lines().end());
    config.host = host_;
    config.speakers = speakers_;
    // The settings outlive the run, as the player's settings file does.
    if (!settings_) settings_ = std::make_shared<MemoryStore>();
    config.settings = settings_;
    app_ = std::make_unique<App>(std::move(config));
    // Written only once the App exists, from copies taken before it was built. With the mark at 5
    // and 7 lines after opening the store, the last two are written here.
    for (auto& l : storeLines) Log::Write(l);
    headless_ = std::make_unique<Headless>(*app_, 1.0f / 60.0f, options_.frame);
    try {
        app_->Begin(0);
        headless_->Frame();
    } catch (...) {
        // Clearing both, stepper first, makes app_ null again, which is how the other members tell
        // that no run has started. The exception then reaches RunLine, which reports a
        // std::exception as the line's failure.
        headless_.reset();
        app_.reset();
        throw;
    }
    return true;
}

bool Scenario::IncludeFile(const std::string& written, std::string& answer) {
    // RunFile's own file is the first entry, so under it sizes 1 to 8 pass and eight includes can
    // nest.
    if (files_.size() > kMaxIncludes) return Fail(answer, "includes nested deeper than " + std::to_string(kMaxIncludes));
    // Counted before the path is looked at, so an include that cannot be read uses up one of the
    // files too.
    if (includesSpent_ || ++includedFiles_ > kMaxIncludedFiles) {
        includesSpent_ = true;
        return Fail(answer, "more than " + std::to_string(kMaxIncludedFiles) + " included files in one run");
    }
    std::filesystem::path file;
    if (!PathInside(written, file, answer)) return false;
    // Only a regular file of a sane size: a device or a pipe could read without end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(answer, file.string() + ": cannot be read");
    // If the size cannot be read, file_size returns the largest uintmax_t, so that file is refused
    // here as well.
    if (std::filesystem::file_size(file, ec) > kMaxIncludeBytes) return Fail(answer, file.string() + ": larger than 1 MB");
    std::ifstream in(file);
    if (!in) return Fail(answer, file.string() + ": cannot be read");
    // From here to the matching pop, paths in the lines being run are relative to this file.
    files_.push_back(file.string());
    std::string failures, line;
    int number = 0, failed = 0, unsaid = 0;
    // The length is tested before adding, so the text can pass the bound by one failure; later
    // ones are only counted in `unsaid`.
    auto failure = [&](const std::string& said) {
        ++failed;
        // However many lines fail, and however deep, the include's own line stays short.
        if (failures.size() >= kMaxFailureText) return void(++unsaid);
        if (!failures.empty()) failures += "; ";
        failures += said;
    };
    while (std::getline(in, line)) {
        ++number;
        if (++includedLines_ > kMaxIncludedLines) {
            includesSpent_ = true;
            failure("more than " + std::to_string(kMaxIncludedLines) + " included lines in one run");
            break;
        }
        std::string sub;
        // Printed answers go out only under RunFile. Otherwise out_ is null and they are dropped,
        // which keeps RunStream at one output line for each input line.
        bool subPrinted = false;
        if (!RunLine(line, sub, &subPrinted))
            failure(file.string() + ":" + std::to_string(number) + ": " + Trim(StripComment(line)) + ": " + sub.substr(6));
        else if (subPrinted && out_)
            *out_ << sub << "\n";
        // Past the bound, the includes around this one stop as well.
        if (includesSpent_) break;
    }
    files_.pop_back();
    if (!failed) return true;
    if (unsaid) failures += "; and " + std::to_string(unsaid) + " more failing lines";
    // Each failing line of the file has counted itself.
    failuresCounted_ = true;
    return Fail(answer, failures);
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
    // Being first on the stack makes this file's folder the one its includes must stay in.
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
    // The stream belongs to the caller, so the pointer must not outlast this call.
    out_ = nullptr;
    files_.pop_back();
    out << passed_ << " passed, " << failed_ << " failed\n";
    out.flush();
    // The counts run over the Scenario's whole life, so a failure from an earlier call also makes
    // this false.
    return failed_ == 0;
}

bool Scenario::RunStream(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        std::string answer;
        RunLine(line, answer);
        // std::endl flushes, so a program that waits for each answer before sending its next line
        // does not stall.
        out << answer << std::endl;
    }
    return failed_ == 0;
}

}  // namespace eng::sim
