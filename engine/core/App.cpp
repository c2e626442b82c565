/*
 * Runs one app at a time: it sets the process-wide services to a fresh state, owns the scene's
 * root objects and advances everything frame by frame. Step fixes the order: time and input,
 * pointer events, Start, Update, sequences, removals and scene change, then drawing. Destroy and
 * LoadScene requests are only queued during a frame and carried out in EndOfFrame, so objects stay
 * in place while callbacks run. Passes that call component code work from a collected list,
 * because that code may change the tree.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Clock.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"
#include "engine/seq/Sequence.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"

namespace eng {
namespace {
App* current = nullptr;

// Depth first, parent before children. With includeInactive false, an inactive object cuts off its
// whole subtree, even children whose own flag is on.
void Walk(Object& o, std::vector<Object*>& out, bool includeInactive) {
    if (!includeInactive && !o.IsActiveSelf()) return;
    out.push_back(&o);
    for (auto& k : o.Children()) Walk(*k, out, includeInactive);
}
}  // namespace

App::App(AppConfig config) : config_(std::move(config)), drawList_(std::make_unique<DrawList>()) {
    // Checked before any shared state is touched. A constructor that throws runs no destructor, so
    // the app already running stays current.
    if (current) throw std::logic_error("only one App may run at a time");
    current = this;
    if (!config_.store) config_.store = std::make_shared<MemoryStore>();
    RegisterEngineTypes();
    // A new run starts exactly as a fresh launch would.
    Clock::Reset();
    Input::Reset();
    Random::InitState(config_.seed);
    Log::Clear();
    Sequences::Reset();
    EventSystem::Reset();
    HostMessages::Reset();
    Host::Set(config_.host);
    Resources::SetRoot(config_.assetsDir);
    // Last, so these resets meet engine services that are already fresh.
    for (auto& reset : config_.staticResets) reset();
}

// Takes roots from the back and reads the list again each round, so a root added by an OnDestroy
// goes too. This relies on DestroyNow removing the root from roots_.
App::~App() {
    // Tear the world down while this app is still current.
    while (!roots_.empty()) roots_.back()->DestroyNow();
    // After the objects, since their OnDeactivated and OnDestroy may still use these services.
    Sequences::Reset();
    EventSystem::Reset();
    Host::Set(nullptr);
    current = nullptr;
}

App& App::Current() {
    if (!current) throw std::logic_error("no App is running");
    return *current;
}
bool App::HasCurrent() { return current != nullptr; }

void App::Begin(int firstScene) { LoadSceneNow(firstScene); }

void App::Step(float unscaledDelta, const InputFrame& input) {
    // 1. Time, input and host callbacks.
    Clock::frame++;
    Clock::realDelta = unscaledDelta;
    Clock::realTime += unscaledDelta;
    // A delta of 0.016 at scale 0.5 adds 0.008 of game time; at scale 0 only realTime moves on.
    Clock::delta = unscaledDelta * Clock::scale;
    // Summed in double, then rounded. At 262144 seconds neighbouring floats are 0.03125 apart, so
    // adding 0.01 directly to a float would change nothing.
    Clock::timeExact += double(Clock::delta);
    Clock::time = float(Clock::timeExact);
    Input::Set(input);
    DeliverHostMessages();
    // 2. Pointer events and selection.
    EventSystem::Process();
    // 3. Start; 4. Update; 5. sequences.
    RunStarts();
    RunUpdates();
    Sequences::ResumeReady();
    // 6. Deferred destroys, then a requested scene load.
    EndOfFrame();
    // 7. The draw list.
    Render();
}

void App::Render() {
    DrawList next = DrawList::Build(*this);
    // Must come before the move, which overwrites the previous frame's list.
    drawChanged_ = !(next == *drawList_);
    *drawList_ = std::move(next);
}

void App::DeliverHostMessages() { HostMessages::Deliver(*this); }

std::vector<Object*> App::AllObjects(bool includeInactive) const {
    std::vector<Object*> out;
    for (auto& r : roots_) Walk(*r, out, includeInactive);
    return out;
}

// First match in hierarchy order, inactive objects included.
Object* App::FindByName(const std::string& name) const {
    for (Object* o : AllObjects(true))
        if (o->name == name && !o->DestroyPending()) return o;
    return nullptr;
}

Object* App::FindPath(const std::string& path) const {
    std::vector<Object*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    return SceneLoader::FindIn(roots, path);
}

// Marks the root because LoadSceneNow looks at the flag on roots only; the whole tree around `obj`
// survives with it.
void App::KeepAcrossScenes(Object* obj) {
    Object* root = obj;
    while (root->Parent()) root = root->Parent();
    root->keepOnLoad = true;
}

Object* App::CreateObject(const std::string& name) { return Object::Attach(std::make_unique<Object>(name), nullptr); }

// The last request in a frame wins. A negative index counts as no request.
void App::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

int App::AddSceneLoaded(std::function<void(int)> fn) {
    sceneLoaded_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void App::RemoveSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](auto& l) { return l.first == id; });
}

// An index outside 0 to size, such as -1, appends.
void App::AddRoot(std::unique_ptr<Object> obj, int index) {
    if (index < 0 || index > int(roots_.size())) roots_.push_back(std::move(obj));
    else roots_.insert(roots_.begin() + index, std::move(obj));
}

// Ownership passes to the caller; nullptr when `obj` is not a root.
std::unique_ptr<Object> App::TakeRoot(Object* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void App::QueueDestroy(Object* obj) { destroyObjects_.emplace_back(obj); }
void App::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

void App::RunStarts() {
    // A component added by a Start is not in this list, so both its Start and its first Update
    // wait for the next frame.
    std::vector<Ref<Component>> todo;
    for (Object* o : AllObjects(false))
        if (o->IsActiveInTree())
            for (auto& c : o->Components())
                if (!c->started_ && c->enabled_ && c->awoken_ && !c->destroyPending_) todo.emplace_back(c.get());
    // Checked again because an earlier Start may have destroyed or disabled this one.
    for (auto& r : todo)
        if (Component* c = r.get(); c && !c->started_ && c->IsLive()) {
            // Set before the call, so a Start that throws is not run a second time.
            c->started_ = true;
            c->Start();
        }
}

void App::RunUpdates() {
    std::vector<Ref<Component>> todo;
    for (Object* o : AllObjects(false))
        if (o->IsActiveInTree())
            for (auto& c : o->Components())
                if (c->started_ && c->enabled_ && !c->destroyPending_) todo.emplace_back(c.get());
    for (auto& r : todo)
        if (Component* c = r.get(); c && c->IsLive()) c->Update();
}

void App::EndOfFrame() {
    // An OnDestroy may ask for more destroys: they go in this same frame.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Requests made by the callbacks below land in the emptied queue and are handled by the
        // next round of the loop.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            Object& o = c->object();
            if (c->awoken_ && c->enabled_ && o.IsActiveInTree()) c->OnDeactivated();
            if (c->awoken_) c->OnDestroy();
            c->DestroySequences();
            // The component leaves the list before it is deleted, so its destructor never runs
            // while components_ is being changed.
            std::unique_ptr<Component> gone;
            for (auto& p : o.components_)
                if (p.get() == c) gone = std::move(p);
            std::erase_if(o.components_, [](auto& p) { return !p; });
            gone.reset();
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) o->DestroyNow();
    }
    if (pendingScene_ >= 0) {
        const int idx = pendingScene_;
        // Cleared before loading, so a LoadScene call made during the load is kept for the next
        // frame.
        pendingScene_ = -1;
        LoadSceneNow(idx);
    }
}

void App::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(config_.scenes.size()))
        throw SceneError("scene build index " + std::to_string(buildIndex) + " is not in the build");
    const std::string file = config_.assetsDir + "/" + config_.scenes[buildIndex];
    // Build first: a broken file leaves the current scene as it was.
    std::vector<Object*> kept;
    for (auto& r : roots_)
        if (r->keepOnLoad) kept.push_back(r.get());
    auto fresh = SceneLoader::LoadFile(file, kept);
    // Collected first, as DestroyNow takes entries out of roots_.
    std::vector<Object*> old;
    for (auto& r : roots_)
        if (!r->keepOnLoad) old.push_back(r.get());
    for (Object* o : old) o->DestroyNow();
    EventSystem::Select(nullptr);
    // Set before attaching, so the Setup of new components already sees the new index.
    activeScene_ = buildIndex;
    for (auto& r : fresh) Object::Attach(std::move(r), nullptr);
    // A copy, since a listener may add or remove listeners while it runs.
    auto listeners = sceneLoaded_;
    for (auto& l : listeners) l.second(buildIndex);
}

}  // namespace eng
