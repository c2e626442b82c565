#pragma once
#include <functional>
#include <string>

namespace game {

// Splits a text into lines for a line handler.
class ConfigReader {
public:
    // Call `handler` with each line of `fileContent` in order, without its
    // ending ("\n", "\r" or "\r\n") and untrimmed. An empty text gives no call;
    // a final ending gives no extra empty line. A handler's exception goes on
    // to the caller.
    static void ReadFileByLine(const std::string& fileContent, const std::function<void(const std::string&)>& handler);
};

}  // namespace game
