#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/base/JsonText.h"

namespace eng {

// Reads scene files: {"templates": {NAME: OBJECT}, "objects": [OBJECT, ...]}
// where OBJECT is {"name", "shown", "rect": {"pos", "size", "scale", "rot",
// "stretch"}, "components": [{"type", "enabled", FIELD: VALUE...}], "children"}.
class SceneLoader {
public:
    // Build the root objects of the scene file at `path` (not yet alive).
    // References are resolved among the new objects, then among `existing`.
    // The file is read each time; its parsed document is kept, keyed by its
    // path and text, so a scene loaded again (the bot's every game) builds
    // from the kept document, and a changed file is parsed anew.
    static std::vector<std::unique_ptr<Object>> LoadFile(const std::string& path,
                                                         const std::vector<Object*>& existing = {});
    // Build the objects of an already parsed scene document.
    static std::vector<std::unique_ptr<Object>> LoadJson(const Json& doc, const std::string& file,
                                                         const std::vector<Object*>& existing = {});
    // Forget every kept scene document (tests, a front end reloading assets).
    static void ForgetParsedScenes();
    // Build one object tree from a template (not yet alive).
    static std::unique_ptr<Object> Build(const Template& t);
    // Parse the JSON text of `file` (JsonText::Parse). Any fault (bad syntax,
    // a number too big for a double, nesting deeper than kMaxJsonDepth) is a
    // SceneError naming the file, the field and, where the parser says, the
    // place in the text.
    static Json ParseJson(const std::string& text, const std::string& file);
    // Objects nest at most this deep (a scene's root is level 1).
    static constexpr int kMaxObjectDepth = 64;
private:
    static std::vector<std::unique_ptr<Object>> LoadParsed(const Json& doc, std::shared_ptr<const Json> templates,
                                                           const std::string& file, const std::vector<Object*>& existing,
                                                           bool checkTemplates);
public:
    // JSON values nest at most this deep: an object level is two of them.
    static constexpr int kMaxJsonDepth = JsonText::kMaxDepth;
    static_assert(kMaxJsonDepth >= 2 * kMaxObjectDepth + 16, "the deepest scene must parse");
    // Look a path up the way authored references do: the first name is
    // found anywhere (depth first, in order), each further name is a child.
    static Object* FindIn(const std::vector<Object*>& roots, const std::string& path);
};

}  // namespace eng
