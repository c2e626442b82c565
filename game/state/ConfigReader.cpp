/*
 * Cuts a text into lines by looking for the next break character and hands each piece to a
 * callback, empty lines included.
 */
#include "game/state/ConfigReader.h"

namespace game {

void ConfigReader::ReadFileByLine(const std::string& fileContent,
                                  const std::function<void(const std::string&)>& handler) {
    size_t start = 0;
    while (start < fileContent.size()) {
        size_t end = fileContent.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            handler(fileContent.substr(start));
            return;
        }
        // "a\r\nb" has end at 1 and goes on at 3; "a\n\nb" gives "a", "" and "b".
        handler(fileContent.substr(start, end - start));
        // "\r\n" is one ending.
        start = end + (fileContent[end] == '\r' && end + 1 < fileContent.size() && fileContent[end + 1] == '\n' ? 2 : 1);
    }
}

}  // namespace game
