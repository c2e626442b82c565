#include "engine/sim/Scenario.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/host/Host.h"
#include "engine/store/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace eng::sim {
namespace {

using Json = nlohmann::json;

// "#3" -> 3; -1 when `s` is not an index.
int ChildIndex(const std::string& s) {
    if (s.size() < 2 || s[0] != '#') return -1;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return -1;
    try {
        return std::stoi(s.substr(1));
    } catch (...) {
        return -1;
    }
}

std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted && ch == '\\') ++i;
        else if (ch == '"') quoted = !quoted;
        // '#' starts a comment at the start of a word, except "#2" (a child
        // index, as in "#0/Title"); inside a word ("Panel/#2") it never does.
        else if (!quoted && ch == '#' && (i == 0 || std::isspace((unsigned char)line[i - 1])) &&
                 !(i + 1 < line.size() && std::isdigit((unsigned char)line[i + 1])))
            return line.substr(0, i);
    }
    return line;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Answers go back one per line, whatever an exception message holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

std::string Quote(const std::string& s) { return Json(s).dump(); }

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

std::string AsText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

Scenario::Scenario(ScenarioOptions options) : options_(std::move(options)) {
    if (options_.recordHost) host_ = std::make_shared<RecordingHost>();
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
                if (auto* img = dynamic_cast<Image*>(c.get()); img && img->enabled() && !img->DestroyPending() &&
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

bool Scenario::RunLine(const std::string& rawLine, std::string& answer, bool* printed) {
    bool print = false;
    bool ok = false;
    std::string text;
    try {
        std::string line;
        std::string error;
        const std::string stripped = Trim(StripComment(rawLine));
        if (!Substitute(app_.get(), stripped, line, error)) {
            ok = false;
            text = error;
        } else {
            // Split into words; a quoted word may hold spaces and \" escapes.
            std::vector<Word> words;
            size_t i = 0;
            bool broken = false;
            while (i < line.size()) {
                while (i < line.size() && std::isspace((unsigned char)line[i])) ++i;
                if (i >= line.size()) break;
                Word w;
                if (line[i] == '"') {
                    w.quoted = true;
                    ++i;
                    while (i < line.size() && line[i] != '"') {
                        if (line[i] == '\\' && i + 1 < line.size()) ++i;
                        w.text += line[i++];
                    }
                    if (i >= line.size()) broken = true;
                    else ++i;
                } else {
                    while (i < line.size() && !std::isspace((unsigned char)line[i])) w.text += line[i++];
                }
                w.end = i;
                words.push_back(std::move(w));
            }
            if (broken) {
                text = "unclosed string";
            } else if (words.empty()) {
                ok = true;
                text = "ok";
            } else {
                ok = Execute(line, words, text, print);
                const bool check = !words[0].quoted && (words[0].text == "expect" || words[0].text == "until");
                if (ok && check) ++passed_;
            }
        }
    } catch (const std::exception& e) {
        ok = false;
        print = false;
        text = e.what();
    }
    if (!ok) {
        ++failed_;
        print = false;
        answer = OneLine("fail: " + text);
    } else {
        answer = OneLine(text);
    }
    if (printed) *printed = print;
    return ok;
}

bool Scenario::Execute(const std::string& line, const std::vector<Word>& words, std::string& answer, bool& printed) {
    const std::string& cmd = words[0].text;
    const size_t n = words.size();
    auto usage = [&](const std::string& form) {
        answer = "usage: " + form;
        return false;
    };
    auto needApp = [&]() {
        if (app_) return true;
        answer = "not started (start comes first)";
        return false;
    };
    // The object at words[k], or a failure naming the path.
    auto object = [&](size_t k) -> Object* {
        Object* o = Resolve(*app_, words[k].text);
        if (!o) answer = "no object at " + words[k].text;
        return o;
    };
    answer = "ok";

    if (cmd == "seed") {
        long long v = 0;
        if (n != 2 || !ParseInt(words[1].text, v) || v < 0) return usage("seed N");
        if (app_) {
            answer = "seed must come before start";
            return false;
        }
        seed_ = uint64_t(v);
        return true;
    }
    if (cmd == "store") {
        long long v = 0;
        if (n != 3 || !ParseInt(words[2].text, v) || v < INT32_MIN || v > INT32_MAX) return usage("store KEY VALUE");
        Store()->SetInt(words[1].text, int32_t(v));
        return true;
    }
    if (cmd == "start") {
        if (n != 1) return usage("start");
        if (app_) {
            answer = "already started";
            return false;
        }
        if (!options_.makeConfig) {
            answer = "no way to make the app's config";
            return false;
        }
        AppConfig config = options_.makeConfig(options_.assetsDir);
        config.seed = seed_;
        const size_t logMark = Log::Lines().size();
        const bool storeIsNew = !store_;
        config.store = Store();
        // Whatever opening the store logged belongs to this run's log.
        std::vector<std::string> storeLines;
        if (storeIsNew) storeLines.assign(Log::Lines().begin() + long(std::min(logMark, Log::Lines().size())), Log::Lines().end());
        config.host = host_;
        app_ = std::make_unique<App>(std::move(config));
        for (auto& l : storeLines) Log::Write(l);
        headless_ = std::make_unique<Headless>(*app_, 1.0f / 60.0f, options_.frame);
        try {
            app_->Begin(0);
            headless_->Frame();
        } catch (...) {
            headless_.reset();
            app_.reset();
            throw;
        }
        return true;
    }
    if (cmd == "frames") {
        long long v = 0;
        if (n != 2 || !ParseInt(words[1].text, v) || v < 0) return usage("frames N");
        if (!needApp()) return false;
        headless_->Frames(int(v));
        return true;
    }
    if (cmd == "wait" || cmd == "waitreal") {
        float s = 0;
        if (n != 2 || !ParseFloat(words[1].text, s) || s < 0) return usage(cmd + " SECONDS");
        if (!needApp()) return false;
        if (cmd == "wait") headless_->WaitSeconds(s);
        else headless_->WaitReal(s);
        return true;
    }
    if (cmd == "tap" || cmd == "down" || cmd == "up" || cmd == "hover") {
        if (n != 2) return usage(cmd + " PATH");
        if (!needApp()) return false;
        Object* o = object(1);
        if (!o) return false;
        const Vec2 p = o->rect.WorldPosition();
        if (cmd == "tap") headless_->TapAt(p);
        else if (cmd == "down") headless_->DownAt(p);
        else if (cmd == "up") headless_->UpAt(p);
        else headless_->Point(p);
        return true;
    }
    if (cmd == "point") {
        float x = 0, y = 0;
        if (n != 3 || !ParseFloat(words[1].text, x) || !ParseFloat(words[2].text, y)) return usage("point X Y");
        if (!needApp()) return false;
        headless_->Point({x, y});
        return true;
    }
    if (cmd == "key") {
        Key k{};
        if (n != 2) return usage("key NAME");
        if (!ParseKey(words[1].text, k)) {
            answer = "unknown key " + Quote(words[1].text) + " (Escape, Space, Return, A to Z)";
            return false;
        }
        if (!needApp()) return false;
        headless_->PressKey(k);
        return true;
    }
    if (cmd == "host") {
        if (n != 3 && n != 4) return usage("host OBJECT METHOD [\"ARG\"]");
        if (!needApp()) return false;
        HostMessages::Send(words[1].text, words[2].text, n == 4 ? words[3].text : "");
        return true;
    }
    if (cmd == "shot") {
        if (n != 2) return usage("shot NAME");
        if (!needApp()) return false;
        if (options_.shot) options_.shot(*app_, words[1].text);
        return true;
    }
    if (cmd == "echo") {
        answer = Trim(line.substr(words[0].end));
        printed = true;
        return true;
    }
    if (cmd == "dump") {
        if (n > 2) return usage("dump [FILE]");
        const Json state = Dump();
        if (n == 2) {
            std::ofstream out(words[1].text);
            out << state.dump(2) << "\n";
            if (!out) {
                answer = "cannot write " + words[1].text;
                return false;
            }
            return true;
        }
        answer = state.dump();
        printed = true;
        return true;
    }
    if (cmd == "expect") {
        if (n < 2) return usage("expect CHECK");
        return Evaluate(line, words, 1, answer);
    }
    if (cmd == "until") {
        if (n < 2) return usage("until CHECK [within SECONDS]");
        size_t end = n;
        float limit = 60;
        if (n >= 4 && words[n - 2].text == "within" && !words[n - 2].quoted) {
            if (!ParseFloat(words[n - 1].text, limit) || limit < 0) return usage("until CHECK [within SECONDS]");
            end = n - 2;
        }
        if (!needApp()) return false;
        std::vector<Word> check(words.begin(), words.begin() + long(end));
        std::string last;
        const bool held = headless_->RunUntil([&] { return Evaluate(line, check, 1, last); }, limit);
        if (held) {
            answer = "ok";
            return true;
        }
        char secs[32];
        std::snprintf(secs, sizeof secs, "%g", double(limit));
        answer = "not within " + std::string(secs) + " s: " + last;
        return false;
    }
    answer = "unknown command " + Quote(cmd);
    return false;
}

bool Scenario::Evaluate(const std::string& line, const std::vector<Word>& words, size_t from, std::string& error) {
    const size_t n = words.size() - from;
    const std::string what = words[from].text;
    auto arg = [&](size_t k) -> const std::string& { return words[from + k].text; };
    auto usage = [&](const std::string& form) {
        error = "usage: expect " + form;
        return false;
    };
    auto fail = [&](const std::string& expected, const std::string& found) {
        error = "expected " + expected + ", found " + found;
        return false;
    };

    // Checks that read the store or the log work before start as well.
    if (what == "store") {
        long long v = 0;
        if (n != 3 || !ParseInt(arg(2), v)) return usage("store KEY VALUE");
        const int32_t got = Store()->GetInt(arg(1), 0);
        if (got == v) return true;
        return fail(arg(1) + " = " + arg(2), std::to_string(got));
    }
    if (what == "storeempty") {
        if (n != 1) return usage("storeempty");
        auto all = Store()->All();
        if (all.empty()) return true;
        Json j = all;
        return fail("an empty store", j.dump());
    }
    if (what == "log") {
        if (n != 2) return usage("log \"LINE\"");
        if (Log::Has(arg(1))) return true;
        const auto& lines = Log::Lines();
        return fail("a log line " + Quote(arg(1)),
                    lines.empty() ? "an empty log" : std::to_string(lines.size()) + " lines, the last " + Quote(lines.back()));
    }
    if (what == "request" || what == "norequest") {
        if (!host_) {
            error = "the host is none: requests are not recorded";
            return false;
        }
        const auto& reqs = host_->requests;
        if (what == "norequest") {
            if (n != 1) return usage("norequest");
            if (requestsSeen_ >= reqs.size()) return true;
            return fail("no further request", Quote(reqs[requestsSeen_]));
        }
        if (n != 2) return usage("request NAME");
        if (requestsSeen_ >= reqs.size()) return fail("request " + arg(1), "no further request");
        if (reqs[requestsSeen_] != arg(1)) return fail("request " + arg(1), Quote(reqs[requestsSeen_]));
        ++requestsSeen_;
        return true;
    }
    if (what == "field") {
        if (n < 3) return usage("field TYPE.FIELD JSON");
        Json want;
        try {
            // The value runs to the end of the check (an `until` line may go on with "within S").
            const size_t start = words[from + 1].end;
            want = Json::parse(line.substr(start, words.back().end - start));
        } catch (const std::exception&) {
            error = "not a JSON value: " + Trim(line.substr(words[from + 1].end, words.back().end - words[from + 1].end));
            return false;
        }
        Json got;
        if (!ReadField(app_.get(), arg(1), got, error)) return false;
        if (Near(got, want)) return true;
        return fail(arg(1) + " = " + want.dump(), got.dump());
    }

    if (!app_) {
        error = "not started (start comes first)";
        return false;
    }
    if (what == "scene") {
        long long v = 0;
        if (n != 2 || !ParseInt(arg(1), v)) return usage("scene N");
        if (app_->ActiveSceneIndex() == v) return true;
        return fail("scene " + arg(1), "scene " + std::to_string(app_->ActiveSceneIndex()));
    }
    if (what == "quit") {
        if (n != 1) return usage("quit");
        if (app_->QuitRequested()) return true;
        return fail("a quit request", "none");
    }
    if (what == "exists" || what == "missing") {
        if (n != 2) return usage(what + " PATH");
        Object* o = Resolve(*app_, arg(1));
        if ((o != nullptr) == (what == "exists")) return true;
        return fail(arg(1) + (what == "exists" ? " to exist" : " to be missing"), o ? o->Path() : "nothing");
    }
    if (n < 2) return usage(what + " PATH ...");
    Object* o = Resolve(*app_, arg(1));
    if (!o) {
        error = "no object at " + arg(1);
        return false;
    }
    if (what == "active" || what == "inactive") {
        if (n != 2) return usage(what + " PATH");
        const bool active = o->IsActiveInTree();
        if (active == (what == "active")) return true;
        return fail(arg(1) + " " + what, active ? "active" : "inactive");
    }
    if (what == "text") {
        if (n != 3) return usage("text PATH \"TEXT\"");
        Text* t = TextAtOrBelow(*o);
        if (!t) return fail("a text at or below " + arg(1), "none");
        if (t->text == arg(2)) return true;
        return fail(Quote(arg(2)), Quote(t->text));
    }
    if (what == "sprite") {
        if (n != 3) return usage("sprite PATH NAME");
        auto* img = o->Get<Image>();
        if (!img) return fail("an image on " + arg(1), "none");
        if (img->sprite == arg(2)) return true;
        return fail("sprite " + arg(2), img->sprite.empty() ? "no sprite" : "sprite " + img->sprite);
    }
    if (what == "alpha") {
        float a = 0;
        if (n != 3 || !ParseFloat(arg(2), a)) return usage("alpha PATH A");
        Graphic* g = GraphicOf(*o);
        if (!g) return fail("an image on " + arg(1), "none");
        if (std::fabs(g->color.a - a) <= 0.001f) return true;
        return fail("alpha " + arg(2), "alpha " + Json(g->color.a).dump());
    }
    error = "unknown check " + Quote(what);
    return false;
}

Json Scenario::Dump() const {
    Json d;
    d["started"] = app_ != nullptr;
    d["scene"] = app_ ? app_->ActiveSceneIndex() : -1;
    d["time"] = app_ ? Clock::timeExact : 0.0;
    d["realTime"] = app_ ? Clock::realTime : 0.0;
    d["frame"] = app_ ? Clock::frame : 0;
    d["clockScale"] = app_ ? Clock::scale : 1.0f;
    d["quit"] = app_ && app_->QuitRequested();
    Object* selected = app_ ? EventSystem::Selected() : nullptr;
    d["selected"] = selected ? Json(selected->Path()) : Json(nullptr);
    Json objects = Json::array();
    if (app_) {
        for (Object* o : app_->AllObjects(true)) {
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
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->takesHits) hits = true;
            }
            j["components"] = std::move(comps);
            if (auto* img = o->Get<Image>()) j["sprite"] = img->sprite;
            if (Graphic* g = GraphicOf(*o)) {
                j["alpha"] = g->color.a;
                j["hits"] = hits;
            }
            if (auto* t = o->Get<Text>()) j["text"] = t->text;
            objects.push_back(std::move(j));
        }
    }
    d["objects"] = std::move(objects);
    d["statics"] = Statics::All();
    Json store = Json::object();
    const KeyValueStore* kv = app_ ? &app_->Store() : store_.get();
    if (kv)
        for (auto& [k, v] : kv->All()) store[k] = v;
    d["store"] = std::move(store);
    d["requests"] = host_ ? Json(host_->requests) : Json(nullptr);
    d["requestsExpected"] = requestsSeen_;
    d["log"] = Log::Lines();
    return d;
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
    while (std::getline(in, line)) {
        ++number;
        std::string answer;
        bool printed = false;
        if (!RunLine(line, answer, &printed))
            out << path << ":" << number << ": " << Trim(StripComment(line)) << ": " << answer.substr(6) << "\n";
        else if (printed) out << answer << "\n";
    }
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
