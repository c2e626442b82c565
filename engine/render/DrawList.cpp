#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/core/App.h"

namespace eng {

bool DrawItem::operator==(const DrawItem& o) const {
    return kind == o.kind && sprite == o.sprite && color == o.color && center == o.center && size == o.size &&
           rotation == o.rotation && fillAmount == o.fillAmount && preserveAspect == o.preserveAspect &&
           raycast == o.raycast && text == o.text && fontSize == o.fontSize && align == o.align;
}

namespace {
void Collect(const Object& o, std::vector<DrawItem>& out) {
    if (!o.activeSelf() || o.DestroyPending()) return;
    for (auto& c : o.Components()) {
        if (!c->enabled() || c->DestroyPending()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            DrawItem d;
            d.kind = DrawItem::Kind::Image;
            d.object = &o;
            d.sprite = img->sprite;
            d.color = img->color;
            d.center = o.rect.WorldPosition();
            const Vec2 s = o.rect.WorldScale(), size = o.rect.Size();
            d.size = {std::abs(size.x * s.x), std::abs(size.y * s.y)};
            d.rotation = o.rect.WorldRotation();
            d.fillAmount = img->fillAmount;
            d.preserveAspect = img->preserveAspect;
            d.raycast = img->raycastTarget;
            out.push_back(std::move(d));
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.object = &o;
            d.color = txt->color;
            d.center = o.rect.WorldPosition();
            const Vec2 s = o.rect.WorldScale(), size = o.rect.Size();
            d.size = {std::abs(size.x * s.x), std::abs(size.y * s.y)};
            d.rotation = o.rect.WorldRotation();
            d.raycast = txt->raycastTarget;
            d.text = txt->text;
            d.fontSize = int(std::lround(txt->fontSize * std::abs(s.y)));
            d.align = txt->alignment;
            out.push_back(std::move(d));
        }
    }
    for (auto& k : o.Children()) Collect(*k, out);
}
}  // namespace

DrawList DrawList::Build(const App& app) {
    DrawList list;
    for (auto& r : app.Roots()) Collect(*r, list.items);
    return list;
}

}  // namespace eng
