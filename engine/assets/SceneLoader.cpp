/*
 * Turns scene JSON into trees of Objects in two passes: BuildObject creates objects and components
 * and queues each reference field, then the queued setters run once there is a tree to search.
 * LoadFile and LoadJson both end in LoadParsed, which also builds each template once as a trial
 * when asked to. Build and Clone later make instances from a template's JSON by the same two
 * passes. LoadContext carries the current file, path and field through it all, so a failure can
 * say where it happened. Parsed files are kept by path, behind a mutex, and reused while their
 * text is unchanged.
 */
#include "engine/assets/SceneLoader.h"

#include <map>
#include <mutex>

#include "engine/base/AssetSource.h"
#include "engine/base/JsonText.h"

namespace eng {
namespace {

// Gives an empty Template for an unknown name instead of failing; the Template field codec turns
// that into an error that names the field.
Template TemplateNamed(const std::shared_ptr<const Json>& siblings, const std::string& file, const std::string& n) {
    if (!siblings) return Template{};
    auto it = siblings->find(n);
    if (it == siblings->end()) return Template{};
    // The template's body lives in `siblings`, which the template keeps alive.
    return Template{n, file, std::shared_ptr<const Json>(siblings, &*it), siblings};
}

// A scene file's parsed document and its templates, as last read from a path.
struct ParsedScene {
    // Compared with the file's current text to decide whether this parse can be used again.
    std::string text;
    std::shared_ptr<const Json> doc;
    std::shared_ptr<const Json> templates;
    // Its templates have been built once without a fault.
    bool templatesChecked = false;
};

struct ParsedScenes {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<ParsedScene>> byPath;
};

ParsedScenes& Kept() {
    static ParsedScenes kept;
    return kept;
}

// Copies the templates out of the document, so a Template that holds them does not keep the whole
// scene alive. Without a "templates" key the result is an empty object; a value of the wrong kind
// is copied as it is and refused in LoadParsed.
std::shared_ptr<const Json> TemplatesOf(const Json& doc) {
    auto t = doc.find("templates");
    return std::make_shared<const Json>(t != doc.end() ? *t : Json::object());
}

// Searches depth first, starting with `o` itself, so of several objects with the same name the
// first in that order wins.
Object* FindNamed(Object* o, const std::string& name) {
    if (o->name == name) return o;
    for (auto& k : o->Children())
        if (Object* f = FindNamed(k.get(), name)) return f;
    return nullptr;
}

// Keys left out keep the rect's default values. The field is set to a name such as "rect.pos"
// before each read, so a failure points at the exact key.
void LoadRect(Object& obj, const Json& r, LoadContext& c) {
    c.field = "rect";
    if (!r.is_object()) c.Fail("expected an object, found " + JsonText::Quote(r));
    for (auto& [k, v] : r.items()) {
        c.field = "rect." + k;
        if (k == "pos") FieldCodec<Vec2>::Load(obj.rect.pos, v, c);
        else if (k == "size") FieldCodec<Vec2>::Load(obj.rect.size, v, c);
        else if (k == "scale") FieldCodec<Vec2>::Load(obj.rect.scale, v, c);
        else if (k == "rot") FieldCodec<float>::Load(obj.rect.rotation, v, c);
        else if (k == "stretch") FieldCodec<bool>::Load(obj.rect.stretch, v, c);
        else c.Fail("unknown rect field");
    }
}

std::unique_ptr<Object> BuildObject(const Json& j, LoadContext& c, const std::string& parentPath, int depth = 1) {
    c.field = "name";
    // Stands in until the name is known: a nameless child of "Canvas" is reported as
    // "Canvas/(object)".
    c.objectPath = parentPath.empty() ? "(object)" : parentPath + "/(object)";
    // Checked before any descent, so deeply nested input ends in an error and not in stack
    // exhaustion. A root has depth 1, so exactly kMaxObjectDepth levels are accepted.
    if (depth > SceneLoader::kMaxObjectDepth)
        c.Fail("objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
    if (!j.is_object()) c.Fail("expected an object, found " + JsonText::Quote(j));
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string()) c.Fail("missing or not a string");
    auto obj = std::make_unique<Object>(nameIt->get<std::string>());
    const std::string path = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
    c.objectPath = path;
    for (auto& [k, v] : j.items()) {
        c.field = k;
        // These keys are read elsewhere, or ignored in the case of "comment"; a key that is not
        // recognised stops the load, which catches misspellings.
        if (k == "name" || k == "children" || k == "components" || k == "comment") continue;
        if (k == "shown") {
            bool a = true;
            FieldCodec<bool>::Load(a, v, c);
            obj->SetShown(a);
        } else if (k == "rect") {
            LoadRect(*obj, v, c);
        } else {
            c.Fail("unknown object field");
        }
    }
    // Components come before children because building a child changes c.objectPath, and a
    // component fault would then be reported under the child's path.
    if (auto comps = j.find("components"); comps != j.end()) {
        c.field = "components";
        if (!comps->is_array()) c.Fail("expected a list");
        for (auto& cj : *comps) {
            c.field = "components";
            if (!cj.is_object()) c.Fail("expected an object, found " + JsonText::Quote(cj));
            auto t = cj.find("type");
            if (t == cj.end() || !t->is_string()) c.Fail("a component without \"type\"");
            const TypeInfo* info = Registry::Find(t->get<std::string>());
            if (!info) c.Fail("unknown component type \"" + t->get<std::string>() + "\"");
            // Fields the file does not mention keep the values a newly made component has.
            std::unique_ptr<Component> comp = info->make();
            for (auto& [fk, fv] : cj.items()) {
                c.field = info->name + "." + fk;
                if (fk == "type" || fk == "comment") continue;
                if (fk == "enabled") {
                    bool e = true;
                    FieldCodec<bool>::Load(e, fv, c);
                    comp->SetEnabled(e);
                    continue;
                }
                const FieldInfo* field = nullptr;
                for (auto& f : info->fields)
                    if (f.name == fk) field = &f;
                if (!field) c.Fail("unknown field");
                // For a Ref field this only queues a setter holding a pointer to the member, since
                // the object it names may not be built yet.
                field->load(*comp, fv, c);
            }
            // Queued setters may point into this component. Moving the unique_ptr passes on
            // ownership without changing the component's address, so those pointers stay valid.
            obj->Add(std::move(comp));
        }
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        c.field = "children";
        if (!kids->is_array()) c.Fail("expected a list");
        for (auto& kj : *kids) {
            auto child = BuildObject(kj, c, path, depth + 1);
            Object::Attach(std::move(child), obj.get());
        }
    }
    return obj;
}

}  // namespace

// The first path segment may match at any depth under a root; the rest is looked up from that
// match. "Canvas/Panel_Text" finds "Canvas", then asks it for "Panel_Text".
Object* SceneLoader::FindIn(const std::vector<Object*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (Object* f = FindNamed(r, first)) {
            if (slash == std::string::npos) return f;
            // The first match is final: if the rest of the path is not below it, later roots are
            // not tried.
            return f->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<Object>> SceneLoader::LoadFile(const std::string& path, const std::vector<Object*>& existing) {
    auto text = Assets::Read(path);
    if (!text) throw SceneError(path + ": (file): cannot be read");
    std::shared_ptr<ParsedScene> parsed;
    {
        // Held for the lookup only, so parsing and building happen outside the lock. The
        // shared_ptr keeps the parse alive even if its map entry is replaced or cleared meanwhile.
        std::lock_guard<std::mutex> hold(Kept().lock);
        auto it = Kept().byPath.find(path);
        if (it != Kept().byPath.end() && it->second->text == *text) parsed = it->second;
    }
    if (!parsed) {
        auto fresh = std::make_shared<ParsedScene>();
        auto doc = std::make_shared<const Json>(ParseJson(*text, path));
        fresh->doc = doc;
        // Stays null for a document that is not an object; LoadParsed rejects such a document
        // before it touches the templates.
        if (doc->is_object()) fresh->templates = TemplatesOf(*doc);
        fresh->text = std::move(*text);
        parsed = fresh;
    }
    auto roots = LoadParsed(*parsed->doc, parsed->templates, path, existing, !parsed->templatesChecked);
    std::lock_guard<std::mutex> hold(Kept().lock);
    // Reached only when LoadParsed did not throw, so a newly parsed file that fails to load is not
    // kept.
    parsed->templatesChecked = true;
    Kept().byPath[path] = parsed;
    return roots;
}

void SceneLoader::ForgetParsedScenes() {
    std::lock_guard<std::mutex> hold(Kept().lock);
    Kept().byPath.clear();
}

Json SceneLoader::ParseJson(const std::string& text, const std::string& file) { return JsonText::Parse(text, file); }

// Keeps nothing between calls, so the templates are checked every time.
std::vector<std::unique_ptr<Object>> SceneLoader::LoadJson(const Json& doc, const std::string& file,
                                                           const std::vector<Object*>& existing) {
    return LoadParsed(doc, doc.is_object() ? TemplatesOf(doc) : nullptr, file, existing, true);
}

std::vector<std::unique_ptr<Object>> SceneLoader::LoadParsed(const Json& doc, std::shared_ptr<const Json> siblings,
                                                             const std::string& file, const std::vector<Object*>& existing,
                                                             bool checkTemplates) {
    LoadContext c;
    c.file = file;
    c.objectPath = "(file)";
    if (!doc.is_object()) c.Fail("a scene file is a JSON object");
    c.field = "templates";
    if (!siblings->is_object()) c.Fail("expected an object of templates");
    c.findTemplate = [siblings, file](const std::string& n) { return TemplateNamed(siblings, file, n); };
    // Reference setters collect here while objects are built. Each holds a copy of the context,
    // but the copies share one `resolve` function, so filling it in later reaches them all.
    std::vector<std::function<void()>> deferred;
    c.deferred = &deferred;
    std::vector<std::unique_ptr<Object>> roots;
    auto objs = doc.find("objects");
    c.field = "objects";
    if (objs == doc.end() || !objs->is_array()) c.Fail("missing list \"objects\"");
    // A JSON fault that a check let through still names where it happened.
    auto guarded = [](LoadContext& lc, auto build) {
        try {
            return build();
        } catch (const Json::exception& e) {
            lc.Fail(e.what());
        }
    };
    for (auto& oj : *objs) roots.push_back(guarded(c, [&] { return BuildObject(oj, c, ""); }));
    // Check the templates too, so a broken one fails at load, not mid-game.
    // Their references resolve inside an instance, so they are checked on one;
    // a kept document's templates were checked when it was first loaded.
    for (auto& [name, body] : siblings->items()) {
        if (!checkTemplates) break;
        LoadContext tc = c;
        // Copying `c` copied only the pointer to the resolver; a new one keeps the trial's search
        // apart from the scene's.
        tc.resolve = std::make_shared<std::function<Object*(const std::string&)>>();
        std::vector<std::function<void()>> refs;
        // The trial object is destroyed at the end of each pass, so its setters need their own
        // list; in the scene's list they would run later and write to freed memory.
        tc.deferred = &refs;
        // Structured bindings cannot be captured by clang 14: name them.
        const Json& tbody = body;
        // Faults then read like paths: a child "Label" of a template body named "Row", stored
        // under "row", is reported as "templates/row/Row/Label".
        const std::string tpath = "templates/" + name;
        auto trial = guarded(tc, [&] { return BuildObject(tbody, tc, tpath); });
        Object* root = trial.get();
        *tc.resolve = [root](const std::string& path) { return SceneLoader::FindIn({root}, path); };
        for (auto& r : refs) r();
    }
    // The file's own roots come before `existing`, so a name present in both resolves to the new
    // object.
    std::vector<Object*> search;
    for (auto& r : roots) search.push_back(r.get());
    search.insert(search.end(), existing.begin(), existing.end());
    *c.resolve = [search](const std::string& p) { return FindIn(search, p); };
    // Runs after all roots are built, so a reference may name an object that comes later in the
    // file or under another root.
    for (auto& d : deferred) d();
    return roots;
}

// `t` must not be empty, since its data is dereferenced here; Clone checks that first.
std::unique_ptr<Object> SceneLoader::Build(const Template& t) {
    LoadContext c;
    c.file = t.file;
    std::vector<std::function<void()>> deferred;
    c.deferred = &deferred;
    auto siblings = t.siblings;
    auto file = t.file;
    c.findTemplate = [siblings, file](const std::string& n) { return TemplateNamed(siblings, file, n); };
    auto obj = BuildObject(*t.data, c, "");
    // References inside a template name objects of the same instance.
    Object* root = obj.get();
    *c.resolve = [root](const std::string& p) { return SceneLoader::FindIn({root}, p); };
    for (auto& d : deferred) d();
    return obj;
}

Object* Clone(const Template& t, Object* parent) {
    if (!t) throw SceneError("Clone: empty template");
    auto obj = SceneLoader::Build(t);
    // Renamed only after Build has resolved the references, so a path inside the template that
    // starts with the root's authored name still matches. "Row" becomes "Row(Clone)".
    obj->name += "(Clone)";
    return Object::Attach(std::move(obj), parent);
}

}  // namespace eng
