#include "engine/base/JsonText.h"

#include <vector>

namespace eng {
namespace {
using Json = nlohmann::json;

// Where the parser is: one step per open object or array, so a fault names
// the field it was in.
struct Step {
    bool array = false;
    size_t next = 0;  // an array's element being read
    std::string key;  // an object's field being read
};

std::string PathOf(const std::vector<Step>& steps) {
    std::string path;
    for (const Step& s : steps) {
        if (s.array) path += "[" + std::to_string(s.next) + "]";
        else if (!s.key.empty() || !path.empty()) path += (path.empty() ? "" : ".") + JsonText::Cut(s.key);
    }
    // Deep in long names, the way in is named as far as it reads well.
    return JsonText::Cut(path, 4 * JsonText::kQuoteBytes);
}

// The library's message without its "[json.exception.parse_error.101] " tag,
// and the text it last read (a string of any length) cut short.
std::string Plain(const Json::exception& e) {
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) {
        const size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    const std::string lastRead = "; last read: '";
    if (const size_t at = what.find(lastRead); at != std::string::npos && what.ends_with("'")) {
        const size_t from = at + lastRead.size();
        const std::string token = what.substr(from, what.size() - 1 - from);
        what = what.substr(0, from) + JsonText::Cut(token) + "'";
    }
    return JsonText::Cut(what, 4 * JsonText::kQuoteBytes);
}

void QuoteInto(const Json& v, std::string& out) {
    if (out.size() > JsonText::kQuoteBytes) return;
    const auto text = [](const std::string& s) { return Json(JsonText::Cut(s)).dump(-1, ' ', false, Json::error_handler_t::replace); };
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= JsonText::kQuoteBytes; ++it, first = false) {
            out += (first ? "" : ", ") + text(it.key()) + ": ";
            QuoteInto(*it, out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= JsonText::kQuoteBytes; ++it, first = false) {
            if (!first) out += ", ";
            QuoteInto(*it, out);
        }
        out += ']';
    } else if (v.is_string()) {
        out += text(v.get_ref<const std::string&>());
    } else {
        out += v.dump();
    }
}
}  // namespace

Json JsonText::Parse(const std::string& text, const std::string& file) {
    // The parser keeps its own stack; the depth check keeps every recursive
    // walk over the document (the loaders, dumps, destruction) within ours.
    // `steps` holds one step per open object or array, so never more than kMaxDepth.
    bool tooDeep = false;
    std::vector<Step> steps;
    Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        if (tooDeep) return false;
        switch (event) {
            case E::object_start:
            case E::array_start:
                if (int(steps.size()) >= kMaxDepth) {
                    tooDeep = true;
                    return false;
                }
                steps.push_back(Step{event == E::array_start, 0, {}});
                break;
            case E::key:
                if (!steps.empty() && parsed.is_string()) steps.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                steps.pop_back();
                if (!steps.empty() && steps.back().array) ++steps.back().next;
                break;
            case E::value:
                if (!steps.empty() && steps.back().array) ++steps.back().next;
                break;
        }
        return true;
    };
    const auto deep = [&] { return Fault(file, "", "nested deeper than " + std::to_string(kMaxDepth) + " levels"); };
    try {
        Json doc = Json::parse(text, watch);
        if (tooDeep) throw deep();
        return doc;
    } catch (const Json::exception& e) {
        if (tooDeep) throw deep();
        throw Fault(file, PathOf(steps), "not valid JSON: " + Plain(e));
    }
}

SceneError JsonText::Fault(const std::string& file, const std::string& field, const std::string& what) {
    return SceneError(file + ": " + (field.empty() ? "(file)" : field) + ": " + what);
}

std::string JsonText::Quote(const Json& v) {
    std::string out;
    QuoteInto(v, out);
    return Cut(out);
}

std::string JsonText::Cut(const std::string& s, size_t bytes) {
    if (s.size() <= bytes) return s;
    size_t at = bytes;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return s.substr(0, at) + "...";
}

}  // namespace eng
