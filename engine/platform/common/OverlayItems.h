#pragma once
#include <cmath>
#include <string>

#include "engine/render/DrawList.h"

namespace eng::overlay {

// What the front end draws over the canvas for its own panels (the host's
// stand-in, the pause panel), in canvas pixels.

// `p` lies on the rect of `size` about `center`.
inline bool Inside(Vec2 p, Vec2 center, Vec2 size) {
    return std::abs(p.x - center.x) <= size.x / 2 && std::abs(p.y - center.y) <= size.y / 2;
}

// A rect of `color` (a picture tinted by it, when `sprite` names one).
inline DrawItem Fill(Vec2 center, Vec2 size, Color color, const std::string& sprite = "") {
    DrawItem d;
    d.sprite = sprite;
    d.center = center;
    d.size = size;
    d.color = color;
    return d;
}

// A card or button: its picture in its own colours, else a plain rect of `plain`.
inline DrawItem Card(Vec2 center, Vec2 size, const std::string& sprite, Color plain) {
    return Fill(center, size, sprite.empty() ? plain : Color{1, 1, 1, 1}, sprite);
}

inline DrawItem Label(const std::string& text, Vec2 center, Vec2 size, int fontSize, Color color) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = text;
    d.center = center;
    d.size = size;
    d.fontSize = fontSize;
    d.color = color;
    return d;
}

}  // namespace eng::overlay
