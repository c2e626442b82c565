#pragma once
#include "engine/core/Component.h"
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
    float left_ = 0;
    Vec2 offset_{};
    Vec2 scale_{1, 1};
    int plays_ = 0;
};

// Play `kind` on `o`, adding a Jolt of that kind there if it has none.
void PlayJolt(Object& o, Jolt::Kind kind);

}  // namespace eng
