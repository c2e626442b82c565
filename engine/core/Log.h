#pragma once
#include <string>
#include <vector>

namespace eng {

// The app's log: text lines kept in memory (tests and dumps read them) and
// echoed to stderr unless told to be quiet.
class Log {
public:
    // Append one line.
    static void Write(const std::string& line);
    // Every line written since the last Clear.
    static const std::vector<std::string>& Lines();
    // True when some line equals `line` exactly.
    static bool Has(const std::string& line);
    // Forget all lines (a new app run starts with an empty log).
    static void Clear();
    // Whether lines are echoed to stderr as well.
    static void SetEcho(bool echo);
};

}  // namespace eng
