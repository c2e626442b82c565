#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/SceneError.h"

namespace eng {

// The JSON reader every file of ours goes through (scenes, catalogues,
// list.json, sounds.json, host.json), so a fault in any of them reads the
// same: one SceneError, "FILE: FIELD: what is wrong".
struct JsonText {
    // JSON values nest at most this deep. A scene's object level is two of
    // them, and objects nest at most 64 levels (SceneLoader).
    static constexpr int kMaxDepth = 144;
    // What an error message quotes of a value or a name, at most.
    static constexpr size_t kQuoteBytes = 60;

    // Parse the text of `file`. Any fault (bad syntax, a number too big for a
    // double, nesting deeper than kMaxDepth) is a SceneError naming the file,
    // the field it was in ("sounds.bite", "objects[2].rect") and, where the
    // parser says, the place in the text.
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    // The error of `file`'s `field` ("" for the file as a whole): "FILE: FIELD: what".
    static SceneError Fault(const std::string& file, const std::string& field, const std::string& what);
    // `v` as JSON text, cut to kQuoteBytes (at a character's start) with "...".
    static std::string Quote(const nlohmann::json& v);
    // `s` cut the same way, to `bytes` (a name from a file, which may be of any length).
    static std::string Cut(const std::string& s, size_t bytes = kQuoteBytes);
};

}  // namespace eng
