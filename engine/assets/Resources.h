#pragma once
#include <map>
#include <string>

namespace eng {

// The resources' part of the run state: the folder that holds resources/.
struct ResourceRoot {
    std::string assetsDir;
};

// Text resources by name: `<assets>/resources/<name>.txt`.
class Resources {
public:
    // The folder that holds resources/.
    static void SetRoot(const std::string& assetsDir);
    // The text of resource `name`; a missing one is a scene error naming the file.
    static std::string LoadText(const std::string& name);
    // Whether resource `name` can be read.
    static bool HasText(const std::string& name);
};

// Sprite names to picture files (assets/sprites.json). Headless runs only
// need the names.
class SpriteCatalogue {
public:
    struct Entry {
        std::string file;  // absolute path of the picture
    };
    // Read `<assetsDir>/sprites.json`; a bad file is a scene error.
    static SpriteCatalogue Load(const std::string& assetsDir);
    bool Has(const std::string& name) const { return entries.count(name) != 0; }
    std::map<std::string, Entry> entries;
};

}  // namespace eng
