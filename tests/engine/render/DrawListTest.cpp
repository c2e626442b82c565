/*
 * Checks the list of pictures and texts that an app derives from its scene, in hierarchy order
 * with scales worked in. The fixture boots one small scene and runs one step, so a test starts
 * with a list already built. A test then changes objects or components, steps again, and reads the
 * list and DrawListChanged, which tells whether that last step made a difference. A change is
 * looked for only after the Step that follows it.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Tests index the list by position, so the order here matters: table 0, apple 1, the label 2, top
// 3. "ghost" is left out because its object is inactive, "cover" because its component is
// disabled. Panel's scale of 2 is what makes child sizes differ from the numbers written here.
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Back", "components": [{"type": "Image", "sprite": "table"}]},
  {"name": "Panel", "rect": {"pos": [100, 0], "scale": [2, 2]}, "children": [
    {"name": "Food", "rect": {"pos": [10, 0], "size": [50, 40]}, "components": [{"type": "Image", "sprite": "apple"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image", "sprite": "ghost"}]},
    {"name": "Label", "components": [{"type": "Text", "text": "hi", "fontSize": 20}]}]},
  {"name": "Front", "components": [{"type": "Image", "sprite": "cover", "enabled": false}, {"type": "Image", "sprite": "top"}]}]}]})";

class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        Boot({kScene});
        Step();
    }
    // Texts get a prefix, so a text never passes for a sprite of the same name.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& d : app->LastDrawList().items) out.push_back(d.kind == DrawItem::Kind::Text ? "text:" + d.text : d.sprite);
        return out;
    }
};
}  // namespace

TEST_F(DrawListTest, HierarchyOrderWithoutInactiveOrDisabled) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "text:hi", "top"}));
    const DrawItem& food = app->LastDrawList().items[1];
    // Food's offset of 10 is doubled by Panel's scale to 20, then Panel's own 100 and the canvas
    // centre 540 are added. Its size of 50 by 40 becomes 100 by 80, and the label's font 20
    // becomes 40.
    EXPECT_EQ(food.center, (Vec2{540 + 100 + 20, 960}));
    EXPECT_EQ(food.size, (Vec2{100, 80}));
    EXPECT_EQ(app->LastDrawList().items[2].fontSize, 40);
}

TEST_F(DrawListTest, ChangedOnlyWhenSomethingShownChanged) {
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    app->FindPath("Panel/Food")->Get<Image>()->color.a = 0.5f;
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    // A step without a new edit must drop the flag again: it compares with the previous step, not
    // with the first list.
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    app->FindPath("Panel/Hidden")->SetActive(true);
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "ghost", "text:hi", "top"}));
    app->FindPath("Panel/Label")->Get<Text>()->text = "bye";
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    Object::Destroy(app->FindByName("Back"));
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    EXPECT_EQ(Names().front(), "apple");
}

TEST_F(DrawListTest, RebuiltInPlaceEqualsAFreshBuildAfterEachChange) {
    // Each change is applied after the last; the list kept across them must
    // equal a list built from nothing, and say whether it changed.
    struct Change {
        const char* what;
        std::function<void(App&)> apply;
        bool changes;
    };
    // The order counts: "and back" removes the Text that the entry before it added, and "more
    // items" undoes "fewer items".
    const std::vector<Change> changes = {
        {"nothing", [](App&) {}, false},
        {"an image becomes a text at the same place in the list",
         [](App& a) {
             // One item replaces another, so the list keeps its length and only the item's content
             // shows the change.
             a.FindPath("Back")->Get<Image>()->SetEnabled(false);
             auto* t = a.FindPath("Back")->Add<Text>();
             t->text = "over";
         },
         true},
        {"and back", [](App& a) {
             Object* back = a.FindPath("Back");
             Component::Destroy(back->Get<Text>());
             back->Get<Image>()->SetEnabled(true);
         }, true},
        {"fewer items", [](App& a) { a.FindPath("Panel")->SetActive(false); }, true},
        {"more items", [](App& a) { a.FindPath("Panel")->SetActive(true); }, true},
        {"a parent's scale reaches the child's size and font", [](App& a) { a.FindPath("Panel")->rect.scale = {3, 0.5f}; },
         true},
        {"a sprite name", [](App& a) { a.FindPath("Panel/Food")->Get<Image>()->sprite = "pear"; }, true},
        {"a component switched off", [](App& a) { a.FindPath("Front")->Components()[1]->SetEnabled(false); }, true},
    };
    for (auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(*app);
        Step();
        EXPECT_EQ(app->DrawListChanged(), c.changes);
        // Catches an item reused for another kind or object that still holds a compared value from
        // its earlier use.
        EXPECT_TRUE(app->LastDrawList() == DrawList::Build(app->Objects()));
    }
}

// What a front end needs to draw a sliced picture and a padded, shrinking
// text comes through the panel's scale: borders per art pixel, padding and
// the smallest size in canvas pixels.
TEST_F(DrawListTest, CarriesSlicesAndTextRoomThroughScale) {
    auto* food = app->FindPath("Panel/Food")->Get<Image>();
    food->slice = {4, 6, 8, 10};
    auto* label = app->FindPath("Panel/Label")->Get<Text>();
    // Sides differ from each other, so a mix-up of edges would show.
    label->padding = {30, 0, 5, 2};
    label->shrinkToFit = true;
    label->minFontSize = 9;
    Step();
    const DrawItem& pic = app->LastDrawList().items[1];
    EXPECT_EQ(pic.slice, (Edges{4, 6, 8, 10}));
    // The borders themselves stay unscaled; Panel's factor of 2 travels beside them. Padding is
    // multiplied instead: 30, 5 and 2 become 60, 10 and 4.
    EXPECT_EQ(pic.sliceScale, (Vec2{2, 2}));
    const DrawItem& text = app->LastDrawList().items[2];
    EXPECT_EQ(text.padding, (Edges{60, 0, 10, 4}));
    EXPECT_TRUE(text.shrinkToFit);
    EXPECT_EQ(text.minFontSize, 18);
}
