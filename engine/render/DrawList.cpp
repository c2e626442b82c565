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
void Collect(const Object& o, std::vector<DrawItem>& out) {
    if (!o.IsActiveSelf() || o.DestroyPending()) return;
    for (auto& c : o.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !c->enabled() || c->DestroyPending()) continue;
        // What every graphic shares: where it is and how it is tinted.
        DrawItem d;
        d.object = &o;
        d.color = g->color;
        d.center = o.rect.WorldPosition();
        const Vec2 s = o.rect.WorldScale(), size = o.rect.Size();
        d.size = {std::abs(size.x * s.x), std::abs(size.y * s.y)};
        d.rotation = o.rect.WorldRotation();
        d.takesHits = g->takesHits;
        if (auto* img = dynamic_cast<const Image*>(g)) {
            d.kind = DrawItem::Kind::Image;
            d.sprite = img->sprite;
            d.fill = img->fill;
            d.keepAspect = img->keepAspect;
        } else if (auto* txt = dynamic_cast<const Text*>(g)) {
            d.kind = DrawItem::Kind::Text;
            d.text = txt->text;
            d.fontSize = int(std::lround(txt->fontSize * std::abs(s.y)));
            d.align = txt->alignment;
        } else {
            continue;
        }
        out.push_back(std::move(d));
    }
    for (auto& k : o.Children()) Collect(*k, out);
}
}  // namespace

DrawList DrawList::Build(const World& world) {
    DrawList list;
    for (auto& r : world.Roots()) Collect(*r, list.items);
    return list;
}

}  // namespace eng
