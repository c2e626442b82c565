/*
 * Turns one frame's pointer input into hover, press, selection and click calls. Process hit-tests
 * the pointer once and works from that hit: hover changes first, then the press, then the release,
 * so a tap that goes down and up within one frame still clicks. The hovered chain, the pressed
 * object and the selection last between frames in the run's EventState, held as Refs that are
 * checked for null on use.
 */
#include "engine/ui/EventSystem.h"

#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/base/Input.h"
#include "engine/base/RunPart.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace eng {
namespace {
EventState& State() { return RunPart<EventState>::Get(); }

// The first enabled component of `o` that is an H; a disabled one takes no events.
template <class H>
H* First(const Object& o) {
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->enabled() && !c->DestroyPending()) return h;
    return nullptr;
}

// Handles are gathered before the first call, so a handler that adds or removes components cannot
// upset the walk; one destroyed before its turn yields null and is skipped.
template <class H, class F>
void Each(Object& o, F f) {
    std::vector<Ref<Component>> comps;
    for (auto& c : o.Components())
        if (dynamic_cast<H*>(c.get()) && c->enabled()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (auto* c = r.get()) f(*dynamic_cast<H*>(c));
}

bool TakesPress(const Object& o) { return First<PressTaker>(o) || First<Selectable>(o); }

// The nearest object at or above `o` that takes presses.
Object* PressTarget(Object* o) {
    for (; o; o = o->Parent())
        if (TakesPress(*o)) return o;
    return nullptr;
}

Object* ClickTarget(Object* o) {
    for (; o; o = o->Parent())
        if (o->Get<Button>()) return o;
    return nullptr;
}

// Appends an object's own graphics before those of its children, so later entries lie on top. An
// inactive object drops its whole subtree.
void CollectGraphics(Object& o, std::vector<Graphic*>& out) {
    if (!o.IsActiveSelf() || o.DestroyPending()) return;
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->DestroyPending()) out.push_back(g);
    for (auto& k : o.Children()) CollectGraphics(*k, out);
}
}  // namespace

Graphic* EventSystem::HitTest(Vec2 p) {
    std::vector<Graphic*> order;
    for (auto& r : World::Current().Roots()) CollectGraphics(*r, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        // A graphic that takes no hits lets the point through to whatever lies beneath it.
        if (!g->takesHits) continue;
        if (g->object().rect.Contains(p)) return g;
    }
    return nullptr;
}

void EventSystem::Process() {
    const InputFrame& in = Input::Current();
    Graphic* hit = HitTest(in.pointer);
    Object* over = hit ? &hit->object() : nullptr;
    PointerEvent ev{in.pointer};

    // Hover: every object from the hit up to its root is under the pointer.
    std::vector<Ref<Object>> chain;
    for (Object* o = over; o; o = o->Parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<Object>>& v, Object* o) {
        return std::any_of(v.begin(), v.end(), [o](const Ref<Object>& r) { return r.get() == o; });
    };
    // The old chain is copied and the new one stored before any handler runs. Moving from button A
    // to its sibling B under one panel ends A and starts B; the panel is in both chains and hears
    // nothing.
    auto old = State().hovered;
    State().hovered = chain;
    for (auto& r : old)
        if (Object* o = r.get(); o && !contains(chain, o))
            Each<HoverTaker>(*o, [&](HoverTaker& h) { h.OnHoverEnd(ev); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (Object* o = it->get(); o && !contains(old, o))
            Each<HoverTaker>(*o, [&](HoverTaker& h) { h.OnHoverStart(ev); });

    if (in.pointerDown) {
        Object* target = PressTarget(over);
        State().pressed = target;
        // A press on empty space, or on a target without an enabled Selectable that accepts input,
        // clears the selection.
        if (Selectable* s = target ? First<Selectable>(*target) : nullptr) {
            State().selected = s->acceptsInput ? target : nullptr;
        } else {
            State().selected = nullptr;
        }
        if (target) Each<PressTaker>(*target, [&](PressTaker& h) { h.OnPress(ev); });
    }
    if (in.pointerUp) {
        Object* p = State().pressed.get();
        State().pressed.reset();
        // Only the place of release counts, so the pointer may wander off and back. Over empty
        // space ClickTarget gives null, which would equal a null `p`, hence the test of `p` first.
        if (p && ClickTarget(over) == p) {
            auto* b = p->Get<Button>();
            if (b && b->acceptsInput && b->enabled() && p->IsActiveInTree()) {
                if (!b->sound.empty()) Audio::Play(b->sound);
                b->onClick.Invoke();
            }
        }
    }
}

Object* EventSystem::Selected() { return State().selected.get(); }
void EventSystem::Select(Object* obj) { State().selected = obj; }
void EventSystem::Reset() { State() = EventState{}; }

}  // namespace eng
