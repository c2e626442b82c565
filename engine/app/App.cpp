#include "engine/app/App.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/EngineTypes.h"
#include "engine/app/RunState.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/base/Log.h"
#include "engine/ui/Widgets.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace eng {
namespace {
App* current = nullptr;
// Write the current language's text into every keyed text at or below `o`;
// a count's hole ("{}") reads 0 until the game writes the count.
void SayKeyedTexts(Object& o) {
    if (auto* t = o.Get<Text>(); t && !t->key.empty()) t->text = TextCatalogue::Say(t->key, {"0"});
    for (auto& c : o.Children()) SayKeyedTexts(*c);
}
}  // namespace

RunState::RunState(uint64_t seed, std::shared_ptr<HostActivity> activity, std::string assetsDir,
                   std::shared_ptr<void> programParts)
    : program(std::move(programParts)), resources(ResourceRoot{std::move(assetsDir)}), host(HostLink{std::move(activity)}) {
    Random::InitState(seed);
}

App::App(AppConfig config) : config_(std::move(config)), drawList_(std::make_unique<DrawList>()) {
    if (current) throw std::logic_error("only one App may run at a time");
    current = this;
    if (!config_.store) config_.store = std::make_shared<MemoryStore>();
    if (!config_.settings) config_.settings = std::make_shared<MemoryStore>();
    audio_.speakers = config_.speakers;
    audio_.catalogue = config_.sounds;
    audio_.settings = config_.settings.get();
    Audio::SetRun(&audio_);
    RegisterEngineTypes();
    // A new run starts exactly as a fresh launch would: with a new run state.
    state_ = std::make_unique<RunState>(config_.seed, config_.host, config_.assetsDir,
                                        config_.makeRunParts ? config_.makeRunParts() : nullptr);
    world_ = &state_->world.part;
}

App::~App() {
    // Tear the world down while this app and its run state are still current.
    while (!world_->Roots().empty()) world_->Roots().back()->DestroyNow();
    // A run that ends (window closed, quit, an error) leaves nothing unwritten.
    config_.store->Flush();
    config_.settings->Flush();
    // The run's music ends with it.
    if (audio_.speakers && !audio_.music.empty()) audio_.speakers->PlayMusic("");
    Audio::SetRun(nullptr);
    state_.reset();
    current = nullptr;
}

App& App::Current() {
    if (!current) throw std::logic_error("no App is running");
    return *current;
}
bool App::HasCurrent() { return current != nullptr; }

std::string App::PickLanguage(const std::string& launch, const std::string& chosen, const std::string& system) {
    if (!launch.empty()) return launch;
    if (!chosen.empty()) return chosen;
    return system.empty() ? TextCatalogue::kFallback : system;
}

bool App::ShowLanguage(const std::string& language, bool keep) {
    if (!TextCatalogue::SetLanguage(language)) {
        Log::Write("no catalogue for language " + language + ": showing " + TextCatalogue::Language());
        return false;
    }
    if (keep) config_.settings->SetText(kLanguageSetting, language);
    for (auto& r : world_->Roots()) SayKeyedTexts(*r);
    for (Object* o : world_->AllObjects(true))
        for (auto& c : o->Components()) c->TextsChanged();
    return true;
}

void App::Begin(int firstScene) {
    const std::string language =
        PickLanguage(config_.language, config_.settings->GetText(kLanguageSetting), config_.systemLanguage);
    if (!TextCatalogue::SetLanguage(language) && language != TextCatalogue::kFallback)
        Log::Write("no catalogue for language " + language + ": showing " + TextCatalogue::Language());
    LoadSceneNow(firstScene);
    config_.store->Flush();
    config_.settings->Flush();
}

void App::Step(float unscaledDelta, const InputFrame& input) {
    // 1. Time, input and host callbacks.
    ClockState& clock = state_->clock.part;
    clock.frame++;
    clock.realDelta = unscaledDelta;
    clock.realTime += unscaledDelta;
    clock.delta = unscaledDelta * clock.scale;
    clock.timeExact += double(clock.delta);
    clock.time = float(clock.timeExact);
    Input::Set(input);
    DeliverHostMessages();
    // 2. Pointer events and selection.
    PointerRouter::Process();
    // 3. Start; 4. Update; 5. sequences.
    RunStarts();
    RunUpdates();
    Sequences::ResumeReady();
    // 6. Deferred destroys, then a requested scene load; the frame's store
    // writes land together, as one rewrite.
    EndOfFrame();
    config_.store->Flush();
    config_.settings->Flush();
    // 7. The draw list, now or when it is asked for.
    drawStale_ = true;
    if (config_.drawListEveryStep) Render();
}

double App::NextDue() const {
    // A host's callback is delivered at the start of a step.
    if (pendingScene_ >= 0 || world_->DestroysQueued() || HostMessages::Waiting()) return Due::kNextFrame;
    for (const Ref<Component>& r : world_->WaitingStart())
        if (const Component* c = r.get(); c && !c->started_ && !c->destroyPending_ && c->IsLive()) return Due::kNextFrame;
    double due = Sequences::NextDue();
    if (due == Due::kNextFrame) return due;
    for (const Ref<Component>& r : world_->Updating())
        if (const Component* c = r.get(); c && c->enabled_ && !c->destroyPending_ && c->IsLive() &&
                                          !Component::HasNoUpdate(c->ClassId())) {
            due = std::min(due, c->UpdateDue());
            if (due == Due::kNextFrame) return due;
        }
    return due;
}

