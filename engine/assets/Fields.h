#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/base/SceneError.h"
#include "engine/ui/Widgets.h"

namespace eng {

using Json = nlohmann::json;

// What a loader knows while it reads one object's fields: where it is, how
// to find objects by path, and the work left for after the tree exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    // Finds an object by an authored path ("Canvas/Panel_Text"); set once the tree exists.
    std::shared_ptr<std::function<Object*(const std::string&)>> resolve =
        std::make_shared<std::function<Object*(const std::string&)>>();
    // Templates of the file, by name.
    std::function<Template(const std::string&)> findTemplate;
    // Reference fields are set once the whole tree exists.
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void Fail(const std::string& what) const {
        throw SceneError(file + ": " + objectPath + ": " + field + ": " + what);
    }
};

// How a field type reads from and writes to JSON.
template <class V, class = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr const char* kType = std::is_integral_v<V> ? "int" : "float";
    static void Load(V& v, const Json& j, LoadContext& c) {
        if (!j.is_number()) c.Fail(std::string("expected a number, found ") + j.dump());
        if (std::is_integral_v<V> && !j.is_number_integer()) c.Fail("expected an integer, found " + j.dump());
        // A number the field cannot hold is an authoring slip, not a wrap-around.
        bool fits = true;
        if (j.is_number_float()) {
            const double d = j.get<double>();
            fits = d <= double(std::numeric_limits<V>::max()) && d >= double(std::numeric_limits<V>::lowest());
        } else if constexpr (std::is_integral_v<V>) {
            if (j.is_number_unsigned()) fits = j.get<uint64_t>() <= uint64_t(std::numeric_limits<V>::max());
            else fits = std::in_range<V>(j.get<int64_t>());
        }
        if (!fits) c.Fail(std::string("out of range for a ") + kType + ", found " + j.dump());
        v = j.get<V>();
    }
    static Json Dump(const V& v) { return v; }
};
template <>
struct FieldCodec<bool> {
    static constexpr const char* kType = "bool";
    static void Load(bool& v, const Json& j, LoadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false, found " + j.dump());
        v = j.get<bool>();
    }
    static Json Dump(const bool& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* kType = "string";
    static void Load(std::string& v, const Json& j, LoadContext& c) {
        if (!j.is_string()) c.Fail("expected a string, found " + j.dump());
        v = j.get<std::string>();
    }
    static Json Dump(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kType = "vec2";
    static void Load(Vec2& v, const Json& j, LoadContext& c) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            c.Fail("expected [x, y], found " + j.dump());
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    static Json Dump(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kType = "vec3";
    static void Load(Vec3& v, const Json& j, LoadContext& c) {
        if (!j.is_array() || j.size() != 3) c.Fail("expected [x, y, z], found " + j.dump());
        for (auto& e : j)
            if (!e.is_number()) c.Fail("expected [x, y, z], found " + j.dump());
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static Json Dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
// One number for all four borders, [horizontal, vertical], or [left, top, right, bottom].
template <>
struct FieldCodec<Edges> {
    static constexpr const char* kType = "edges";
    static void Load(Edges& v, const Json& j, LoadContext& c) {
        auto bad = [&]() { c.Fail("expected a width or [left, top, right, bottom], found " + j.dump()); };
        std::vector<float> n;
        if (j.is_number()) n.assign(4, j.get<float>());
        else if (j.is_array() && (j.size() == 2 || j.size() == 4))
            for (auto& e : j) e.is_number() ? n.push_back(e.get<float>()) : bad();
        else bad();
        if (n.size() == 2) n = {n[0], n[1], n[0], n[1]};
        for (float e : n)
            if (!(e >= 0) || e > 1e6f) bad();
        v = {n[0], n[1], n[2], n[3]};
    }
    static Json Dump(const Edges& v) { return Json::array({v.left, v.top, v.right, v.bottom}); }
};
template <>
struct FieldCodec<Color> {
    static constexpr const char* kType = "color";
    static void Load(Color& v, const Json& j, LoadContext& c) {
        if (j.is_string()) {
            // "#rrggbb" or "#rrggbbaa"
            std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.Fail("expected #rrggbb[aa], found " + s);
            auto hex = [&](size_t at) {
                try { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; }
                catch (...) { c.Fail("expected #rrggbb[aa], found " + s); }
            };
            v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Fail("expected [r, g, b, a], found " + j.dump());
        for (auto& e : j)
            if (!e.is_number()) c.Fail("expected [r, g, b, a], found " + j.dump());
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<TextAlign> {
    static constexpr const char* kType = "align";
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
        return n;
    }
    static void Load(TextAlign& v, const Json& j, LoadContext& c) {
        if (j.is_string())
            for (size_t i = 0; i < Names().size(); ++i)
                if (Names()[i] == j.get<std::string>()) { v = TextAlign(i); return; }
        c.Fail("expected an alignment such as \"MiddleCenter\", found " + j.dump());
    }
    static Json Dump(const TextAlign& v) { return Names()[size_t(v)]; }
};
template <>
struct FieldCodec<Json> {
    static constexpr const char* kType = "json";
    static void Load(Json& v, const Json& j, LoadContext&) { v = j; }
    static Json Dump(const Json& v) { return v; }
};
template <>
struct FieldCodec<Template> {
    static constexpr const char* kType = "template";
    static void Load(Template& v, const Json& j, LoadContext& c) {
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) c.Fail("expected a template name, found " + j.dump());
        v = c.findTemplate(j.get<std::string>());
        if (!v) c.Fail("no template named \"" + j.get<std::string>() + "\"");
    }
    static Json Dump(const Template& v) { return v ? Json(v.name) : Json(nullptr); }
};

// A path to an object, or to the object carrying a component of type T.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kType = "ref";
    static void Load(Ref<T>& v, const Json& j, LoadContext& c) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("expected an object path, found " + j.dump());
        const std::string path = j.get<std::string>();
        LoadContext where = c;
        Ref<T>* target = &v;
        c.deferred->push_back([where, path, target]() {
            Object* o = (*where.resolve)(path);
            if (!o) where.Fail("no object at \"" + path + "\"");
            if constexpr (std::is_same_v<T, Object>) {
                *target = o;
            } else {
                T* comp = o->Get<T>();
                if (!comp) where.Fail("object \"" + path + "\" has no component of the field's type");
                *target = comp;
            }
        });
    }
    static Json Dump(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, Object>) return v->Path();
        else return v->object().Path();
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr const char* kType = "list";
    static void Load(std::vector<E>& v, const Json& j, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected a list, found " + j.dump());
        // Reference elements keep pointers into the vector: size it first.
        v.clear();
        v.resize(j.size());
        const std::string field = c.field;
        for (size_t i = 0; i < j.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Load(v[i], j[i], c);
        }
        c.field = field;
    }
    static Json Dump(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<E>::Dump(e));
        return a;
    }
};

// One registered field of a component type.
struct FieldInfo {
    std::string name;
    std::string type;
    Json defaultValue;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    std::function<Json(const Component&)> dump;
};

// A registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
};

// The field list one component type registers (see Registry::Register).
template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}
    // A field: its name in scene files, the member, and the default from a fresh T.
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    Fields& Add(const std::string& name, V B::*member) {
        FieldInfo f;
        f.name = name;
        f.type = FieldCodec<V>::kType;
        if constexpr (std::is_default_constructible_v<T>) {
            T fresh;
            const B& base = fresh;
            f.defaultValue = FieldCodec<V>::Dump(base.*member);
        }
        f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
            B& self = dynamic_cast<T&>(c);
            FieldCodec<V>::Load(self.*member, j, ctx);
        };
        f.dump = [member](const Component& c) {
            const B& self = dynamic_cast<const T&>(c);
            return FieldCodec<V>::Dump(self.*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field whose authored value `check` vets first; `check` fails through
    // LoadContext::Fail, so a bad value stops the load with file, path and field.
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    Fields& Add(const std::string& name, V B::*member, void (*check)(const Json&, LoadContext&)) {
        Add(name, member);
        auto plain = std::move(info_.fields.back().load);
        info_.fields.back().load = [plain, check](Component& c, const Json& j, LoadContext& ctx) {
            check(j, ctx);
            plain(c, j, ctx);
        };
        return *this;
    }
    // The same, for a check that also looks at the component being loaded
    // (through LoadContext::deferred, once the whole tree exists: the
    // objects its value names below the component's own object).
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    Fields& Add(const std::string& name, V B::*member, void (*check)(T&, const Json&, LoadContext&)) {
        Add(name, member);
        auto plain = std::move(info_.fields.back().load);
        info_.fields.back().load = [plain, check](Component& c, const Json& j, LoadContext& ctx) {
            check(dynamic_cast<T&>(c), j, ctx);
            plain(c, j, ctx);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

// Every component type a scene file may name, with its fields.
class Registry {
public:
    // Register T under `name`, with the fields from T::Register(Fields<T>&) when T has one.
    template <class T>
    static void Register(const std::string& name) {
        Register<T>(name, [](Fields<T>& f) {
            if constexpr (requires { T::Register(f); }) T::Register(f);
        });
    }
    // Register T with fields given by `fields`.
    template <class T, class F>
    static void Register(const std::string& name, F fields) {
        if (Find(name)) return;
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        info.make = [] { return std::make_unique<T>(); };
        Fields<T> f(info);
        fields(f);
        Add(std::move(info));
    }
    // The type registered as `name`, or nullptr.
    static const TypeInfo* Find(const std::string& name);
    // The registered type of `c`, or nullptr.
    static const TypeInfo* Of(const Component& c);
    // Dump every registered field of `c`.
    static Json DumpFields(const Component& c);

private:
    static void Add(TypeInfo info);
};

}  // namespace eng
