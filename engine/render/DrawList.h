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
    bool takesHits = false;
    std::string text;                // texts
    int fontSize = 0;                // after scale
    TextAlign align = TextAlign::MiddleCenter;

    bool operator==(const DrawItem& o) const;
};

// What the scene shows this frame, front-end neutral.
struct DrawList {
    std::vector<DrawItem> items;
    bool operator==(const DrawList& o) const { return items == o.items; }
    // Every enabled image and text of the active objects, in hierarchy order.
    static DrawList Build(const World& world);
    // Make this list the world's anew, in place; true when it differs from
    // what it held.
    bool Rebuild(const World& world);
};

}  // namespace eng
