// Scene loads at the end of a frame: kept objects survive them, the loaded
// event comes before the new scene's first start.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/SceneError.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// One list shared by the components, the loaded callback and the test body, so its order shows
// which ran first.
std::vector<std::string> events;
class Starter : public Component {
public:
    void Start() override { events.push_back("start:" + object().name); }
};
class SceneLoadTest : public EngineTest {};
}  // namespace

TEST_F(SceneLoadTest, KeptObjectsSurviveAndLoadedFiresBeforeStart) {
    SceneLoadTest& run = *this;
    Registry::Register<Starter>("TestStarter");
    run.Boot({R"({"objects": [{"name": "First", "components": [{"type": "TestStarter"}]}]})",
              R"({"objects": [{"name": "Second", "components": [{"type": "TestStarter"}]}]})"});
    App& app = *run.app;
    events.clear();
    Object* keeper = app.CreateObject("Keeper");
    Object* child = Object::Attach(std::make_unique<Object>("KeptChild"), keeper);
    App::KeepAcrossScenes(child);
    // A Ref turns false once its object is destroyed, which is how the end of the first scene is
    // seen below.
    Ref<Object> first(app.FindByName("First"));
    app.AddSceneLoaded([&](int index) {
        events.push_back("loaded:" + std::to_string(index) + (app.FindByName("Second") ? ":exists" : ":missing"));
    });
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start:First"}));
    // This only asks for the load: the scene number stays 0 until the next Step has run its frame
    // to the end.
    Scenes::LoadScene(1);
    EXPECT_EQ(app.SceneNumber(), 0);
    run.Step();
    EXPECT_EQ(app.SceneNumber(), 1);
    EXPECT_FALSE(first);
    // Only the child was marked as kept, yet the whole path is still there, so its parent Keeper
    // came through with it.
    EXPECT_NE(app.FindPath("Keeper/KeptChild"), nullptr);
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start:First", "loaded:1:exists", "start:Second"}));
}

TEST_F(SceneLoadTest, UnknownBuildIndexIsASceneError) {
    Boot();
    // The bad index is accepted here without a throw; the error comes out of the Step that tries
    // the load, and the number stays 0.
    app->LoadScene(5);
    EXPECT_THROW(Step(), SceneError);
    EXPECT_EQ(app->SceneNumber(), 0);
}
