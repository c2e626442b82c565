/*
 * Boots small JSON scenes through the engine fixture, steps frames and compares the draw list the
 * app leaves behind with what the scene should show. Tests alter objects or components, or move a
 * pointer, and read the list and its changed flag after the frame has run. The first scene serves
 * the tests of order, change detection, rebuilding and scaling. The second serves the looks that
 * pressables hand to the graphics under them. Items are often addressed by index, so the order of
 * objects in the scenes is part of what the tests rely on.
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
// Panel's offset and scale of 2 make inherited transforms visible in the numbers below. Hidden and
// the "cover" image must stay out of the list, which leaves four items: Back's at index 0, Food's
// at 1, Label's at 2 and Front's at 3.
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Back", "components": [{"type": "Image", "sprite": "table"}]},
  {"name": "Panel", "rect": {"pos": [100, 0], "scale": [2, 2]}, "children": [
    {"name": "Food", "rect": {"pos": [10, 0], "size": [50, 40]}, "components": [{"type": "Image", "sprite": "apple"}]},
    {"name": "Hidden", "shown": false, "components": [{"type": "Image", "sprite": "ghost"}]},
    {"name": "Label", "components": [{"type": "Text", "text": "hi", "fontSize": 20}]}]},
  {"name": "Front", "components": [{"type": "Image", "sprite": "cover", "enabled": false}, {"type": "Image", "sprite": "top"}]}]}]})";

class DrawListTest : public EngineTest {
protected:
    // One frame is run here so that a list already exists when a test begins, and the test's next
    // Step has something to be compared with.
    void SetUp() override {
        Boot({kScene});
        Step();
    }
    // Texts get a "text:" prefix so that a label can't pass for a sprite of the same name.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& d : app->LastDrawList().items) out.push_back(d.kind == DrawItem::Kind::Text ? "text:" + d.text : d.sprite);
        return out;
    }
};
}  // namespace

// Siblings come in scene order and a child's graphics before its parent's next sibling, so Panel's
// apple and text stand between Back and Front.
TEST_F(DrawListTest, HierarchyOrderWithoutInactiveOrDisabled) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "text:hi", "top"}));
    const DrawItem& food = app->LastDrawList().items[1];
    // Food's own x of 10 is doubled by Panel before Panel's 100 and the canvas centre 540 are
    // added, giving 660; its 50 by 40 size becomes 100 by 80.
    EXPECT_EQ(food.center, (Vec2{540 + 100 + 20, 960}));
    EXPECT_EQ(food.size, (Vec2{100, 80}));
    EXPECT_EQ(app->LastDrawList().items[2].fontSize, 40);
}

TEST_F(DrawListTest, ChangedOnlyWhenSomethingShownChanged) {
    // Nothing was touched since the frame in SetUp, so this second frame must report no change.
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    app->FindPath("Panel/Food")->Get<Image>()->color.a = 0.5f;
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    Step();
    EXPECT_FALSE(app->DrawListChanged());
    // The ghost must turn up between apple and text, at its place in the hierarchy, not at the end
    // of the list.
    app->FindPath("Panel/Hidden")->SetShown(true);
    Step();
    EXPECT_TRUE(app->DrawListChanged());
    EXPECT_EQ(Names(), (std::vector<std::string>{"table", "apple", "ghost", "text:hi", "top"}));
    // The text is assigned straight to the field with no further call, so the change has to be
    // noticed by the next frame itself.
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
    // Order matters, as each entry starts from the scene the one before left: "and back" undoes
    // the text put on Back, and "more items" undoes "fewer items". In the last entry index 1 is
    // the "top" image, since "cover" at index 0 is off already.
    const std::vector<Change> changes = {
        {"nothing", [](App&) {}, false},
        {"an image becomes a text at the same place in the list",
         [](App& a) {
             // The number of items stays at four while the first turns from picture to text, so
             // comparing counts alone would miss it.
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
        {"fewer items", [](App& a) { a.FindPath("Panel")->SetShown(false); }, true},
        {"more items", [](App& a) { a.FindPath("Panel")->SetShown(true); }, true},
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
        // The fresh build has no earlier contents, so anything stale left in a reused item would
        // show up as a difference here.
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
    label->padding = {30, 0, 5, 2};
    label->shrinkToFit = true;
    label->minFontSize = 9;
    Step();
    const DrawItem& pic = app->LastDrawList().items[1];
    // Slice borders arrive unscaled with the scale of 2 beside them in sliceScale, while the
    // text's padding below is already multiplied: 30 becomes 60, and the smallest size 9 becomes
    // 18.
    EXPECT_EQ(pic.slice, (Edges{4, 6, 8, 10}));
    EXPECT_EQ(pic.sliceScale, (Vec2{2, 2}));
    const DrawItem& text = app->LastDrawList().items[2];
    EXPECT_EQ(text.padding, (Edges{60, 0, 10, 4}));
    EXPECT_TRUE(text.shrinkToFit);
    EXPECT_EQ(text.minFontSize, 18);
}

// A name or a label that changes in one byte, wherever it lies and however
// long the string, is a change: the list compares strings in words.
TEST_F(DrawListTest, AStringChangedInAnyOneByteIsAChange) {
    auto* food = app->FindPath("Panel/Food")->Get<Image>();
    auto* label = app->FindPath("Panel/Label")->Get<Text>();
    // The lengths lie on and around 4, 8 and 16, so both full words and the odd bytes after them
    // are tried. They add up to 128 byte positions, each taking four frames.
    for (size_t length : {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31}) {
        const std::string base(length, 'a');
        food->sprite = base;
        label->text = base;
        Step();
        for (size_t at = 0; at < length; ++at) {
            SCOPED_TRACE("length " + std::to_string(length) + ", byte " + std::to_string(at));
            std::string changed = base;
            changed[at] = 'b';
            // The first frame changes the sprite alone. The second restores it and changes the
            // label together, so the third, which only restores the label, is the one that shows a
            // text difference is noticed by itself. The fourth changes nothing and must say so.
            food->sprite = changed;
            Step();
            EXPECT_TRUE(app->DrawListChanged());
            EXPECT_EQ(app->LastDrawList().items[1].sprite, changed);
            food->sprite = base;
            label->text = changed;
            Step();
            EXPECT_TRUE(app->DrawListChanged());
            EXPECT_EQ(app->LastDrawList().items[2].text, changed);
            label->text = base;
            Step();
            EXPECT_TRUE(app->DrawListChanged());
            Step();
            EXPECT_FALSE(app->DrawListChanged());
        }
    }
}

namespace {
// Pressables in the shapes the walk must see through: a button with a badge
// and a button inside it (its Button before its Image); one whose first
// pressable is switched off; one with more images than the walk holds at once.
const char* kLooks = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Card", "rect": {"pos": [-300, 0], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "card"}, {"type": "Button"}],
   "children": [
    {"name": "Badge", "rect": {"pos": [100, 0], "size": [50, 50]}, "components": [{"type": "Image", "sprite": "badge"}]},
    {"name": "Inner", "rect": {"pos": [-100, 0], "size": [100, 100]}, "components": [{"type": "Button"}, {"type": "Image", "sprite": "inner"}]}]},
  {"name": "Switched", "rect": {"pos": [300, 0], "size": [200, 200]},
   "components": [{"type": "Pressable", "enabled": false, "acceptsInput": false}, {"type": "Button"}, {"type": "Image", "sprite": "switched"}]},
  {"name": "Many", "rect": {"pos": [0, 600], "size": [200, 100]}, "components": [{"type": "Button"},
    {"type": "Image", "sprite": "m0"}, {"type": "Image", "sprite": "m1"}, {"type": "Image", "sprite": "m2"},
    {"type": "Image", "sprite": "m3"}, {"type": "Image", "sprite": "m4"}, {"type": "Image", "sprite": "off", "enabled": false},
    {"type": "Image", "sprite": "m5"}, {"type": "Image", "sprite": "m6"}, {"type": "Image", "sprite": "m7"},
    {"type": "Image", "sprite": "m8"}, {"type": "Image", "sprite": "m9"}]}]}]})";

// Gives the first item with that sprite, or null when none is drawn. The pointer leads into the
// app's own list, so look it up again after each frame.
const DrawItem* Sprite(const App& app, const std::string& sprite) {
    for (const DrawItem& d : app.LastDrawList().items)
        if (d.sprite == sprite) return &d;
    return nullptr;
}
}  // namespace

// Each graphic takes the look of the nearest pressable at or above it, a
// look inside another's scaled and tinted inside it.
TEST(DrawListLookTest, EveryGraphicTakesTheLookOfItsNearestSelectable) {
    // The empty TestBody makes the fixture a concrete type that can live as a local variable.
    // GoogleTest doesn't call SetUp on such an object, hence the explicit Boot and Step.
    struct Run : EngineTest {
        void TestBody() override {}
    } run;
    run.Boot({kLooks});
    run.Step();
    // Canvas positions of the objects' centres: the inner button is at 540 - 300 - 100 = 140, and
    // Many at 960 + 600 = 1560 down the y axis. kNothing lies outside all the rects with a
    // pressable.
    const Vec2 kInner{140, 960}, kSwitched{840, 960}, kMany{540, 1560}, kNothing{540, 200};
    enum Act { kMove, kDown, kUp, kRefuse };
    struct Case {
        const char* what;
        Act act;
        Vec2 at;
        Look card, badge, inner, switched, many;
        // The product of the scales of the inner button's look and the card's: 100 * h * h when
        // both are hovered, 100 * p when only the inner one is pressed and the card is back to
        // normal.
        float innerSize;  // the inner button's drawn width
        float innerRed;   // and its colour's red
    };
    const float h = kHoverScale, p = kPressedScale;
    // The cases are one continuous run and can't be reordered: "released" needs the press before
    // it, and once the card refuses input it stays disabled to the end. That is why the inner
    // button keeps the disabled red in the last two cases though its own look is normal.
    const std::vector<Case> cases{
        {"over nothing", kMove, kNothing, Look::Normal, Look::Normal, Look::Normal, Look::Normal, Look::Normal, 100, 1},
        {"over the inner button: both hovered", kMove, kInner, Look::Hover, Look::Hover, Look::Hover, Look::Normal,
         Look::Normal, 100 * h * h, 1},
        {"pressed on the inner button", kDown, kInner, Look::Normal, Look::Normal, Look::Pressed, Look::Normal,
         Look::Normal, 100 * p, kPressedTint.r},
        {"released", kUp, kInner, Look::Hover, Look::Hover, Look::Hover, Look::Normal, Look::Normal, 100 * h * h, 1},
        {"the card refuses input", kRefuse, kInner, Look::Disabled, Look::Disabled, Look::Hover, Look::Normal,
         Look::Normal, 100 * h, kDisabledTint.r},
        {"over the button behind a switched-off pressable", kMove, kSwitched, Look::Disabled, Look::Disabled,
         Look::Normal, Look::Hover, Look::Normal, 100, kDisabledTint.r},
        {"over the button with eleven images", kMove, kMany, Look::Disabled, Look::Disabled, Look::Normal, Look::Normal,
         Look::Hover, 100, kDisabledTint.r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.act) {
            case kMove: run.Move(c.at); break;
            case kDown: run.Down(c.at); break;
            case kUp: run.Up(c.at); break;
            // The pointer is moved to the same spot again after the switch. No Step is called in
            // this loop, so the checks below rely on Move, Down and Up to leave an up-to-date
            // list.
            case kRefuse: run.app->FindByName("Card")->Get<Button>()->acceptsInput = false; run.Move(c.at); break;
        }
        const App& app = *run.app;
        // An ASSERT, because the checks after it dereference these lookups and a missing sprite
        // would be a null pointer.
        ASSERT_TRUE(Sprite(app, "card") && Sprite(app, "badge") && Sprite(app, "inner") && Sprite(app, "switched"));
        EXPECT_EQ(Sprite(app, "card")->look, c.card);
        EXPECT_EQ(Sprite(app, "badge")->look, c.badge);
        EXPECT_EQ(Sprite(app, "inner")->look, c.inner);
        EXPECT_EQ(Sprite(app, "switched")->look, c.switched);
        EXPECT_NEAR(Sprite(app, "inner")->size.x, c.innerSize, 1e-3);
        EXPECT_FLOAT_EQ(Sprite(app, "inner")->color.r, c.innerRed);
        // The eleven images, in their order, the switched-off one left out.
        std::vector<std::string> many;
        for (const DrawItem& d : app.LastDrawList().items)
            if (d.object && d.object->name == "Many") {
                // Collected by owning object rather than by sprite name, so an image that
                // shouldn't be drawn, such as "off", would show up too.
                many.push_back(d.sprite);
                EXPECT_EQ(d.look, c.many) << d.sprite;
            }
        EXPECT_EQ(many, (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}));
    }
}