void App::Render() {
    drawChanged_ = drawList_->Rebuild(*world_);
    drawStale_ = false;
}

const DrawList& App::LastDrawList() const {
    if (drawStale_) const_cast<App*>(this)->Render();
    return *drawList_;
}

bool App::DrawListChanged() const {
    if (drawStale_) const_cast<App*>(this)->Render();
    return drawChanged_;
}

void App::DeliverHostMessages() { HostMessages::Deliver(*world_); }

Object* App::FindPath(const std::string& path) const {
    std::vector<Object*> roots;
    for (auto& r : world_->Roots()) roots.push_back(r.get());
    return SceneLoader::FindIn(roots, path);
}

void App::KeepAcrossScenes(Object* obj) {
    Object* root = obj;
    while (root->Parent()) root = root->Parent();
    root->keepOnLoad = true;
}

Object* App::CreateObject(const std::string& name) { return Object::Attach(std::make_unique<Object>(name), nullptr); }

void App::LoadScene(int sceneNumber) { pendingScene_ = sceneNumber; }

int App::AddSceneLoaded(std::function<void(int)> fn) {
    sceneLoaded_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void App::RemoveSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](auto& l) { return l.first == id; });
}

void App::RunStarts() {
    // Only components that were set up and have not started wait here; the
    // gone and the started leave the list, the not yet live ones stay in it.
    auto& waiting = world_->WaitingStart();
    std::erase_if(waiting, [](const Ref<Component>& r) {
        const Component* c = r.get();
        return !c || c->started_ || c->destroyPending_;
    });
    std::vector<Ref<Component>> todo;
    for (auto& r : waiting)
        if (r->IsLive()) todo.push_back(r);
    if (todo.empty()) return;
    // Start goes in hierarchy order, whatever the order of set-up was.
    if (todo.size() > 1)
        std::stable_sort(todo.begin(), todo.end(),
                         [this](const Ref<Component>& a, const Ref<Component>& b) { return world_->Before(a.get(), b.get()); });
    for (auto& r : todo)
        if (Component* c = r.get(); c && !c->started_ && c->IsLive()) {
            c->started_ = true;
            world_->Started(c);
            c->Start();
        }
}

void App::RunUpdates() {
    // Who updates is settled before the first Update runs (one that comes to
    // life in an Update waits for the next frame; one disabled or hidden
    // stops at once; one whose destroy is asked for has its frame's update).
    // The list's storage stays as it is meanwhile: joins and leaves land at
    // its next look.
    const auto& updating = world_->Updating();
    updateTodo_.clear();
    for (size_t i = 0; i < updating.size(); ++i)
        if (const Component* c = updating[i].get(); c && c->stepping_) updateTodo_.push_back(i);
    for (size_t i : updateTodo_)
        if (Component* c = updating[i].get(); c && c->IsLive()) {
            c->Update();
            // Its class turned out to have no Update: it leaves the list.
            if (Component::HasNoUpdate(c->ClassId())) world_->LivenessChanged(c);
        }
}

void App::EndOfFrame() {
    // An OnDestroy may ask for more destroys: they go in this same frame.
    while (world_->DestroysQueued()) {
        auto comps = world_->TakeQueuedComponents();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            Object& o = c->object();
            if (c->awoken_ && c->enabled_ && o.IsShown()) c->OnDeactivated();
            if (c->awoken_) c->OnDestroy();
            c->DestroySequences();
            std::unique_ptr<Component> gone;
            for (auto& p : o.components_)
                if (p.get() == c) gone = std::move(p);
            std::erase_if(o.components_, [](auto& p) { return !p; });
            gone.reset();
        }
        auto objs = world_->TakeQueuedObjects();
        for (auto& r : objs)
            if (Object* o = r.get()) o->DestroyNow();
    }
    if (pendingScene_ >= 0) {
        const int idx = pendingScene_;
        pendingScene_ = -1;
        LoadSceneNow(idx);
    }
}

void App::LoadSceneNow(int sceneNumber) {
    if (sceneNumber < 0 || sceneNumber >= int(config_.scenes.size()))
        throw SceneError("scene scene number " + std::to_string(sceneNumber) + " is not in the build");
    const std::string file = config_.assetsDir + "/" + config_.scenes[sceneNumber];
    // Build first: a broken file leaves the current scene as it was.
    std::vector<Object*> kept;
    for (auto& r : world_->Roots())
        if (r->keepOnLoad) kept.push_back(r.get());
    auto fresh = SceneLoader::LoadFile(file, kept);
    std::vector<Object*> old;
    for (auto& r : world_->Roots())
        if (!r->keepOnLoad) old.push_back(r.get());
    for (Object* o : old) o->DestroyNow();
    PointerRouter::Select(nullptr);
    activeScene_ = sceneNumber;
    for (auto& r : fresh) {
        SayKeyedTexts(*r);
        Object::Attach(std::move(r), nullptr);
    }
    auto handlers = sceneLoaded_;
    for (auto& l : handlers) l.second(sceneNumber);
}

}  // namespace eng
