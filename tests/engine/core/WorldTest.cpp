/*
 * These tests check how objects and components are found, moved and cloned in a small scene. Each
 * test boots its own copy of the same JSON tree, so one may move or change objects without
 * touching the next. The lookups go by name, index, path and component type, with and without
 * hidden objects. The last two build templates by hand and check that clones are separate and that
 * their references stay inside them.
 */
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/app/App.h"
#include "engine/base/SceneError.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// "Hidden" stands before "Shown" on purpose: a lookup that includes hidden objects must find "off"
// first, one that skips them "on". The only Pressable sits on a hidden root.
const char* kTree = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Panel", "children": [
      {"name": "Hidden", "shown": false, "components": [{"type": "Text", "text": "off"}]},
      {"name": "Shown", "components": [{"type": "Text", "text": "on"}]}]},
    {"name": "Panel2", "children": [{"name": "Deep", "components": [{"type": "Image"}]}]}]},
  {"name": "Off", "shown": false, "components": [{"type": "Pressable"}]}]})";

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
    // Panel and Panel2 have indices 0 and 1; an index past the end or below zero gives null.
    EXPECT_EQ(canvas->GetChild(2), nullptr);
    EXPECT_EQ(canvas->GetChild(-1), nullptr);
    EXPECT_EQ(canvas->FindChild("Panel")->name, "Panel");
    // FindChild looks at direct children only. Deep is a grandchild, so it takes a path through
    // Find.
    EXPECT_EQ(canvas->FindChild("Deep"), nullptr);
    EXPECT_EQ(canvas->Find("Panel2/Deep")->Path(), "Canvas/Panel2/Deep");
    EXPECT_EQ(canvas->Find("Panel2/Nope"), nullptr);
    // The path need not begin at a root, and hidden objects are found by it too.
    EXPECT_EQ(app->FindPath("Panel/Hidden")->Path(), "Canvas/Panel/Hidden");
    EXPECT_EQ(app->FindByName("Deep")->SiblingIndex(), 0);
    try {
        canvas->FindOrThrow("Panel/Missing");
        FAIL() << "no throw";
    } catch (const SceneError& e) {
        // The message must name the path that was asked for, so a broken scene can be traced.
        EXPECT_NE(std::string(e.what()).find("Panel/Missing"), std::string::npos) << e.what();
    }
}

TEST_F(WorldTest, ComponentLookupsHonourInactive) {
    Object* panel = app->FindPath("Canvas/Panel");
    EXPECT_EQ(panel->FindBelow<Text>()->text, "on");
    EXPECT_EQ(panel->FindBelow<Text>(true)->text, "off");
    EXPECT_EQ(panel->AllBelow<Text>().size(), 1u);
    EXPECT_EQ(panel->AllBelow<Text>(true).size(), 2u);
    EXPECT_EQ(app->FindFirst<Pressable>(), nullptr);
    ASSERT_NE(app->FindFirst<Pressable>(true), nullptr);
    EXPECT_EQ(app->FindFirst<Pressable>(true)->object().name, "Off");
    EXPECT_EQ(app->FindFirst<Image>()->object().name, "Deep");
}

TEST_F(WorldTest, MoveUnderKeepsCanvasPlaceAndGoesLast) {
    Object* deep = app->FindByName("Deep");
    Object* panel = app->FindPath("Canvas/Panel");
    // The panel is moved off its place so that keeping Deep's local position would visibly shift
    // it on the canvas; MoveUnder has to work out a new local position.
    panel->rect.pos = {100, 50};
    deep->rect.pos = {10, 10};
    const Vec2 before = deep->rect.WorldPosition();
    deep->MoveUnder(panel);
    EXPECT_EQ(deep->Parent(), panel);
    // Panel already holds Hidden at 0 and Shown at 1, so the newcomer gets 2.
    EXPECT_EQ(deep->SiblingIndex(), 2);
    EXPECT_NEAR(deep->rect.WorldPosition().x, before.x, 1e-4);
    EXPECT_NEAR(deep->rect.WorldPosition().y, before.y, 1e-4);
}

TEST_F(WorldTest, CloneAppendsCloneSuffixAndResolvesInsideInstance) {
    Template t{"Food", "inline.json",
               std::make_shared<const Json>(Json::parse(R"({"name": "Food", "children": [{"name": "Pic", "components": [{"type": "Image", "sprite": "apple"}]}]})")),
               nullptr};
    Object* canvas = app->FindByName("Canvas");
    Object* a = Clone(t, canvas);
    Object* b = Clone(t, canvas);
    EXPECT_EQ(a->name, "Food(Clone)");
    EXPECT_EQ(a->Parent(), canvas);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Find("Pic")->Get<Image>()->sprite, "apple");
    EXPECT_TRUE(a->IsShown());
}

namespace {
// A component with a reference that must land inside its own instance.
class Pointer : public Component {
public:
    Ref<Image> pic;
    static void Register(Fields<Pointer>& f) { f.Add("pic", &Pointer::pic); }
};
}  // namespace

TEST_F(WorldTest, TemplateReferencesNameTheirOwnInstance) {
    // The type must be registered before the JSON that names it is loaded.
    Registry::Register<Pointer>("TestPointer");
    auto doc = Json::parse(R"({"templates": {"Bag": {"name": "Bag", "components": [{"type": "TestPointer", "pic": "Bag/Pic"}],
        "children": [{"name": "Pic", "components": [{"type": "Image"}]}]}},
        "objects": [{"name": "Holder", "components": [{"type": "TestPointer", "pic": null}]}]})");
    auto roots = SceneLoader::LoadJson(doc, "inline.json");
    Template t{"Bag", "inline.json", std::make_shared<const Json>(doc["templates"]["Bag"]),
               std::make_shared<const Json>(doc["templates"])};
    Object* a = Clone(t);
    Object* b = Clone(t);
    // The path "Bag/Pic" begins with the template's own name, though a clone's root is renamed
    // with the suffix. With two clones alive, each reference must reach the Pic below its own
    // root; a search of the whole scene could give both the same one.
    EXPECT_EQ(a->Get<Pointer>()->pic.get(), a->Find("Pic")->Get<Image>());
    EXPECT_EQ(b->Get<Pointer>()->pic.get(), b->Find("Pic")->Get<Image>());
}
