#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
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
//        "property": "position"|"rotation"|"scale"|"alpha"|"sprite"|"active",
//        "keys": [[time, value], ...]}]}
// A state with "next" goes there when its clip (played once) ends.
// With "restart": true the default state plays again from its start each time
// the animator becomes live (its object shown again, or the animator enabled):
// a flash authored so replays whenever it is switched on, and its clip may
// switch its own object off at the end ("active" track).
class Animator : public Component {
public:
    nlohmann::json controller;

    // Fire a trigger: a transition on it is taken at the next update.
    void Fire(const std::string& name);
    // Set a boolean parameter; transitions on it are checked every update.
    void SetFlag(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state now playing.
    const std::string& CurrentState() const { return state_; }
    // Seconds into the current state's clip.
    float StateTime() const { return stateTime_; }

    void Setup() override;
    void OnActivated() override;
    void Update() override;

    static void Register(Fields<Animator>& f);
    // Vet authored controller data, so a bad clip fails at load, not in play.
    static void Check(const nlohmann::json& controller, LoadContext& c);

private:
    // The controller in typed form, built once at set-up from the field,
    // which was vetted at load; an update reads only this.
    enum class Property { Position, Scale, Rotation, Alpha, Sprite, Active };
    struct Key {
        float time = 0;
        Vec2 vec;            // position, scale
        float number = 0;    // rotation, alpha
        std::string sprite;  // sprite
        bool on = false;     // active
    };
    struct Track {
        std::string target;  // a path below the animator's object; empty: the object itself
        Property property = Property::Position;
        std::vector<Key> keys;
    };
    struct State {
        bool hasClip = false;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        std::optional<std::string> next;
    };
    struct Transition {
        std::string from = "Any";
        std::string to;
        std::optional<std::string> trigger;
        std::optional<std::string> flag;
        bool value = true;
    };

    void Build();
    const State* Current() const;
    void Enter(const std::string& state);
    void Apply();

    bool hasController_ = false;
    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::string state_;
    float stateTime_ = 0;
    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;
};

}  // namespace eng
