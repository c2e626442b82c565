/*
 * Keeps the log in function-local statics, built on first use, so writing works even during static
 * initialisation. Echo starts off, and Clear leaves that setting alone.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& Echo() {
    static bool echo = false;
    return echo;
}
}  // namespace

void Log::Write(const std::string& line) {
    Store().push_back(line);
    if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}
const std::vector<std::string>& Log::Lines() { return Store(); }
bool Log::Has(const std::string& line) {
    const auto& l = Store();
    return std::find(l.begin(), l.end(), line) != l.end();
}
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace eng
