#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/base/Math.h"

namespace eng {

template <class T>
class Fields;
struct LoadContext;

// Animation controller: states with clips authored in scene data, and
// transitions on triggers and booleans. Disabling stops a clip where it is.
//
// Scene data (field "controller"):
// {"default": "Idle",
//  "states": {"Idle": {"clip": CLIP}, "Eat": {"clip": CLIP, "next": "Idle"}},
//  "transitions": [{"from": "Any"|STATE, "to": STATE, "trigger": NAME} |
//                  {"from": ..., "to": ..., "bool": NAME, "value": true}]}
// CLIP: {"length": seconds, "loop": bool, "tracks": [{"target": "child/path" or "",
//        "property": "position"|"rotation"|"scale"|"alpha"|"sprite"|"shown",
//        "keys": [[time, value], ...]}]}
// A state with "next" goes there when its clip (played once) ends.
// With "restart": true the default state plays again from its start each time
// the animator becomes live (its object shown again, or the animator enabled):
// a flash authored so replays whenever it is switched on, and its clip may
// switch its own object off at the end ("shown" track).
class Animator : public Component {
public:
    nlohmann::json controller;

    // Fire a trigger: a transition on it is taken at the next update.
    void Fire(const std::string& name);
    // Set a boolean parameter; transitions on it are checked every update.
    void SetFlag(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state now playing ("" before the first).
    const std::string& CurrentState() const;
    // Seconds into the current state's clip.
    float StateTime() const { return stateTime_; }

    void Setup() override;
    void OnActivated() override;
    void Update() override;
    // Every frame while a clip moves something or a transition is to be
    // taken; otherwise (a clip that has ended, a state with nothing to move)
    // it waits for what other steps do.
    double UpdateDue() const override;

    static void Register(Fields<Animator>& f);
    // Vet authored controller data, so a bad clip fails at load, not in
    // play: its values, the states it names, and (once the scene's objects
    // exist) the objects its tracks move below the animator's own.
    static void Check(Animator& self, const nlohmann::json& controller, LoadContext& c);

private:
    // The controller in typed form, built once at set-up from the field,
    // which was vetted at load: states, transitions and parameters by
    // number, each track's object found. An update compares no names.
    enum class Property { Position, Scale, Rotation, Alpha, Sprite, Shown };
    static constexpr int kNone = -1;  // no state; as a transition's "from": any state
    struct Key {
        float time = 0;
        Vec2 vec;            // position, scale
        float number = 0;    // rotation, alpha
        std::string sprite;  // sprite
        bool on = false;     // active
    };
    struct Track {
        std::string target;  // a path below the animator's object; empty: the object itself
        Ref<Object> object;  // the target, found at set-up (again when it is gone)
        Property property = Property::Position;
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        bool hasClip = false;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        int next = kNone;
    };
    struct Transition {
        int from = kNone;
        int to = kNone;
        int trigger = kNone;  // a trigger's number, or
        int flag = kNone;     // a boolean's number
        bool value = true;
    };
    // A trigger or boolean by name; fired or set before the controller is
    // built, it is kept all the same.
    struct Param {
        std::string name;
        int count = 0;      // a trigger: times fired and not yet used
        bool on = false;    // a boolean
    };

    void Build();
    int StateNamed(const std::string& name) const;
    static int ParamNamed(std::vector<Param>& params, const std::string& name);
    const State* Current() const;
    void Enter(int state);
    // `t` would be taken now: it leaves this state (or any), and its trigger is set or its flag holds.
    bool Ready(const Transition& t) const;
    void Apply();

    bool hasController_ = false;
    bool restart_ = false;
    int default_ = kNone;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int state_ = kNone;
    float stateTime_ = 0;
    std::vector<Param> flags_;
    std::vector<Param> triggers_;
};

}  // namespace eng
