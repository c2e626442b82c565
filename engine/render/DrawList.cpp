#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/core/World.h"

namespace eng {

bool DrawItem::operator==(const DrawItem& o) const {
    return kind == o.kind && sprite == o.sprite && color == o.color && center == o.center && size == o.size &&
           rotation == o.rotation && fill == o.fill && keepAspect == o.keepAspect &&
           takesHits == o.takesHits && text == o.text && fontSize == o.fontSize && align == o.align;
}

namespace {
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

    void Collect(const Object& o, const WorldPlace* parent) {
        if (!o.IsActiveSelf() || o.DestroyPending()) return;
        const WorldPlace place = WorldPlace::Below(parent, o.rect);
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
            // What every graphic shares: where it is and how it is tinted.
            d.object = &o;
            Put(d.color, g->color);
            Put(d.center, place.position);
            Put(d.size, Vec2{std::abs(place.size.x * place.scale.x), std::abs(place.size.y * place.scale.y)});
            Put(d.rotation, place.rotation);
            Put(d.takesHits, g->takesHits);
            if (img) {
                Put(d.sprite, img->sprite);
                Put(d.fill, img->fill);
                Put(d.keepAspect, img->keepAspect);
            } else {
                Put(d.text, txt->text);
                Put(d.fontSize, int(std::lround(txt->fontSize * std::abs(place.scale.y))));
                Put(d.align, txt->alignment);
            }
        }
        for (auto& k : o.Children()) Collect(*k, &place);
    }
};
}  // namespace

bool DrawList::Rebuild(const World& world) {
    Writer w{items};
    for (auto& r : world.Roots()) w.Collect(*r, nullptr);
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
