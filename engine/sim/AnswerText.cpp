/*
 * Turns arbitrary bytes into printable JSON: a value is copied recursively with its strings and
 * keys escaped, and the copy is dumped. Quoting a string takes the same path, while line-break
 * replacement works alone on raw bytes.
 */
#include "engine/sim/AnswerText.h"

namespace eng::sim {
namespace {

using Json = nlohmann::json;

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

}  // namespace

std::string EscapeBadUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        // Stays 0 for bytes that cannot start a character (0x80 to 0xC1, 0xF5 to 0xFF), which
        // sends them to the escape branch.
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
        // The length test must come first: it keeps the loop from reading past the end when a
        // character is cut short.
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
            // Skips one byte only, so the next gets its own chance as a start: E4 41 becomes \xe4
            // followed by A.
            ++i;
        }
    }
    return out;
}

std::string Dumped(const Json& j, int indent) { return Mended(j).dump(indent); }

std::string Quote(const std::string& s) { return Dumped(Json(s)); }

// Length is kept, so "\r\n" becomes two spaces.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace eng::sim
