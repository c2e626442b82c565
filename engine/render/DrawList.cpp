#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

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

LookFrame Apply(const LookFrame& outer, const Object& o, Vec2 centre) {
    const Look look = EventSystem::LookOf(o);
    if (look == Look::Normal && !o.Get<Selectable>()) return outer;
    LookFrame f = outer;
    f.look = look;
    if (look == Look::Normal) return f;
    // Scale about the selectable's own centre, inside whatever look is above it.
    const float s = look == Look::Hover ? kHoverScale : look == Look::Pressed ? kPressedScale : 1.0f;
    f.offset = outer.offset + centre * (outer.scale * (1 - s));
    f.scale = outer.scale * s;
    const Color t = look == Look::Pressed ? kPressedTint : look == Look::Disabled ? kDisabledTint : Color{};
    f.tint = {outer.tint.r * t.r, outer.tint.g * t.g, outer.tint.b * t.b, outer.tint.a * t.a};
    return f;
}

// Rewrites the list in place, item by item, noting whether anything differs
// from what was there: an unchanged frame copies no strings and allocates nothing.
struct Writer {
    std::vector<DrawItem>& items;
    size_t n = 0;
    bool changed = false;

    template <class V, class W> void Put(V& field, const W& value) {
        if (!(field == value)) {
            field = value;
            changed = true;
        }
    }

    void Collect(const Object& o, const WorldPlace* parent, const LookFrame& outer) {
        if (!o.IsActiveSelf() || o.DestroyPending()) return;
        const WorldPlace place = WorldPlace::Below(parent, o.rect);
        const LookFrame frame = Apply(outer, o, place.position);
        const float k = frame.scale;
        const Vec2 sc{std::abs(place.scale.x), std::abs(place.scale.y)};
        for (auto& c : o.Components()) {
            if (!c->enabled() || c->DestroyPending()) continue;
            const auto* img = As<Image>(c.get());
            const auto* txt = img ? nullptr : As<Text>(c.get());
            if (!img && !txt) continue;
            const Graphic* g = img ? static_cast<const Graphic*>(img) : txt;
            if (n == items.size()) {
                items.emplace_back();
                changed = true;
            }
            DrawItem& d = items[n++];
            const DrawItem::Kind kind = img ? DrawItem::Kind::Image : DrawItem::Kind::Text;
            if (d.kind != kind) {
                // The other kind's fields go back to their defaults once, here.
                d = DrawItem{};
                d.object = &o;
                d.kind = kind;
                changed = true;
            }
            // What every graphic shares: where it is and how it is tinted,
            // with the look of the nearest selectable folded in.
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
                Put(d.fontSize, int(std::lround(float(int(std::lround(txt->fontSize * sc.y))) * k)));
                Put(d.align, txt->alignment);
                Put(d.padding, Edges{txt->padding.left * sc.x * k, txt->padding.top * sc.y * k,
                                     txt->padding.right * sc.x * k, txt->padding.bottom * sc.y * k});
                Put(d.shrinkToFit, txt->shrinkToFit);
                Put(d.minFontSize, int(std::lround(float(int(std::lround(txt->minFontSize * sc.y))) * k)));
            }
        }
        for (auto& child : o.Children()) Collect(*child, &place, frame);
    }
};
}  // namespace

bool DrawList::Rebuild(const World& world) {
    Writer w{items};
    for (auto& r : world.Roots()) w.Collect(*r, nullptr, LookFrame{});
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
