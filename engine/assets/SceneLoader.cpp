#include "engine/assets/SceneLoader.h"

#include "engine/base/AssetSource.h"
#include "engine/base/JsonText.h"

namespace eng {
namespace {

Template TemplateNamed(const std::shared_ptr<const Json>& siblings, const std::string& file, const std::string& n) {
    if (!siblings || !siblings->contains(n)) return Template{};
    return Template{n, file, std::make_shared<const Json>((*siblings)[n]), siblings};
}

Object* FindNamed(Object* o, const std::string& name) {
    if (o->name == name) return o;
    for (auto& k : o->Children())
        if (Object* f = FindNamed(k.get(), name)) return f;
    return nullptr;
}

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
    c.objectPath = parentPath.empty() ? "(object)" : parentPath + "/(object)";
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
                field->load(*comp, fv, c);
            }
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

Object* SceneLoader::FindIn(const std::vector<Object*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (Object* f = FindNamed(r, first)) {
            if (slash == std::string::npos) return f;
            return f->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<Object>> SceneLoader::LoadFile(const std::string& path, const std::vector<Object*>& existing) {
    const auto text = Assets::Read(path);
    if (!text) throw SceneError(path + ": (file): cannot be read");
    return LoadJson(ParseJson(*text, path), path, existing);
}

Json SceneLoader::ParseJson(const std::string& text, const std::string& file) { return JsonText::Parse(text, file); }

std::vector<std::unique_ptr<Object>> SceneLoader::LoadJson(const Json& doc, const std::string& file,
                                                           const std::vector<Object*>& existing) {
    LoadContext c;
    c.file = file;
    c.objectPath = "(file)";
    if (!doc.is_object()) c.Fail("a scene file is a JSON object");
    auto siblings = std::make_shared<const Json>(doc.contains("templates") ? doc["templates"] : Json::object());
    c.field = "templates";
    if (!siblings->is_object()) c.Fail("expected an object of templates");
    c.findTemplate = [siblings, file](const std::string& n) { return TemplateNamed(siblings, file, n); };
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
    // Their references resolve inside an instance, so they are checked on one.
    for (auto& [name, body] : siblings->items()) {
        LoadContext tc = c;
        tc.resolve = std::make_shared<std::function<Object*(const std::string&)>>();
        std::vector<std::function<void()>> refs;
        tc.deferred = &refs;
        // Structured bindings cannot be captured by clang 14: name them.
        const Json& tbody = body;
        const std::string tpath = "templates/" + name;
        auto trial = guarded(tc, [&] { return BuildObject(tbody, tc, tpath); });
        Object* root = trial.get();
        *tc.resolve = [root](const std::string& path) { return SceneLoader::FindIn({root}, path); };
        for (auto& r : refs) r();
    }
    std::vector<Object*> search;
    for (auto& r : roots) search.push_back(r.get());
    search.insert(search.end(), existing.begin(), existing.end());
    *c.resolve = [search](const std::string& p) { return FindIn(search, p); };
    for (auto& d : deferred) d();
    return roots;
}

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
    obj->name += "(Clone)";
    return Object::Attach(std::move(obj), parent);
}

}  // namespace eng
