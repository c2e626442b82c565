#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/Widgets.h"

namespace eng {

class World;
class Object;

// One thing to draw, in canvas pixels. A front end draws these in order.
struct DrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Object* object = nullptr;  // valid during the frame it was built; not compared
    std::string sprite;              // images: sprite name, empty for a plain rect
    Color color;
    Vec2 center;
    Vec2 size;                       // after scale
    float rotation = 0;              // degrees
    float fill = 1;
    bool keepAspect = false;
    Edges slice;                     // images: sliced borders in art pixels
    Vec2 sliceScale{1, 1};           // canvas pixels per art pixel of the borders (the rect's scale)
    bool takesHits = false;
    Look look = Look::Normal;        // the look of the nearest pressable at or above it, already drawn in
    std::string text;                // texts
    int fontSize = 0;                // after scale
    TextAlign align = TextAlign::MiddleCenter;
    Edges padding;                   // texts: room kept free inside the rect, after scale
    bool shrinkToFit = false;        // texts: lower the size down to minFontSize until it fits
    int minFontSize = 0;             // after scale

    bool operator==(const DrawItem& o) const;
};

// How a pressable's look is drawn: its graphics and everything below it
// are scaled about its centre and their colour multiplied.
inline constexpr float kHoverScale = 1.04f, kPressedScale = 0.95f;
inline constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1}, kDisabledTint{0.6f, 0.6f, 0.6f, 0.8f};

// What the scene shows this frame, front-end neutral.
struct DrawList {
    std::vector<DrawItem> items;
    bool operator==(const DrawList& o) const { return items == o.items; }
    // Every enabled image and text of the active objects, in hierarchy order.
    // A pressable's look is folded into its own graphics and those below
    // it (see kHoverScale ...), so a front end draws it without knowing it.
    static DrawList Build(const World& world);
    // Make this list the world's anew, in place; true when it differs from
    // what it held.
    bool Rebuild(const World& world);
};

}  // namespace eng
