/*
 * Collects log lines in the current run's state and can copy them to stderr. The echo flag starts
 * off and lives outside the run, so Clear leaves it as it is.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/RunPart.h"

namespace eng {
namespace {
std::vector<std::string>& RunLines() { return RunPart<LogLines>::Get().lines; }
// Echoing is the process's setting, not a run's.
bool& Echo() {
    static bool echo = false;
    return echo;
}
}  // namespace

void Log::Write(const std::string& line) {
    RunLines().push_back(line);
    if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}
// This is the live list: a later Write or Clear changes it.
const std::vector<std::string>& Log::Lines() { return RunLines(); }
bool Log::Has(const std::string& line) {
    const auto& l = RunLines();
    return std::find(l.begin(), l.end(), line) != l.end();
}
void Log::Clear() { RunLines().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace eng
