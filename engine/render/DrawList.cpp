#include "engine/render/DrawList.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/World.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

bool DrawItem::operator==(const DrawItem& o) const {
    return kind == o.kind && sprite == o.sprite && color == o.color && center == o.center && size == o.size &&
           rotation == o.rotation && fill == o.fill && keepAspect == o.keepAspect &&
           slice == o.slice && sliceScale == o.sliceScale && look == o.look &&
           takesHits == o.takesHits && text == o.text && fontSize == o.fontSize && align == o.align &&
           padding == o.padding && shrinkToFit == o.shrinkToFit && minFontSize == o.minFontSize;
}

namespace {
// The look in force on a subtree: a world point p is drawn at
// offset + p * scale, and colours are multiplied by the tint.
struct LookFrame {
    Look look = Look::Normal;
    Vec2 offset;
    float scale = 1;
    Color tint;
};

// The frame below an object with a pressable (any, switched on or off),
// whose look is `look`.
LookFrame Below(const LookFrame& outer, Look look, Vec2 centre) {
    LookFrame f = outer;
    f.look = look;
    if (look == Look::Normal) return f;
    // Scale about the pressable's own centre, inside whatever look is above it.
    const float s = look == Look::Hover ? kHoverScale : look == Look::Pressed ? kPressedScale : 1.0f;
    f.offset = outer.offset + centre * (outer.scale * (1 - s));
    f.scale = outer.scale * s;
    const Color t = look == Look::Pressed ? kPressedTint : look == Look::Disabled ? kDisabledTint : Color{};
    f.tint = {outer.tint.r * t.r, outer.tint.g * t.g, outer.tint.b * t.b, outer.tint.a * t.a};
    return f;
}

// What a component is to the walk, by its class: one table read per
// component instead of a type check for each kind.
enum Role : uint8_t { kOther = 0, kImage = 1, kText = 2, kPressable = 4, kUnlearned = 0x80 };
std::vector<uint8_t> roles;  // by class number

[[gnu::noinline]] uint8_t LearnRole(const Component* c, int id) {
    if (int(roles.size()) <= id) roles.resize(size_t(id) + 1, kUnlearned);
    uint8_t r = As<Image>(c) ? uint8_t(kImage) : As<Text>(c) ? uint8_t(kText) : uint8_t(kOther);
    if (As<Pressable>(c)) r |= kPressable;
    roles[size_t(id)] = r;
    return r;
}

inline uint8_t RoleOf(const Component* c) {
    const int id = c->ClassId();
    const uint8_t r = size_t(id) < roles.size() ? roles[size_t(id)] : uint8_t(kUnlearned);
    return r == kUnlearned ? LearnRole(c, id) : r;
}

// lround for the sizes a draw item holds, without the library call.
inline int Round(float x) {
    if (!(std::abs(x) < 1e9f)) return int(std::lround(x));
    int i = int(x);  // towards zero; x - i is exact here
    const float rest = x - float(i);
    if (rest >= 0.5f) ++i;
    else if (rest <= -0.5f) --i;
    return i;
}

// Whether two strings hold the same bytes; names and short labels (up to
// 16 bytes, most of them) in two overlapping word compares, without a call.
inline bool Same(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto word = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    auto half = [](const char* at) {
        uint32_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n >= 8 && n <= 16) return word(p) == word(q) && word(p + n - 8) == word(q + n - 8);
    if (n >= 4 && n < 8) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    return std::memcmp(p, q, n) == 0;
}

// A font size under the rect's scale `s`, then a look's `k`, rounded at each.
inline int ScaledSize(int size, float s, float k) {
    if (s == 1 && k == 1 && size > -(1 << 24) && size < (1 << 24)) return size;  // exact in a float
    return Round(float(Round(float(size) * s)) * k);
}

bool Drawn(const Object& o) { return o.IsShownItself() && !o.DestroyPending(); }

// A graphic to draw: an image or a text (left uninitialised in the walk's
// array, so no default values here).
struct Shown {
    const Image* image;
    const Text* text;
};
[[gnu::always_inline]] inline Shown ShownAs(const Component* c, uint8_t role) {
    return role & kImage ? Shown{As<Image>(c), nullptr} : Shown{nullptr, As<Text>(c)};
}

// Rewrites the list in place, item by item, noting whether anything differs
// from what was there: an unchanged frame copies no strings and allocates nothing.
struct Writer {
    std::vector<DrawItem>& items;
    const LookReader& looks;
    size_t n = 0;
    bool changed = false;
    static constexpr int kHeld = 8;

