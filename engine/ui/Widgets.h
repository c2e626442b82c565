#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace eng {

// Something drawn in the rect: an image or a text. It can take pointer hits.
class Drawable : public Component {
public:
    Color color;
    bool takesHits = true;
    bool TakesHits() const override { return takesHits; }
};

// A picture by sprite name; an empty name draws a plain rect in `color`.
class Image : public Drawable {
public:
    std::string sprite;
    bool keepAspect = false;
    // Share of the picture shown, cut from the right (bars).
    float fill = 1;
    // A sliced picture (panels, buttons, bubbles, badges, bars): borders in
    // art pixels. The corners keep their size, the edges stretch along
    // themselves and the middle both ways, so any rect shows the art's
    // frame undistorted. Empty: the picture is stretched (or fitted, with
    // keepAspect) as a whole.
    Edges slice;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text in the rect, wrapped to its width.
class Text : public Drawable {
public:
    Text() { takesHits = false; color = {0.15f, 0.1f, 0.1f, 1}; }
    std::string text;
    // The catalogue key of a text the player reads (TextCatalogue): when
    // set, `text` is the current language's text for it, written at the
    // scene's load and again when the language changes.
    std::string key;
    int fontSize = 48;
    TextAlign alignment = TextAlign::MiddleCenter;
    // Room kept free inside the rect, in canvas pixels (a bubble's margin,
    // the icon at a badge's left): the text is wrapped and aligned in what is left.
    Edges padding;
    // Lower the size, down to minFontSize, until the wrapped text fits that
    // room in both directions (counters that must never run under their icon).
    bool shrinkToFit = false;
    int minFontSize = 16;
};

// Handlers without arguments; safe to change while they run.
class Event {
public:
    // Add `fn`, called after those added before it.
    void AddHandler(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
    void ClearHandlers() { handlers_.clear(); }
    int HandlerCount() const { return int(handlers_.size()); }
    // Call every handler (a copy, so handlers may change the list).
    void Fire() const {
        auto copy = handlers_;
        for (auto& l : copy) l();
    }

private:
    std::vector<std::function<void()>> handlers_;
};

// How a pressable shows the pointer: under it, held down on it, or not
// taking input at all.
enum class Look { Normal, Hover, Pressed, Disabled };

// Marks an object the pointer router can select (a press on it selects it).
// Its look (PointerRouter::LookOf) is drawn on it and everything below it:
// a little larger under the pointer, smaller and darker while held, greyed
// while it does not accept input.
class Pressable : public Component {
public:
    bool acceptsInput = true;
};

// A pressable that calls its click handlers on a release over itself.
class Button : public Pressable {
public:
    Event onClick;
    // Played on a click ("" for none).
    std::string sound = "button";
};

struct PointerEvent {
    Vec2 position;
};

// Press handler: the nearest one at or above the hit widget takes the press.
class PressTaker {
public:
    virtual ~PressTaker() = default;
    virtual void OnPress(const PointerEvent& e) = 0;
};
// Hover handler: told when the pointer comes over the object and when it
// leaves; either call may be left as it is.
class HoverTaker {
public:
    virtual ~HoverTaker() = default;
    virtual void OnHoverStart(const PointerEvent&) {}
    virtual void OnHoverEnd(const PointerEvent&) {}
};

}  // namespace eng
