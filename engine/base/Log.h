#pragma once
#include <string>
#include <vector>

namespace eng {

// The log's part of the run state: the lines written in the run.
struct LogLines {
    std::vector<std::string> lines;
};

// The app's log: text lines kept in memory (tests and dumps read them) and
// echoed to stderr unless told to be quiet.
class Log {
public:
    // Append one line.
    static void Write(const std::string& line);
    // Every line written in this run since the last Clear (outside a run:
    // the lines written outside every run).
    static const std::vector<std::string>& Lines();
    // True when some line equals `line` exactly.
    static bool Has(const std::string& line);
    // Forget all lines.
    static void Clear();
    // Whether lines are echoed to stderr as well.
    static void SetEcho(bool echo);
};

}  // namespace eng