    // Plain values (numbers, flags, vectors, colours, edges: no padding
    // bytes in any) are compared bit for bit, one compare for a vector
    // instead of one per float. A float that only changes the sign of a
    // zero counts as changed; that only draws a frame more.
    template <class V> void Put(V& field, const V& value) {
        static_assert(std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                      std::is_same_v<V, Look> || std::is_same_v<V, TextAlign> || std::is_same_v<V, Vec2> ||
                      std::is_same_v<V, Color> || std::is_same_v<V, Edges>);
        static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Color) == 4 * sizeof(float) &&
                      sizeof(Edges) == 4 * sizeof(float));
        if (std::memcmp(&field, &value, sizeof(V)) != 0) {
            field = value;
            changed = true;
        }
    }
    void Put(std::string& field, const std::string& value) {
        if (!Same(field, value)) {
            field = value;
            changed = true;
        }
    }

    // `o` is active and not going; the look above it is `outer`.
    void Collect(const Object& o, const WorldPlace* parent, const LookFrame& outer) {
        const WorldPlace place = WorldPlace::Below(parent, o.rect);
        // One pass over the components finds the graphics to draw and the
        // pressable whose look they take; a handful of graphics wait here.
        Shown graphics[kHeld];
        int count = 0;
        bool pressable = false;
        const Pressable* live = nullptr;  // the first switched-on pressable
        for (auto& c : o.Components()) {
            const uint8_t role = RoleOf(c.get());
            if (role == kOther || c->DestroyPending()) continue;
            if (role & kPressable) {
                pressable = true;
                if (!live && c->enabled()) live = As<Pressable>(c.get());
            }
            if ((role & (kImage | kText)) && c->enabled()) {
                if (count < kHeld) graphics[count] = ShownAs(c.get(), role);
                ++count;
            }
        }
        if (!pressable) return Finish(o, place, outer, graphics, count);
        const LookFrame own = Below(outer, live ? looks.Of(o, *live) : Look::Normal, place.position);
        Finish(o, place, own, graphics, count);
    }

    // The object's graphics, then its children's.
    [[gnu::always_inline]] void Finish(const Object& o, const WorldPlace& place, const LookFrame& frame,
                                       const Shown* graphics, int count) {
        if (count <= kHeld) {
            for (int i = 0; i < count; ++i) Emit(o, graphics[i], place, frame);
        } else {
            for (auto& c : o.Components()) {
                const uint8_t role = RoleOf(c.get());
                if ((role & (kImage | kText)) && c->enabled() && !c->DestroyPending())
                    Emit(o, ShownAs(c.get(), role), place, frame);
            }
        }
        for (auto& child : o.Children())
            if (Drawn(*child)) Collect(*child, &place, frame);
    }

    [[gnu::always_inline]] void Emit(const Object& o, Shown shown, const WorldPlace& place, const LookFrame& frame) {
        const float k = frame.scale;
        const Vec2 sc{std::abs(place.scale.x), std::abs(place.scale.y)};
        const Image* img = shown.image;
        const Text* txt = shown.text;
        const Drawable* g = img ? static_cast<const Drawable*>(img) : txt;
        if (n == items.size()) {
            items.emplace_back();
            changed = true;
        }
        DrawItem& d = items[n++];
        const DrawItem::Kind kind = img ? DrawItem::Kind::Image : DrawItem::Kind::Text;
        if (d.kind != kind) {
            // The other kind's fields go back to their defaults once, here.
            d = DrawItem{};
            d.kind = kind;
            changed = true;
        }
        // What every graphic shares: where it is and how it is tinted,
        // with the look of the nearest pressable folded in.
        d.object = &o;
        const Color t = frame.tint;
        Put(d.color, Color{g->color.r * t.r, g->color.g * t.g, g->color.b * t.b, g->color.a * t.a});
        Put(d.center, k != 1 ? frame.offset + place.position * k : place.position);
        Put(d.size, Vec2{place.size.x * sc.x * k, place.size.y * sc.y * k});
        Put(d.rotation, place.rotation);
        Put(d.takesHits, g->takesHits);
        Put(d.look, frame.look);
        if (img) {
            Put(d.sprite, img->sprite);
            Put(d.fill, img->fill);
            Put(d.keepAspect, img->keepAspect);
            Put(d.slice, img->slice);
            Put(d.sliceScale, Vec2{sc.x * k, sc.y * k});
        } else {
            Put(d.text, txt->text);
            Put(d.fontSize, ScaledSize(txt->fontSize, sc.y, k));
            Put(d.align, txt->alignment);
            Put(d.padding, Edges{txt->padding.left * sc.x * k, txt->padding.top * sc.y * k,
                                 txt->padding.right * sc.x * k, txt->padding.bottom * sc.y * k});
            Put(d.shrinkToFit, txt->shrinkToFit);
            Put(d.minFontSize, ScaledSize(txt->minFontSize, sc.y, k));
        }
    }
};
}  // namespace

bool DrawList::Rebuild(const World& world) {
    const LookReader looks;
    Writer w{items, looks};
    const LookFrame plain;
    for (auto& r : world.Roots())
        if (Drawn(*r)) w.Collect(*r, nullptr, plain);
    if (w.n != items.size()) {
        items.resize(w.n);
        w.changed = true;
    }
    return w.changed;
}

DrawList DrawList::Build(const World& world) {
    DrawList list;
    list.Rebuild(world);
    return list;
}

}  // namespace eng
