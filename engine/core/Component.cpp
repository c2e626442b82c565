/*
 * Connects a component's switches, sequences and removal to its object and the current World.
 * Enabling or destroying one sets the flag first and tells the world afterwards, so the world
 * reads the new state. Sequences started here stay in the component's own list, which is killed
 * with it. Class numbers, handed out on demand, index a process-wide table of classes found to
 * have no Update.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/base/Clock.h"
#include "engine/core/World.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace eng {

Component::Component() = default;

Component::~Component() {
    Expire();
    DestroySequences();
}

Rect& Component::rect() const { return owner_->rect; }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (owner_ && World::HasCurrent()) {
        World& world = World::Current();
        world.Changed();
        if (started_) world.LivenessChanged(this);
    }
    // A component not yet set up gets neither call; RefreshShown checks enabled_ when it first
    // wakes it.
    if (owner_ && awoken_ && owner_->IsShown()) {
        if (e) OnActivated();
        else OnDeactivated();
    }
}

bool Component::IsLive() const { return enabled_ && owner_ && owner_->IsShown(); }

SequenceHandle Component::StartSequence(Sequence seq) {
    auto state = std::make_shared<SequenceState>();
    auto h = seq.Release();
    h.promise().state = state;
    state->handle = h;
    state->owner = this;
    state->ownerName = owner_ ? owner_->Path() : std::string("?");
    // Ended sequences are dropped only here, so RunningSequences has to skip them when it counts.
    std::erase_if(sequences_, [](auto& s) { return s->Ended(); });
    sequences_.push_back(state);
    Sequences::Add(state);
    // Resumed last, so the body already finds itself listed, with its owner set, when it runs to
    // its first wait.
    state->Resume();
    return SequenceHandle(state);
}

int Component::RunningSequences() const {
    int n = 0;
    for (auto& s : sequences_)
        if (!s->Ended()) ++n;
    return n;
}

void Component::DestroySequences() {
    // Moved out first, so a Kill that leads back to this component cannot disturb the list being
    // walked.
    auto seqs = std::move(sequences_);
    sequences_.clear();
    for (auto& s : seqs) s->Kill();
}

void Component::RegisterHostMethod(const std::string& method, std::function<void(const std::string&)> fn) {
    for (auto& m : hostMethods_)
        if (m.first == method) { m.second = std::move(fn); return; }
    hostMethods_.emplace_back(method, std::move(fn));
}

namespace {
std::vector<char>& NoUpdateClasses() {
    static std::vector<char> classes;
    return classes;
}
}  // namespace

double Component::UpdateDue() const { return Due::kNextFrame; }

// Reached through the virtual call only when a class has no override, which marks its number: id 5
// grows an empty table to 6 entries. An override must not call this, or its class is marked too.
void Component::Update() {
    auto& classes = NoUpdateClasses();
    const size_t id = size_t(ClassId());
    if (classes.size() <= id) classes.resize(id + 1, 0);
    classes[id] = 1;
}

bool Component::HasNoUpdate(int classId) {
    const auto& classes = NoUpdateClasses();
    return size_t(classId) < classes.size() && classes[size_t(classId)];
}

int Component::ClassIdOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> ids;
    // The size is read before the insertion, so new classes get 0, 1, 2 and so on; a known class
    // keeps its number.
    auto [it, added] = ids.try_emplace(std::type_index(type), int(ids.size()));
    return it->second;
}

void Component::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    World& world = World::Current();
    world.QueueDestroy(c);
    // One going takes no hits from now on.
    world.Changed();
    if (c->started_) world.LivenessChanged(c);
}

}  // namespace eng
