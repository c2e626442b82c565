#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class KeyValueStore;
class HostActivity;
struct DrawList;
struct RunState;

// How one app run is set up.
struct AppConfig {
    std::string assetsDir;                  // folder with scenes/, resources/, sprites.json
    std::vector<std::string> scenes;        // scene files by scene number, relative to assetsDir
    // The canvas the scenes are laid out on, in canvas pixels (origin top-left,
    // y down); front ends fit it into their window. The game's config says it.
    Vec2 canvas{1080, 1920};
    uint64_t seed = 20261223;               // the random source's seed
    std::shared_ptr<KeyValueStore> store;   // a memory store when empty
    std::shared_ptr<HostActivity> host;     // requests do nothing when empty
    std::shared_ptr<Speakers> speakers;     // sounds go nowhere when empty
    std::shared_ptr<const SoundCatalogue> sounds;  // every sound name is taken when empty
    // The player's settings (the sound switches): apart from the store, so
    // wiping the game's progress leaves them alone. A memory store when empty.
    std::shared_ptr<KeyValueStore> settings;
    // Build the draw list at the end of every step (a window draws it). A
    // headless run that only looks now and then (a bot) says false: the list
    // is then built when it is asked for.
    bool drawListEveryStep = true;
    // The language to show: `language` for this launch alone (--lang) when
    // set, else the one the player chose (the settings' "lang"), else what
    // the system says (`systemLanguage`; a headless run's is Chinese).
    std::string language;
    std::string systemLanguage = "zh";
    // The device has a touch screen (the front end asks its platform): what
    // a screen says to do with a key, it then says with a tap. Headless: no.
    bool touchScreen = false;
    // The program's own parts of the run state (the game's long-lived
    // statics, each a RunPart<P>::Holder): made when the run begins, before
    // the engine's parts, and dropped after them, so every run starts them
    // fresh by construction and its objects reach them until they are gone.
    std::function<std::shared_ptr<void>()> makeRunParts;
};

// One run of the app: the loaded objects, the scene, the frame loop.
class App {
public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running app (one at a time).
    static App& Current();
    static bool HasCurrent();

    // Begin the run: load scene 0 (its objects are created at once).
    void Begin(int firstScene = 0);
    // One frame of `unscaledDelta` real seconds with `input`.
    void Step(float unscaledDelta, const InputFrame& input);

    // Root objects of the loaded world, in hierarchy order.
    const std::vector<std::unique_ptr<Object>>& Roots() const { return world_->Roots(); }
    // Every loaded object, depth first in hierarchy order.
    std::vector<Object*> AllObjects(bool includeInactive = true) const { return world_->AllObjects(includeInactive); }
    // First object called `name` anywhere (hierarchy order, active or not).
    Object* FindByName(const std::string& name) const { return world_->FindByName(name); }
    // Object by "Name/Child/..." where the first name is found anywhere.
    Object* FindPath(const std::string& path) const;
    // First component of type T among the loaded objects.
    template <class T> T* FindFirst(bool includeInactive = false) const { return world_->FindFirst<T>(includeInactive); }
    // The loaded objects.
    World& Objects() const { return *world_; }
    // Everything this run changes as it plays.
    RunState& State() const { return *state_; }

    // Keep `obj` (a root) across scene loads.
    static void KeepAcrossScenes(Object* obj);
    // A new empty root object.
    Object* CreateObject(const std::string& name);

    // Scenes.
    void LoadScene(int sceneNumber);     // at the end of this frame
    int SceneNumber() const { return activeScene_; }
    // Handler called after each scene load with the new scene number; returns an id.
    int AddSceneLoaded(std::function<void(int)> fn);
    void RemoveSceneLoaded(int id);

    // After a step: when the run next needs a step of its own if no input
    // comes (see Due): the earliest of its sequences' waits and of what its
    // live components' updates say; Due::kNextFrame while anything waits to
    // start or be destroyed, or a host's callback waits. A front end sleeps until then or until input.
    double NextDue() const;

    // The settings' key of the language the player chose.
    static constexpr const char* kLanguageSetting = "lang";
    // The language a run shows: `launch` when set, else `chosen`, else `system`.
    static std::string PickLanguage(const std::string& launch, const std::string& chosen, const std::string& system);
    // Show `language` from now on: every keyed text and every component's
    // own texts are written again; `keep` writes it to the settings as the
    // player's choice. False (nothing changes) for a language without a catalogue.
    bool ShowLanguage(const std::string& language, bool keep);

    // Ask the app to quit.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    KeyValueStore& Store() const { return *config_.store; }
    KeyValueStore& Settings() const { return *config_.settings; }
    const AppConfig& Config() const { return config_; }
    // The draw list of the last frame (without drawListEveryStep, built
    // when first asked for after a Step).
    const DrawList& LastDrawList() const;
    // Whether that list differs from the one built before it.
    bool DrawListChanged() const;
    // Build the draw list now.
    void Render();

private:
    void LoadSceneNow(int sceneNumber);
    void RunStarts();
    void RunUpdates();
    void EndOfFrame();
    void DeliverHostMessages();

    AppConfig config_;
    std::unique_ptr<RunState> state_;
    World* world_ = nullptr;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool quitRequested_ = false;
    std::vector<std::pair<int, std::function<void(int)>>> sceneLoaded_;
    int nextListenerId_ = 1;
    std::vector<size_t> updateTodo_;  // the frame's updates, by place in World::Updating
    std::unique_ptr<DrawList> drawList_;
    bool drawChanged_ = true;
    bool drawStale_ = true;  // a Step ran since the list was built
    AudioRun audio_;
};

// Access to scenes from components, by scene number.
struct Scenes {
    // Load the scene with this scene number at the end of the frame.
    static void LoadScene(int sceneNumber) { App::Current().LoadScene(sceneNumber); }
    // Scene number of the active scene.
    static int SceneNumber() { return App::Current().SceneNumber(); }
};

}  // namespace eng
