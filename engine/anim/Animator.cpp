/*
 * Plays keyframed clips on an object and those below it, driven by a small state machine described
 * in a JSON controller. Check validates that JSON when it is loaded, and Build turns it into
 * tables that name states, triggers and flags by index. Game code calls Fire and SetFlag; Update
 * then takes at most one ready transition, advances the time in the state, and has Apply write the
 * sampled values into the target objects. UpdateDue reads the same state to tell how soon Update
 * is needed again. Setup must run before the other steps have anything to play.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/base/Clock.h"
#include "engine/ui/Widgets.h"

namespace eng {

void Animator::Register(Fields<Animator>& f) { f.Add("controller", &Animator::controller, &Animator::Check); }

namespace {
// Write one of a rect's values; a value that changes tells the world.
template <class V> void MoveRect(const Object& o, V& field, const V& value) {
    // A clip holding still writes the same value on each Apply; returning here keeps the world
    // from being told of moves that did not happen.
    if (field == value) return;
    field = value;
    World::Current().Moved(o);
}
bool IsVec2(const nlohmann::json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }
}  // namespace

// Works in two passes. The first tests the shape and type of each part; the second tests that the
// names used refer to states that exist. The second reads with get<std::string>() and no type
// tests of its own, so a new field read there needs its test in the first pass.
void Animator::Check(Animator& self, const nlohmann::json& j, LoadContext& c) {
    // A null controller is allowed: Build then sees no object and the animator does nothing.
    if (j.is_null()) return;
    if (!j.is_object()) c.Fail("expected a controller object, found " + j.dump());
    if (j.contains("default") && !j["default"].is_string()) c.Fail("\"default\" must be a state name");
    if (j.contains("restart") && !j["restart"].is_boolean()) c.Fail("\"restart\" must be true or false");
    if (j.contains("states")) {
        if (!j["states"].is_object()) c.Fail("\"states\" must be an object of states");
        for (auto& [name, st] : j["states"].items()) {
            const std::string at = "state \"" + name + "\": ";
            if (!st.is_object()) c.Fail(at + "expected an object");
            if (st.contains("next") && !st["next"].is_string()) c.Fail(at + "\"next\" must be a state name");
            if (!st.contains("clip")) continue;
            const auto& clip = st["clip"];
            if (!clip.is_object()) c.Fail(at + "\"clip\" must be an object");
            if (clip.contains("length") && !clip["length"].is_number()) c.Fail(at + "\"length\" must be a number");
            if (clip.contains("loop") && !clip["loop"].is_boolean()) c.Fail(at + "\"loop\" must be true or false");
            if (!clip.contains("tracks")) continue;
            if (!clip["tracks"].is_array()) c.Fail(at + "\"tracks\" must be a list");
            for (auto& t : clip["tracks"]) {
                if (!t.is_object()) c.Fail(at + "a track must be an object");
                if (t.contains("target") && !t["target"].is_string()) c.Fail(at + "a track's \"target\" must be a path");
                // A track without a property reads as an empty name, which the next test refuses.
                const std::string prop = t.value("property", "");
                if (prop != "position" && prop != "scale" && prop != "rotation" && prop != "alpha" && prop != "sprite" &&
                    prop != "shown")
                    c.Fail(at + "unknown track property \"" + prop + "\"");
                if (!t.contains("keys") || !t["keys"].is_array()) c.Fail(at + "track \"" + prop + "\" needs a list of keys");
                for (auto& k : t["keys"]) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                        c.Fail(at + "track \"" + prop + "\": a key is [time, value], found " + k.dump());
                    const auto& v = k[1];
                    // The property decides the form of a key's value: [0.5, [10, 20]] suits
                    // position or scale, [0.5, 90] rotation or alpha, [0.5, "dish"] sprite and
                    // [0.5, true] shown.
                    const bool ok = (prop == "position" || prop == "scale") ? IsVec2(v)
                                    : (prop == "rotation" || prop == "alpha") ? v.is_number()
                                    : prop == "sprite"                        ? v.is_string()
                                                                              : v.is_boolean();
                    if (!ok) c.Fail(at + "track \"" + prop + "\": bad value " + v.dump());
                }
            }
        }
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) c.Fail("\"transitions\" must be a list");
        for (auto& t : j["transitions"]) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string())
                c.Fail("a transition needs \"to\", found " + t.dump());
            if (t.contains("from") && !t["from"].is_string()) c.Fail("a transition's \"from\" must be a state name");
            if (t.contains("trigger") && !t["trigger"].is_string()) c.Fail("a transition's \"trigger\" must be a name");
            if (t.contains("bool") && !t["bool"].is_string()) c.Fail("a transition's \"bool\" must be a name");
            if (t.contains("value") && !t["value"].is_boolean()) c.Fail("a transition's \"value\" must be true or false");
        }
    }
    // Every state named must be one of "states".
    auto isState = [&j](const std::string& name) { return j.contains("states") && j["states"].contains(name); };
    if (j.contains("default") && !isState(j["default"].get<std::string>()))
        c.Fail("\"default\" names no state \"" + j["default"].get<std::string>() + "\"");
    std::vector<std::pair<std::string, std::string>> targets;  // (state, path) for each track below the object
    if (j.contains("states")) {
        for (auto& [name, st] : j["states"].items()) {
            if (st.contains("next") && !isState(st["next"].get<std::string>()))
                c.Fail("state \"" + name + "\": \"next\" names no state \"" + st["next"].get<std::string>() + "\"");
            if (!st.contains("clip") || !st["clip"].contains("tracks")) continue;
            for (auto& t : st["clip"]["tracks"])
                if (t.contains("target") && !t["target"].get<std::string>().empty())
                    targets.emplace_back(name, t["target"].get<std::string>());
        }
    }
    if (j.contains("transitions")) {
        for (auto& t : j["transitions"]) {
            const std::string to = t["to"].get<std::string>();
            if (!isState(to)) c.Fail("a transition's \"to\" names no state \"" + to + "\"");
            // "Any" is a reserved word here and the default, so a state of that name cannot be
            // singled out as a "from".
            const std::string from = t.value("from", "Any");
            if (from != "Any" && !isState(from)) c.Fail("a transition's \"from\" names no state \"" + from + "\"");
        }
    }
    // The objects the tracks move, once the scene's objects exist.
    if (!targets.empty() && c.deferred) {
        // The callback runs after this function has returned, so it holds copies of the context
        // and the targets instead of references. The animator is held by plain pointer and must
        // still exist when the callback runs.
        LoadContext where = c;
        Animator* animator = &self;
        c.deferred->push_back([where, animator, targets]() {
            for (auto& [state, path] : targets)
                if (!animator->object().Find(path))
                    where.Fail("state \"" + state + "\": a track's target \"" + path + "\" is no object below this one");
        });
    }
}

// Rebuilds the states and transitions from the controller. Triggers and flags are deliberately
// left out of the clearing: what Fire or SetFlag stored before the build still counts, and indexes
// into those lists stay good.
void Animator::Build() {
    hasController_ = controller.is_object();
    states_.clear();
    transitions_.clear();
    default_ = kNone;
    restart_ = false;
    if (!hasController_) return;
    // An absent list reads as an empty one (held here: a range loop must not run over a temporary).
    static const nlohmann::json kNoObject = nlohmann::json::object(), kNoList = nlohmann::json::array();
    // Returns a reference into the controller, so a list is walked in place and not copied; the
    // fallback must therefore outlive the call, which the statics do.
    auto listed = [](const nlohmann::json& j, const char* key, const nlohmann::json& none) -> const nlohmann::json& {
        return j.contains(key) ? j[key] : none;
    };
    static const std::vector<std::pair<std::string, Property>> kProperties = {
        {"position", Property::Position}, {"scale", Property::Scale},   {"rotation", Property::Rotation},
        {"alpha", Property::Alpha},       {"sprite", Property::Sprite}, {"shown", Property::Shown}};
    const nlohmann::json& states = listed(controller, "states", kNoObject);
    // The states first, so a "next" can name any of them by number.
    for (auto& [name, st] : states.items()) {
        State state;
        state.name = name;
        states_.push_back(std::move(state));
    }
    // This second walk goes over the same object in the same order as the first, so i picks the
    // state made for this name.
    size_t i = 0;
    for (auto& [name, st] : states.items()) {
        State& state = states_[i++];
        if (st.contains("next")) state.next = StateNamed(st["next"].get<std::string>());
        if (!st.contains("clip")) continue;
        const auto& clip = st["clip"];
        state.hasClip = true;
        // Without a length the clip has no end: time is neither wrapped nor clamped, the last key
        // holds once passed, and "next" is not followed.
        state.length = clip.value("length", 0.0f);
        state.loop = clip.value("loop", false);
        for (auto& t : listed(clip, "tracks", kNoList)) {
            Track track;
            track.target = t.value("target", "");
            const std::string property = t.value("property", "");
            for (auto& [n, p] : kProperties)
                if (n == property) track.property = p;
            for (auto& k : t["keys"]) {
                Key key;
                key.time = k[0].get<float>();
                const auto& v = k[1];
                // Only the member that fits the track's property is filled; Apply reads the same
                // one back.
                switch (track.property) {
                    case Property::Position:
                    case Property::Scale: key.vec = {v[0].get<float>(), v[1].get<float>()}; break;
                    case Property::Rotation:
                    case Property::Alpha: key.number = v.get<float>(); break;
                    case Property::Sprite: key.sprite = v.get<std::string>(); break;
                    case Property::Shown: key.on = v.get<bool>(); break;
                }
                track.keys.push_back(std::move(key));
            }
            // Looked up once here to spare a search per frame. It may come out null, in which case
            // Apply searches again.
            track.object = track.target.empty() ? &object() : object().Find(track.target);
            state.tracks.push_back(std::move(track));
        }
    }
    // A "from" naming no state never matches (the load refuses one; this is
    // for a controller set from code).
    constexpr int kNever = -2;
    for (auto& t : listed(controller, "transitions", kNoList)) {
        Transition tr;
        const std::string from = t.value("from", "Any");
        // In a transition kNone means "from any state", so an unknown name must not be stored as
        // kNone or it would match everywhere.
        if (from != "Any") tr.from = StateNamed(from) == kNone ? kNever : StateNamed(from);
        tr.to = StateNamed(t["to"].get<std::string>());
        // A trigger takes precedence when both are given. With neither, the transition is never
        // ready.
        if (t.contains("trigger")) tr.trigger = ParamNamed(triggers_, t["trigger"].get<std::string>());
        else if (t.contains("bool")) tr.flag = ParamNamed(flags_, t["bool"].get<std::string>());
        tr.value = t.value("value", true);
        transitions_.push_back(tr);
    }
    if (controller.contains("default")) default_ = StateNamed(controller["default"].get<std::string>());
    restart_ = controller.value("restart", false);
}

int Animator::StateNamed(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return kNone;
}

// Finds a parameter or appends it. Entries are not removed or reordered, so an index kept in a
// transition stays valid while new names are added, and a trigger may be fired before a transition
// mentions it.
int Animator::ParamNamed(std::vector<Param>& params, const std::string& name) {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return int(i);
    params.push_back(Param{name});
    return int(params.size()) - 1;
}

void Animator::Setup() {
    Build();
    if (default_ != kNone) Enter(default_);
}

// Starts over from the default state when the controller asks for it. Pending triggers are dropped
// first, or one fired earlier would move the animator off the default at the next Update; flags
// keep their values.
void Animator::OnActivated() {
    if (restart_ && default_ != kNone) {
        for (Param& t : triggers_) t.count = 0;
        Enter(default_);
    }
}

// A trigger may re-enter the current state and so restart its clip, since each firing is used up.
// A flag may not: it stays set, and a flag transition from "Any" to "run" would otherwise restart
// "run" on every frame and hold it near time 0.
bool Animator::Ready(const Transition& t) const {
    if (t.to == kNone || (t.from != kNone && t.from != state_)) return false;
    if (t.trigger != kNone) return triggers_[size_t(t.trigger)].count > 0;
    return t.flag != kNone && flags_[size_t(t.flag)].on == t.value && t.to != state_;
}

// Ready transitions come first, because they need a frame even when the current state has no clip
// or has finished. For a clip of length 0.5 played once with no next state, a state time of 0.5 or
// more means waiting for input; a looping clip with tracks needs each frame.
double Animator::UpdateDue() const {
    if (!hasController_) return Due::kOnInput;
    for (const Transition& t : transitions_)
        if (Ready(t)) return Due::kNextFrame;
    const State* st = Current();
    if (!st) return Due::kOnInput;
    // Played once: it moves until its end, then holds there (or goes on to its next state).
    if (!st->loop && st->length > 0) return stateTime_ < st->length || st->next != kNone ? Due::kNextFrame : Due::kOnInput;
    return st->tracks.empty() ? Due::kOnInput : Due::kNextFrame;
}

// Firings are counted, so two before an Update can drive two transitions, one per frame.
void Animator::Fire(const std::string& name) { triggers_[size_t(ParamNamed(triggers_, name))].count++; }
void Animator::SetFlag(const std::string& name, bool value) { flags_[size_t(ParamNamed(flags_, name))].on = value; }
// Unlike SetFlag, asking for an unknown name does not add it.
bool Animator::GetBool(const std::string& name) const {
    for (const Param& f : flags_)
        if (f.name == name) return f.on;
    return false;
}

// Returns a reference, hence the static empty string for no state. A state's name lives in the
// table, so the reference must not be kept across a Build.
const std::string& Animator::CurrentState() const {
    static const std::string kNoState;
    return state_ == kNone ? kNoState : states_[size_t(state_)].name;
}

// Null both for no state and for a state without a clip: either way there is nothing to play.
const Animator::State* Animator::Current() const {
    return state_ != kNone && states_[size_t(state_)].hasClip ? &states_[size_t(state_)] : nullptr;
}

// Expects a valid index. Applying at once puts the state's first pose in place without waiting for
// the next Update; a state without a clip leaves the objects as they were.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    Apply();
}

void Animator::Update() {
    if (!hasController_) return;
    // Transitions: the first that matches, in authored order.
    for (const Transition& t : transitions_) {
        if (!Ready(t)) continue;
        // A trigger is used up by the transition it fires.
        if (t.trigger != kNone) --triggers_[size_t(t.trigger)].count;
        Enter(t.to);
        // Enter has changed the current state, so going on would test the remaining transitions
        // against the new one and could chain several in a frame.
        break;
    }
    // Triggers not used this frame stay set, as an animator's do.
    stateTime_ += Clock::delta;
    if (const State* st = Current(); st && !st->loop && st->length > 0 && stateTime_ >= st->length && st->next != kNone) {
        const int next = st->next;
        // The end pose is written before leaving, so values the next state does not animate rest
        // at their final keys. With length 0.5, a time of 0.51 is clamped to 0.5 here; the next
        // state starts at 0 and the extra 0.01 is dropped.
        Apply();
        Enter(next);
        return;
    }
    Apply();
}

namespace {
// With a equal to b this gives back exactly a, so a held key compares equal in MoveRect and
// reports no move.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
}  // namespace

// Samples the current clip at the state time and writes the results; it does not change the time,
// so calling it twice is harmless.
void Animator::Apply() {
    if (!Current()) return;
    State* st = &states_[size_t(state_)];
    float t = stateTime_;
    // Only the local time wraps: with length 2, a state time of 5 samples at 1.
    if (st->loop && st->length > 0) t = std::fmod(t, st->length);
    else if (st->length > 0) t = std::min(t, st->length);
    for (auto& track : st->tracks) {
        if (track.keys.empty()) continue;
        Object* o = track.object.get();
        if (!o) {
            // The target may have been absent at Build or gone since. A failed search skips this
            // track alone and is tried again at the next Apply.
            o = track.target.empty() ? &object() : object().Find(track.target);
            if (!o) continue;
            track.object = o;
        }
        // The keys around `t` and how far between them it lies.
        const auto& keys = track.keys;
        // Keys must be in time order, since the scan stops at the first one later than t. With
        // keys at 0, 0.2 and 0.5 and t = 0.3, i ends at 1 and u is 0.1 / 0.3, about 0.33. Of two
        // keys at the same time the later one wins once that time is reached, which makes a jump.
        size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
        const Key& a = keys[i];
        // Before the first key and from the last one on there is nothing to blend towards, so the
        // nearest key's value holds.
        const bool hold = i + 1 >= keys.size() || t <= a.time;
        const Key& b = hold ? a : keys[i + 1];
        const float u = hold || b.time <= a.time ? 0.0f : (t - a.time) / (b.time - a.time);
        switch (track.property) {
            // A rect that moves may move under a resting pointer: the world hears of it.
            case Property::Position: MoveRect(*o, o->rect.pos, Lerp(a.vec, b.vec, u)); break;
            case Property::Scale: MoveRect(*o, o->rect.scale, Lerp(a.vec, b.vec, u)); break;
            case Property::Rotation: MoveRect(*o, o->rect.rotation, Lerp(a.number, b.number, u)); break;
            case Property::Alpha:
                // Alpha goes to the drawable's colour; an object without one is passed over.
                if (auto* g = o->Get<Drawable>()) g->color.a = Lerp(a.number, b.number, u);
                break;
            case Property::Sprite:
                // Sprites and shown flags cannot be blended: they keep the earlier key's value
                // until the next key's time comes.
                if (auto* img = o->Get<Image>()) img->sprite = a.sprite;
                break;
            case Property::Shown: o->SetShown(a.on); break;
        }
    }
}

}  // namespace eng
