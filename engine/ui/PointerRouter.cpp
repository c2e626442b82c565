#include "engine/ui/PointerRouter.h"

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
        if (auto* h = As<H>(c.get()); h && c->enabled() && !c->DestroyPending()) return h;
    return nullptr;
}

template <class H, class F>
void Each(Object& o, F f) {
    std::vector<Ref<Component>> comps;
    for (auto& c : o.Components())
        if (As<H>(c.get()) && c->enabled()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (auto* c = r.get()) f(*As<H>(c));
}

bool TakesPress(const Object& o) { return First<PressTaker>(o) || First<Pressable>(o); }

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

bool Walked(const Object& o) { return o.IsShownItself() && !o.DestroyPending(); }

// Of an object's own graphics only the topmost that takes hits counts:
// they all fill its rect.
[[gnu::always_inline]] inline Drawable* OwnHitTaker(const Object& o) {
    auto& comps = o.Components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        auto* g = As<Drawable>(it->get());
        if (g && g->takesHits && g->enabled() && !g->DestroyPending()) return g;
    }
    return nullptr;
}

// The topmost graphic taking hits at `p` in the subtree of `o` (active, not
// going): the draw order walked backwards (children drawn last, so they are
// tried first). An object without children is tried here, without a call.
Drawable* HitBelow(const Object& o, const WorldPlace* parent, Vec2 p) {
    Drawable* own = OwnHitTaker(o);
    auto& kids = o.Children();
    if (!own && kids.empty()) return nullptr;
    const WorldPlace place = WorldPlace::Below(parent, o.rect);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Object& kid = **it;
        if (!Walked(kid)) continue;
        if (!kid.Children().empty()) {
            if (Drawable* g = HitBelow(kid, &place, p)) return g;
        } else if (Drawable* g = OwnHitTaker(kid); g && WorldPlace::Below(&place, kid.rect).Contains(p)) {
            return g;
        }
    }
    return own && place.Contains(p) ? own : nullptr;
}
}  // namespace

Drawable* PointerRouter::HitTest(Vec2 p) {
    auto& roots = World::Current().Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Walked(**it))
            if (Drawable* g = HitBelow(**it, nullptr, p)) return g;
    return nullptr;
}

void PointerRouter::Process() {
    const InputFrame& in = Input::Current();
    EventState& st = State();
    const uint64_t changes = World::Current().Changes();
    PointerEvent ev{in.pointer};
    // Nothing moved, went down or up, and nothing changed that could lie
    // under the pointer: the last test's answer stands.
    if (!in.pointerDown && !in.pointerUp && st.tested && in.pointer == st.testedAt && changes == st.testedChanges) {
        st.held = in.pointerHeld;
        return;
    }
    st.tested = true;
    st.testedAt = in.pointer;
    st.testedChanges = changes;
    Drawable* hit = HitTest(in.pointer);
    Object* over = hit ? &hit->object() : nullptr;

    // Hover: every object from the hit up to its root is under the pointer.
    std::vector<Ref<Object>> chain;
    for (Object* o = over; o; o = o->Parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<Object>>& v, Object* o) {
        return std::any_of(v.begin(), v.end(), [o](const Ref<Object>& r) { return r.get() == o; });
    };
    auto old = st.hovered;
    st.hovered = chain;
    for (auto& r : old)
        if (Object* o = r.get(); o && !contains(chain, o))
            Each<HoverTaker>(*o, [&](HoverTaker& h) { h.OnHoverEnd(ev); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (Object* o = it->get(); o && !contains(old, o))
            Each<HoverTaker>(*o, [&](HoverTaker& h) { h.OnHoverStart(ev); });

    st.held = in.pointerHeld || (in.pointerDown && !in.pointerUp);
    if (in.pointerDown) {
        Object* target = PressTarget(over);
        State().pressed = target;
        if (Pressable* s = target ? First<Pressable>(*target) : nullptr) {
            State().selected = s->acceptsInput ? target : nullptr;
        } else {
            State().selected = nullptr;
        }
        if (target) Each<PressTaker>(*target, [&](PressTaker& h) { h.OnPress(ev); });
    }
    if (in.pointerUp) {
        Object* p = State().pressed.get();
        State().pressed.reset();
        if (p && ClickTarget(over) == p) {
            auto* b = p->Get<Button>();
            if (b && b->acceptsInput && b->enabled() && p->IsShown()) {
                if (!b->sound.empty()) Audio::Play(b->sound);
                Audio::TapVibrate();
                b->onClick.Fire();
            }
        }
    }
}

Look PointerRouter::LookOf(const Object& obj) {
    const Pressable* s = First<Pressable>(obj);
    return s ? LookReader().Of(obj, *s) : Look::Normal;
}

LookReader::LookReader() {
    const EventState& st = State();
    held_ = st.held;
    pressed_ = st.pressed.get();
    for (const Ref<Object>& r : st.hovered) {
        const Object* o = r.get();
        if (!o) continue;
        if (hoveredCount_ == kMaxHovered) {
            tooDeep_ = true;
            break;
        }
        hovered_[hoveredCount_++] = o;
    }
}

Look LookReader::Of(const Object& obj, const Pressable& s) const {
    if (!s.acceptsInput) return Look::Disabled;
    bool over = false;
    if (tooDeep_) {
        const auto& hovered = State().hovered;
        over = std::any_of(hovered.begin(), hovered.end(), [&](const Ref<Object>& r) { return r.get() == &obj; });
    } else {
        for (int i = 0; i < hoveredCount_ && !over; ++i) over = hovered_[i] == &obj;
    }
    if (held_ && pressed_ == &obj && over) return Look::Pressed;
    if (over && !held_) return Look::Hover;
    return Look::Normal;
}

Object* PointerRouter::Selected() { return State().selected.get(); }
void PointerRouter::Select(Object* obj) { State().selected = obj; }

}  // namespace eng
