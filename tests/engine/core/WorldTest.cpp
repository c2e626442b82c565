/*
 * Checks how objects are looked up, moved, cloned from templates and replaced by a scene change,
 * and how the random numbers behave. The lookup tests boot one fixed tree with active and inactive
 * parts; the scene tests boot their own scenes and follow a shared event list. A scene change is
 * only requested by the call and carried out in a later Step, which is also where its errors come
 * out. The random tests need no app, just a seed set beforehand.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/app/App.h"
#include "engine/base/Random.h"
#include "engine/base/SceneError.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Laid out so that ignoring activity gives a different answer: the inactive "Hidden" comes before
// "Shown" and both hold a Text, and the only Selectable sits on an inactive root.
const char* kTree = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Panel", "children": [
      {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "off"}]},
      {"name": "Shown", "components": [{"type": "Text", "text": "on"}]}]},
    {"name": "Panel2", "children": [{"name": "Deep", "components": [{"type": "Image"}]}]}]},
  {"name": "Off", "active": false, "components": [{"type": "Selectable"}]}]})";

class WorldTest : public EngineTest {
protected:
    void SetUp() override { Boot({kTree}); }
};
}  // namespace

TEST_F(WorldTest, ChildrenByNameIndexAndPath) {
    Object* canvas = app->FindByName("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ChildCount(), 2);
    EXPECT_EQ(canvas->GetChild(1)->name, "Panel2");
    // Indexes past either end give null instead of throwing; with two children, 1 is the last
    // valid one.
    EXPECT_EQ(canvas->GetChild(2), nullptr);
    EXPECT_EQ(canvas->GetChild(-1), nullptr);
    EXPECT_EQ(canvas->FindChild("Panel")->name, "Panel");
    // FindChild looks at direct children only; "Deep" is one level further down and needs a path.
    EXPECT_EQ(canvas->FindChild("Deep"), nullptr);
    EXPECT_EQ(canvas->Find("Panel2/Deep")->Path(), "Canvas/Panel2/Deep");
    EXPECT_EQ(canvas->Find("Panel2/Nope"), nullptr);
    // The path may begin below a root, and it reaches inactive objects too.
    EXPECT_EQ(app->FindPath("Panel/Hidden")->Path(), "Canvas/Panel/Hidden");
    EXPECT_EQ(app->FindByName("Deep")->SiblingIndex(), 0);
    // Caught by hand rather than with EXPECT_THROW, because the message must name the path that
    // was not found.
    try {
        canvas->FindOrThrow("Panel/Missing");
        FAIL() << "no throw";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Panel/Missing"), std::string::npos) << e.what();
    }
}

TEST_F(WorldTest, ComponentLookupsHonourInactive) {
    Object* panel = app->FindPath("Canvas/Panel");
    EXPECT_EQ(panel->FindBelow<Text>()->text, "on");
    // With true, inactive objects count as well, and tree order puts "Hidden" first, so the answer
    // changes from "on" to "off".
    EXPECT_EQ(panel->FindBelow<Text>(true)->text, "off");
    EXPECT_EQ(panel->AllBelow<Text>().size(), 1u);
    EXPECT_EQ(panel->AllBelow<Text>(true).size(), 2u);
    EXPECT_EQ(app->FindFirst<Selectable>(), nullptr);
    ASSERT_NE(app->FindFirst<Selectable>(true), nullptr);
    EXPECT_EQ(app->FindFirst<Selectable>(true)->object().name, "Off");
    EXPECT_EQ(app->FindFirst<Image>()->object().name, "Deep");
}

TEST_F(WorldTest, SetParentKeepsWorldPositionAndGoesLast) {
    Object* deep = app->FindByName("Deep");
    Object* panel = app->FindPath("Canvas/Panel");
    // Gives the new parent an offset of its own, so keeping the world position forces the local
    // one to change.
    panel->rect.pos = {100, 50};
    deep->rect.pos = {10, 10};
    const Vec2 before = deep->rect.WorldPosition();
    deep->SetParent(panel);
    EXPECT_EQ(deep->Parent(), panel);
    // Panel already holds "Hidden" at 0 and "Shown" at 1; inactive children count, so the newcomer
    // lands at 2.
    EXPECT_EQ(deep->SiblingIndex(), 2);
    EXPECT_NEAR(deep->rect.WorldPosition().x, before.x, 1e-4);
    EXPECT_NEAR(deep->rect.WorldPosition().y, before.y, 1e-4);
}

TEST_F(WorldTest, CloneAppendsCloneSuffixAndResolvesInsideInstance) {
    // The last field holds the templates defined alongside this one; it is null here because the
    // JSON refers to none.
    Template t{"Food", "inline.json",
               std::make_shared<const Json>(Json::parse(R"({"name": "Food", "children": [{"name": "Pic", "components": [{"type": "Image", "sprite": "apple"}]}]})")),
               nullptr};
    Object* canvas = app->FindByName("Canvas");
    Object* a = Clone(t, canvas);
    Object* b = Clone(t, canvas);
    // The suffix goes on the clone's root only: the child is still found as "Pic".
    EXPECT_EQ(a->name, "Food(Clone)");
    EXPECT_EQ(a->Parent(), canvas);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Find("Pic")->Get<Image>()->sprite, "apple");
    EXPECT_TRUE(a->IsActiveInTree());
}

namespace {
// A component with a reference that must land inside its own instance.
class Pointer : public Component {
public:
    Ref<Image> pic;
    // Ties the JSON key "pic" to the member, so the loader can fill the reference from a path in
    // the scene text.
    static void Register(Fields<Pointer>& f) { f.Add("pic", &Pointer::pic); }
};
}  // namespace

TEST_F(WorldTest, TemplateReferencesNameTheirOwnInstance) {
    // Has to come before the JSON is loaded, since the "type" text is matched against registered
    // names.
    Registry::Register<Pointer>("TestPointer");
    // "Bag/Pic" starts with the template's own name, although the root of a clone is called
    // "Bag(Clone)".
    auto doc = Json::parse(R"({"templates": {"Bag": {"name": "Bag", "components": [{"type": "TestPointer", "pic": "Bag/Pic"}],
        "children": [{"name": "Pic", "components": [{"type": "Image"}]}]}},
        "objects": [{"name": "Holder", "components": [{"type": "TestPointer", "pic": null}]}]})");
    auto roots = SceneLoader::LoadJson(doc, "inline.json");
    Template t{"Bag", "inline.json", std::make_shared<const Json>(doc["templates"]["Bag"]),
               std::make_shared<const Json>(doc["templates"])};
    Object* a = Clone(t);
    Object* b = Clone(t);
    // Two clones hold the same path text, so a search of the whole world could give both the same
    // Image; each must get the one below its own root.
    EXPECT_EQ(a->Get<Pointer>()->pic.get(), a->Find("Pic")->Get<Image>());
    EXPECT_EQ(b->Get<Pointer>()->pic.get(), b->Find("Pic")->Get<Image>());
}

namespace {
std::vector<std::string> events;
class Starter : public Component {
public:
    void Start() override { events.push_back("start:" + object().name); }
};
}  // namespace

namespace {
// Has no SetUp, so each test boots the scenes it needs, after registering the types they name.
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
    // Only the child is marked to be kept, yet "Keeper/KeptChild" is still found after the change,
    // so its parent survives with it.
    Object* child = Object::Attach(std::make_unique<Object>("KeptChild"), keeper);
    App::KeepAcrossScenes(child);
    Ref<Object> first(app.FindByName("First"));
    app.AddSceneLoaded([&](int index) {
        // Looks up "Second" inside the callback to show that the new scene's objects already exist
        // when it fires, though none has started.
        events.push_back("loaded:" + std::to_string(index) + (app.FindByName("Second") ? ":exists" : ":missing"));
    });
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start:First"}));
    Scenes::LoadScene(1);
    // LoadScene has only noted the request; the index changes and "First" goes away in the next
    // Step.
    EXPECT_EQ(app.ActiveSceneIndex(), 0);
    run.Step();
    EXPECT_EQ(app.ActiveSceneIndex(), 1);
    EXPECT_FALSE(first);
    EXPECT_NE(app.FindPath("Keeper/KeptChild"), nullptr);
    run.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"start:First", "loaded:1:exists", "start:Second"}));
}

TEST_F(SceneLoadTest, UnknownBuildIndexIsASceneError) {
    Boot();
    // The default Boot holds a single scene, so 5 is out of range. The call itself does not throw;
    // the Step does, and the active scene stays 0.
    app->LoadScene(5);
    EXPECT_THROW(Step(), SceneError);
    EXPECT_EQ(app->ActiveSceneIndex(), 0);
}

TEST(RandomTest, IntegerUpperBoundExcludedAndAllValuesReached) {
    Random::InitState(3);
    std::set<int> seen;
    // With four possible values, 2000 draws from a fixed seed leave practically no chance of
    // missing one, and the outcome is the same on each run.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // An empty range gives its lower bound, and a range of width one can give nothing else.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(1, 2), 1);
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // The lowest eight bits alone do not lift the result above 0, whereas all bits set give
    // exactly 1; 0x80000000 is half of the range and lands near 0.5.
    EXPECT_EQ(Random::UnitFromBits(0xFFu), 0.0f);
    const float mid = Random::UnitFromBits(0x80000000u);
    EXPECT_GT(mid, 0.49f);
    EXPECT_LT(mid, 0.51f);
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value(), r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_GE(r, 0.1f);
        // Unlike the integer version, the float range may return its upper bound.
        ASSERT_LE(r, 0.3f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::Next());
        return out;
    };
    // Compares fifty raw draws after seeding again, so nothing left from the first run may leak
    // into the second.
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}
