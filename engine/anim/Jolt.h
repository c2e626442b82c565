#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/base/Math.h"

namespace eng {

class Object;
template <class T>
class Fields;

// A short answer to a tap, played on the object's rect in game time and
// leaving it where it was: Shake (side to side, "no") or Pop (a swell, "got
// it"). The offset it adds is taken back each frame, so whatever else moves
// the object meanwhile keeps its own say. Added by the scene or at run time.
class Jolt : public Component {
public:
    enum class Kind { Shake, Pop };
    Kind kind = Kind::Shake;
    float seconds = 0.32f;
    // Shake: pixels side to side; Pop: how much bigger at the peak (0.25 = 25 %).
    float strength = 16;
    // Pop: a rect the swell stays inside, with everything below the object,
    // 4 canvas pixels clear of its edge where it was so at rest (the slot a
    // count sits in, its border stroke); none: no bound. The swell is then about the middle of
    // what it swells and no bigger than that rect allows.
    Ref<Object> within;

    // Play from the start (again, if it is playing).
    void Play();
    bool IsPlaying() const { return left_ > 0; }
    // How many times it was played (tests, and the bots' view of a refusal).
    int Plays() const { return plays_; }

    void Update() override;
    double UpdateDue() const override;
    void OnDeactivated() override;

    static void Register(Fields<Jolt>& f);

private:
    void Apply(float t);
    void FitWithin();
    float left_ = 0;
    float peak_ = 0;         // this play's strength, once bounded
    Vec2 pivot_{};           // canvas point the pop swells about, in the parent's units from the rect's centre
    bool aboutPivot_ = false;
    Vec2 offset_{};
    Vec2 scale_{1, 1};
    int plays_ = 0;
};

// Play `kind` on `o`, adding a Jolt of that kind there if it has none; a
// pop stays inside `within` when one is given.
void PlayJolt(Object& o, Jolt::Kind kind, Object* within = nullptr);

}  // namespace eng
