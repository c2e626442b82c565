#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Clock.h"
#include "engine/ui/Widgets.h"

namespace eng {

void Animator::Register(Fields<Animator>& f) { f.Add("controller", &Animator::controller, &Animator::Check); }

namespace {
bool IsVec2(const nlohmann::json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }
}  // namespace

void Animator::Check(const nlohmann::json& j, LoadContext& c) {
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
                const std::string prop = t.value("property", "");
                if (prop != "position" && prop != "scale" && prop != "rotation" && prop != "alpha" && prop != "sprite" &&
                    prop != "active")
                    c.Fail(at + "unknown track property \"" + prop + "\"");
                if (!t.contains("keys") || !t["keys"].is_array()) c.Fail(at + "track \"" + prop + "\" needs a list of keys");
                for (auto& k : t["keys"]) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                        c.Fail(at + "track \"" + prop + "\": a key is [time, value], found " + k.dump());
                    const auto& v = k[1];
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
}

void Animator::Setup() {
    if (controller.is_object() && controller.contains("default") && controller["default"].is_string())
        Enter(controller["default"].get<std::string>());
}

void Animator::OnActivated() {
    if (controller.is_object() && controller.value("restart", false) && controller.contains("default") &&
        controller["default"].is_string()) {
        triggers_.clear();
        Enter(controller["default"].get<std::string>());
    }
}

void Animator::Fire(const std::string& name) { triggers_.push_back(name); }
void Animator::SetFlag(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    Apply();
}

void Animator::Update() {
    if (!controller.is_object()) return;
    // Transitions: the first that matches, in authored order.
    if (controller.contains("transitions") && controller["transitions"].is_array()) {
        for (auto& t : controller["transitions"]) {
            if (!t.is_object()) continue;
            const std::string from = t.value("from", "Any");
            const std::string to = t.value("to", "");
            if (to.empty() || (from != "Any" && from != state_)) continue;
            bool take = false;
            if (t.contains("trigger") && t["trigger"].is_string()) {
                auto it = std::find(triggers_.begin(), triggers_.end(), t["trigger"].get<std::string>());
                if (it != triggers_.end()) {
                    triggers_.erase(it);
                    take = true;
                }
            } else if (t.contains("bool") && t["bool"].is_string()) {
                take = GetBool(t["bool"].get<std::string>()) == t.value("value", true) && to != state_;
            }
            if (take) {
                Enter(to);
                break;
            }
        }
    }
    // Triggers not used this frame stay set, as an animator's do.
    stateTime_ += Clock::delta;
    const nlohmann::json* st = nullptr;
    if (controller.contains("states") && controller["states"].contains(state_)) st = &controller["states"][state_];
    if (st && st->is_object() && st->contains("clip") && (*st)["clip"].is_object()) {
        const auto& clip = (*st)["clip"];
        const float length = clip.value("length", 0.0f);
        if (!clip.value("loop", false) && length > 0 && stateTime_ >= length && st->contains("next") &&
            (*st)["next"].is_string()) {
            Apply();
            Enter((*st)["next"].get<std::string>());
            return;
        }
    }
    Apply();
}

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The key pair around `t` and how far between them it lies.
bool IsKey(const nlohmann::json& k) { return k.is_array() && k.size() == 2 && k[0].is_number(); }

template <class F>
void Sample(const nlohmann::json& keys, float t, F apply) {
    // Malformed authored keys are skipped rather than read out of bounds.
    if (!keys.is_array() || keys.empty()) return;
    for (auto& k : keys)
        if (!IsKey(k)) return;
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1][0].get<float>() <= t) ++i;
    const auto& a = keys[i];
    if (i + 1 >= keys.size() || t <= a[0].get<float>()) {
        apply(a[1], a[1], 0.0f);
        return;
    }
    const auto& b = keys[i + 1];
    const float ta = a[0].get<float>(), tb = b[0].get<float>();
    apply(a[1], b[1], tb > ta ? (t - ta) / (tb - ta) : 0.0f);
}
}  // namespace

void Animator::Apply() {
    if (!controller.is_object() || !controller.contains("states") || !controller["states"].contains(state_)) return;
    const auto& st = controller["states"][state_];
    if (!st.is_object() || !st.contains("clip") || !st["clip"].is_object()) return;
    const auto& clip = st["clip"];
    const float length = clip.value("length", 0.0f);
    float t = stateTime_;
    if (clip.value("loop", false) && length > 0) t = std::fmod(t, length);
    else if (length > 0) t = std::min(t, length);
    if (!clip.contains("tracks") || !clip["tracks"].is_array()) return;
    for (auto& track : clip["tracks"]) {
        if (!track.is_object() || !track.contains("keys")) continue;
        const std::string target = track.value("target", "");
        Object* o = target.empty() ? &object() : object().Find(target);
        if (!o) continue;
        const std::string prop = track.value("property", "");
        const auto& keys = track["keys"];
        if (prop == "position" || prop == "scale") {
            Sample(keys, t, [&](const nlohmann::json& a, const nlohmann::json& b, float u) {
                Vec2 v{Lerp(a[0].get<float>(), b[0].get<float>(), u), Lerp(a[1].get<float>(), b[1].get<float>(), u)};
                if (prop == "position") o->rect.pos = v;
                else o->rect.scale = v;
            });
        } else if (prop == "rotation") {
            Sample(keys, t, [&](const nlohmann::json& a, const nlohmann::json& b, float u) {
                o->rect.rotation = Lerp(a.get<float>(), b.get<float>(), u);
            });
        } else if (prop == "alpha") {
            Sample(keys, t, [&](const nlohmann::json& a, const nlohmann::json& b, float u) {
                if (auto* g = o->Get<Graphic>()) g->color.a = Lerp(a.get<float>(), b.get<float>(), u);
            });
        } else if (prop == "sprite") {
            Sample(keys, t, [&](const nlohmann::json& a, const nlohmann::json&, float) {
                if (auto* img = o->Get<Image>()) img->sprite = a.get<std::string>();
            });
        } else if (prop == "active") {
            Sample(keys, t, [&](const nlohmann::json& a, const nlohmann::json&, float) { o->SetActive(a.get<bool>()); });
        }
    }
}

}  // namespace eng
