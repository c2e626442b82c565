#include "engine/store/StoreText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace eng {
namespace {

constexpr std::string_view kHeader = "tomato-table-store 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kCheck = "check ";

std::string Hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// A text value as it stands after "key=": quoted, its breaks escaped.
std::string Quoted(const std::string& v) {
    std::string out = "\"";
    for (char ch : v) {
        if (ch == '"' || ch == '\\') out += '\\', out += ch;
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else out += ch;
    }
    return out + "\"";
}

// The text of a quoted value, or nullopt when it is not one.
std::optional<std::string> Unquoted(std::string_view v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        char ch = v[i];
        if (ch == '"') return std::nullopt;
        if (ch == '\\') {
            if (i + 2 >= v.size()) return std::nullopt;
            const char e = v[++i];
            if (e == 'n') ch = '\n';
            else if (e == 'r') ch = '\r';
            else if (e == '"' || e == '\\') ch = e;
            else return std::nullopt;
        }
        out += ch;
    }
    return out;
}

}  // namespace

uint32_t StoreText::Crc32(std::string_view body) {
    // CRC-32 as zlib and PNG have it (reflected polynomial 0xEDB88320).
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : body) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool StoreText::KeyFits(const std::string& key) {
    // These characters would split or merge lines, or be taken for a Windows line end.
    return !key.empty() && key.find_first_of("=\n\r") == std::string::npos;
}

std::string StoreText::Write(const std::map<std::string, int32_t>& values, const std::map<std::string, std::string>& texts) {
    // One sorted run of lines, numbers and texts merged.
    std::map<std::string, std::string> lines;
    for (const auto& [key, value] : values) lines[key] = std::to_string(value);
    for (const auto& [key, value] : texts) lines[key] = Quoted(value);
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : lines) text += key + "=" + value + "\n";
    text += std::string(kCheck) + Hex8(Crc32(text)) + "\n";
    text += kEnd;
    text += '\n';
    return text;
}

StoreText::Contents StoreText::Read(std::string_view text) {
    Contents out;
    std::map<std::string, int32_t>& values = out.values;
    std::string& damage = out.damage;
    // Only lines ending in '\n' are whole; the writer always ends the text so.
    // A '\r' before it is a Windows line end, not part of the line.
    size_t pos = 0;
    int lineNo = 0;
    bool sawEnd = false;
    std::optional<std::string> check;  // the check line's hex, once seen
    std::string body;                  // the lines before the check line, as written
    while (damage.empty() && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (nl == std::string_view::npos) {
            damage = where + "cut off";
            break;
        }
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (sawEnd) {
            damage = where + "text after the end line";
        } else if (lineNo == 1) {
            if (line != kHeader) damage = where + "not a store header";
        } else if (line == kEnd) {
            sawEnd = true;
            continue;
        } else if (check) {
            damage = where + "text between the check line and the end line";
        } else if (line.substr(0, kCheck.size()) == kCheck && line.find('=') == std::string_view::npos) {
            // Every value line holds '=' (keys cannot), so a key such as
            // "check x" is never taken for the check line.
            check = std::string(line.substr(kCheck.size()));
            continue;
        } else {
            size_t eq = line.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                damage = where + "not key=value";
                continue;
            }
            std::string key(line.substr(0, eq));
            std::string_view num = line.substr(eq + 1);
            int32_t value = 0;
            if (values.count(key) || out.texts.count(key)) {
                damage = where + "key \"" + key + "\" twice";
            } else if (!num.empty() && num.front() == '"') {
                if (std::optional<std::string> t = Unquoted(num)) out.texts[key] = std::move(*t);
                else damage = where + "bad text";
            } else if (auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
                       ec != std::errc() || end != num.data() + num.size() || num.empty()) {
                damage = where + "bad number";
            } else {
                values[key] = value;
            }
        }
        if (damage.empty()) {
            body.append(line);
            body += '\n';
        }
    }
    if (damage.empty() && text.empty()) damage = "empty file";
    if (damage.empty() && !sawEnd) damage = "cut off after line " + std::to_string(lineNo);
    if (damage.empty() && check && *check != Hex8(Crc32(body))) damage = "its check line does not match its contents";
    return out;
}

}  // namespace eng
