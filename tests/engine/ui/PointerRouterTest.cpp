/*
 * Drives the pointer over a small scene and checks what the router makes of it: selection, clicks,
 * hover, looks and the object held as under the pointer. The fixture boots the scene, adds
 * components that log to one shared list of events, and then each test moves, presses and releases
 * at fixed points. Results are read from that list, from the router's own answers and from the
 * last draw list. Most checks compare the whole list, so the order of events counts as well, and a
 * test clears the list before the part it wants to look at.
 */
#include <functional>
#include <string>
#include <vector>

#include <cmath>

#include "engine/base/RunPart.h"
#include "engine/render/DrawList.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Shared by the components and the click handlers below, so that events from different objects
// land in one order. It outlives a test, hence the clearing in SetUp.
std::vector<std::string> events;

// Takes presses itself, as a food lying on a dish does.
class Presser : public Component, public PressTaker {
public:
    // The object's name is part of the entry, so a test can tell which object in a parent chain
    // got the press.
    void OnPress(const PointerEvent&) override { events.push_back("down:" + object().name); }
};
// Logs both ends of a hover, so a missed exit shows up as clearly as a missed enter.
class Hover : public Component, public HoverTaker {
public:
    void OnHoverStart(const PointerEvent&) override { events.push_back("enter:" + object().name); }
    void OnHoverEnd(const PointerEvent&) override { events.push_back("exit:" + object().name); }
};
// Reads the selection in its Update, as game code does.
class SelectionReader : public Component {
public:
    // Gains one entry for each Update, so its length also tells how many frames ran since it was
    // last cleared.
    std::vector<std::string> seen;
    void Update() override {
        Object* s = PointerRouter::Selected();
        seen.push_back(s ? s->name : "-");
    }
};

// Dish (pressable, left), with a food on it that takes presses; an empty
// dish (right); a glass cover over the right dish that takes no hits; a
// button at the bottom and a second one beside it.
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Dish", "rect": {"pos": [-300, 0], "size": [300, 300]}, "components": [{"type": "Image"}, {"type": "Pressable"}],
   "children": [{"name": "Food", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]},
  {"name": "Empty", "rect": {"pos": [300, 0], "size": [300, 300]}, "components": [{"type": "Image"}, {"type": "Pressable"}]},
  {"name": "Glass", "rect": {"pos": [300, 0], "size": [400, 400]}, "components": [{"type": "Image", "takesHits": false}]},
  {"name": "Ok", "rect": {"pos": [-200, 600], "size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}],
   "children": [{"name": "Label", "rect": {"pos": [50, 0], "size": [80, 40]}, "components": [{"type": "Text", "text": "ok", "fontSize": 40}]}]},
  {"name": "Other", "rect": {"pos": [200, 600], "size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

// Canvas centre plus the widget's place: the dish is at 540 - 300 = 240, Ok at 540 - 200 = 340 and
// 960 + 600 = 1560. The dish spans x 90 to 390 and its food 190 to 290, so 120 hits the dish
// alone. Ok's label spans x 350 to 430, so 340 hits the button beside its label. Moving a widget
// in the scene means working these out again.
const Vec2 kFood{240, 960}, kDishEdge{120, 960}, kEmpty{840, 960}, kNothing{540, 200}, kOk{340, 1560}, kOther{740, 1560};

// Boots the scene afresh for each test and adds what the scene text does not hold: the press taker
// on the food, the selection reader and the click handlers.
class PointerRouterTest : public EngineTest {
protected:
    void SetUp() override {
        events.clear();
        // Has to come before the lookups below, which search the booted scene and use what they
        // find without a null check.
        Boot({kScene});
        app->FindPath("Dish/Food")->Add<Presser>();
        reader = app->FindByName("Canvas")->Add<SelectionReader>();
        app->FindByName("Ok")->Get<Button>()->onClick.AddHandler([] { events.push_back("click:Ok"); });
        app->FindByName("Other")->Get<Button>()->onClick.AddHandler([] { events.push_back("click:Other"); });
        // One frame runs with everything in place before the test body starts.
        Step();
    }
    // Gives "-" for no selection, the same mark SelectionReader uses, so both can be compared with
    // one expected string.
    std::string Selected() const {
        Object* s = PointerRouter::Selected();
        return s ? s->name : "-";
    }
    SelectionReader* reader = nullptr;
};
}  // namespace

// The nearest taker up from the hit object decides. On the food that is the Presser, so the dish
// below it is not selected and the old selection is dropped; on the bare edge it is the dish's
// Pressable.
TEST_F(PointerRouterTest, PressSelectsOrNotAsTheNearestTakerSays) {
    struct Case {
        const char* what;
        Vec2 at;
        std::string selected;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"a food that takes the press, on a pressable dish", kFood, "-", {"down:Food"}},
        {"the bare edge of the dish", kDishEdge, "Dish", {}},
        {"an empty dish, through a glass that takes no hits", kEmpty, "Empty", {}},
        {"nothing", kNothing, "-", {}},
    };
    for (const Case& c : cases) {
        // Start each case from some other selection.
        PointerRouter::Select(app->FindByName("Other"));
        // Cleared after the Select above and just before the press, so that nothing from the case
        // before is counted.
        events.clear();
        reader->seen.clear();
        Down(c.at);
        EXPECT_EQ(Selected(), c.selected) << c.what;
        // The selection is already visible to the updates of the press's own frame.
        EXPECT_EQ(reader->seen, std::vector<std::string>{c.selected}) << c.what;
        // Just the food logs a press; selecting a dish leaves the list empty.
        EXPECT_EQ(events, c.events) << c.what;
        Up(c.at);
    }
}

TEST_F(PointerRouterTest, ADisabledSelectableTakesNoPress) {
    app->FindByName("Empty")->Get<Pressable>()->SetEnabled(false);
    // With something selected beforehand, "-" proves that the press cleared the selection, not
    // merely that it chose nothing.
    PointerRouter::Select(app->FindByName("Other"));
    Down(kEmpty);
    EXPECT_EQ(Selected(), "-");
    Up(kEmpty);
}

TEST_F(PointerRouterTest, HitTestSkipsWidgetsThatTakeNoHits) {
    // Glass is 400 wide around the same centre as the 300 wide Empty and comes after it in the
    // scene, so it would be the hit if it took any.
    Drawable* g = PointerRouter::HitTest(kEmpty);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->object().name, "Empty");
}

TEST_F(PointerRouterTest, ClickOnlyWhenReleasedOverThePressedButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"release over the button", kOk, kOk, {"click:Ok"}},
        {"release over nothing", kOk, kNothing, {}},
        {"release over another button", kOk, kOther, {}},
        {"press elsewhere, release over the button", kNothing, kOk, {}},
    };
    for (const Case& c : cases) {
        events.clear();
        Down(c.down);
        // The pointer travels while still held, so the release happens at a place the router has
        // already seen it reach.
        Move(c.up);
        Up(c.up);
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST_F(PointerRouterTest, ButtonNotAcceptingInputNeitherSelectsNorClicks) {
    // The button stays enabled and shown; this flag alone must stop both the selection and the
    // click.
    app->FindByName("Ok")->Get<Button>()->acceptsInput = false;
    Down(kOk);
    Up(kOk);
    EXPECT_EQ(Selected(), "-");
    EXPECT_TRUE(events.empty());
}

TEST_F(PointerRouterTest, ListenersMayChangeWhileClicking) {
    Button* ok = app->FindByName("Ok")->Get<Button>();
    // This handler empties the list it is being called from, and still uses its captured pointer
    // afterwards. The click under way must get through that, and must not run the handler added
    // meanwhile.
    ok->onClick.AddHandler([ok] {
        ok->onClick.ClearHandlers();
        ok->onClick.AddHandler([] { events.push_back("late"); });
    });
    Down(kOk);
    Up(kOk);
    EXPECT_EQ(events, (std::vector<std::string>{"click:Ok"}));
    Down(kOk);
    Up(kOk);
    // The second click adds only "late": the handler from SetUp and the one above were both
    // cleared during the first.
    EXPECT_EQ(events, (std::vector<std::string>{"click:Ok", "late"}));
}

TEST_F(PointerRouterTest, HoverEntersAndExitsAlongTheChain) {
    app->FindByName("Dish")->Add<Hover>();
    app->FindPath("Dish/Food")->Add<Hover>();
    app->FindByName("Empty")->Add<Hover>();
    Move(kFood);
    // Entering goes from the outside in: the parent hears of it before the child.
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Dish", "enter:Food"}));
    events.clear();
    Move(kDishEdge);
    // The dish is in the chain both before and after the move, so it gets neither an exit nor a
    // second enter.
    EXPECT_EQ(events, (std::vector<std::string>{"exit:Food"}));
    events.clear();
    Move(kDishEdge);
    EXPECT_TRUE(events.empty());
    Move(kEmpty);
    // What is left is told before what is entered.
    EXPECT_EQ(events, (std::vector<std::string>{"exit:Dish", "enter:Empty"}));
}

TEST_F(PointerRouterTest, InactiveWidgetsTakeNoPress) {
    // With the food hidden, its Presser no longer stands in the way and the press at the same
    // point reaches the dish.
    app->FindPath("Dish/Food")->SetShown(false);
    Down(kFood);
    EXPECT_EQ(Selected(), "Dish");
    EXPECT_TRUE(events.empty());
}

namespace {
// Finds the first drawn item of the named object, or null when it drew none. Items may have no
// object, hence the test before the name. The pointer leads into the app's last list, so look it
// up again after each frame.
const DrawItem* ItemOf(const App& app, const std::string& name) {
    for (const DrawItem& d : app.LastDrawList().items)
        if (d.object && d.object->name == name) return &d;
    return nullptr;
}
}  // namespace

// The look follows the pointer: hover, press, a press dragged off and back,
// a release elsewhere, a pressable that stops accepting input. The draw
// list carries it, with the button and its label scaled about the button's
// centre and tinted.
TEST_F(PointerRouterTest, LookFollowsHoverPressAndInput) {
    // The last two acts switch whether Other accepts input and then move to the given point, so
    // that a frame runs and the look is worked out again.
    enum Act { kMove, kDown, kUp, kRefuse, kAccept };
    struct Case {
        const char* what;
        Act act;
        Vec2 at;
        Look ok, other;
    };
    // One running sequence, not separate cases: each row starts from the state the row before
    // left. The press on Ok, for example, is held through four rows until it is released over
    // Other, so a row cannot be moved or dropped alone.
    const std::vector<Case> cases{
        {"pointer over nothing", kMove, kNothing, Look::Normal, Look::Normal},
        {"pointer over the button", kMove, kOk, Look::Hover, Look::Normal},
        {"pressed on it", kDown, kOk, Look::Pressed, Look::Normal},
        {"held and dragged off it", kMove, kNothing, Look::Normal, Look::Normal},
        {"held and back over it", kMove, kOk, Look::Pressed, Look::Normal},
        {"held over another button", kMove, kOther, Look::Normal, Look::Normal},
        {"released over the other button", kUp, kOther, Look::Normal, Look::Hover},
        {"the other button refuses input", kRefuse, kOther, Look::Normal, Look::Disabled},
        {"a press on a refusing button", kDown, kOther, Look::Normal, Look::Disabled},
        {"released", kUp, kOther, Look::Normal, Look::Disabled},
        {"it accepts input again", kAccept, kOther, Look::Normal, Look::Hover},
    };
    Object* ok = app->FindByName("Ok");
    // Taken once before any hover or press, as the fixed point the scaled button must stay centred
    // on.
    const Vec2 okCentre = ok->rect.WorldPosition();
    for (const Case& c : cases) {
        switch (c.act) {
            case kMove: Move(c.at); break;
            case kDown: Down(c.at); break;
            case kUp: Up(c.at); break;
            case kRefuse: app->FindByName("Other")->Get<Button>()->acceptsInput = false; Move(c.at); break;
            case kAccept: app->FindByName("Other")->Get<Button>()->acceptsInput = true; Move(c.at); break;
        }
        EXPECT_EQ(PointerRouter::LookOf(*ok), c.ok) << c.what;
        EXPECT_EQ(PointerRouter::LookOf(*app->FindByName("Other")), c.other) << c.what;
        const DrawItem* image = ItemOf(*app, "Ok");
        const DrawItem* label = ItemOf(*app, "Label");
        const DrawItem* other = ItemOf(*app, "Other");
        // Stops the test here if an item is missing, since the lines below read through all three
        // pointers.
        ASSERT_TRUE(image && label && other);
        EXPECT_EQ(image->look, c.ok) << c.what;
        EXPECT_EQ(label->look, c.ok) << c.what;
        EXPECT_EQ(other->look, c.other) << c.what;
        // Normal and Disabled both keep full size; only hover and press change it.
        const float scale = c.ok == Look::Hover ? kHoverScale : c.ok == Look::Pressed ? kPressedScale : 1.0f;
        EXPECT_NEAR(image->size.x, 200 * scale, 1e-3) << c.what;
        EXPECT_NEAR(image->center.x, okCentre.x, 1e-3) << c.what;
        // The label keeps its place on the button as the button grows or shrinks.
        EXPECT_NEAR(label->center.x, okCentre.x + 50 * scale, 1e-3) << c.what;
        // The font size is a whole number in the draw list, so the scaled 40 is rounded to the
        // nearest one before comparing.
        EXPECT_EQ(label->fontSize, int(std::lround(40 * scale))) << c.what;
        // Of Ok's looks only the press tints it; a hover changes its size but leaves the red at 1.
        EXPECT_FLOAT_EQ(image->color.r, c.ok == Look::Pressed ? kPressedTint.r : 1.0f) << c.what;
        EXPECT_FLOAT_EQ(other->color.r, c.other == Look::Disabled ? kDisabledTint.r : 1.0f) << c.what;
        EXPECT_FLOAT_EQ(other->color.a, c.other == Look::Disabled ? kDisabledTint.a : 1.0f) << c.what;
    }
}

TEST_F(PointerRouterTest, OnlySelectablesHaveALook) {
    // The food takes presses itself; the dish under it is the pressable whose look it shares.
    Move(kFood);
    // LookOf answers for the object itself, and the food has no pressable of its own. Its draw
    // item below still carries Hover, taken from the dish.
    EXPECT_EQ(PointerRouter::LookOf(*app->FindByName("Food")), Look::Normal);
    EXPECT_EQ(PointerRouter::LookOf(*app->FindByName("Dish")), Look::Hover);
    EXPECT_EQ(ItemOf(*app, "Food")->look, Look::Hover);
    EXPECT_EQ(ItemOf(*app, "Glass")->look, Look::Normal);
    // A pressable switched off is no pressable: it neither takes input nor looks refused.
    app->FindByName("Empty")->Get<Pressable>()->SetEnabled(false);
    Move(kEmpty);
    EXPECT_EQ(PointerRouter::LookOf(*app->FindByName("Empty")), Look::Normal);
}

// Scripts of pointer input and scene changes: after every frame what the
// router holds as under the pointer is what a fresh hit test finds there
// (as when every frame tested), and hover, press and click come in the
// same order. A frame with the pointer at rest tests again only when the
// scene changed; these are the changes that put something under it or take
// it away.
TEST_F(PointerRouterTest, ARestingPointerFollowsWhatComesAndGoesUnderIt) {
    // Every object that may come under the pointer logs its hover, parents included, so each case
    // shows the whole chain that changed.
    for (const char* name : {"Dish", "Empty", "Ok", "Other"}) app->FindByName(name)->Add<Hover>();
    app->FindPath("Dish/Food")->Add<Hover>();
    Object* cover = Spawn(R"({"objects": [{"name": "Cover", "rect": {"pos": [540, 200], "size": [200, 200]},
                              "components": [{"type": "Image"}]}]})");
    cover->Add<Hover>();
    // Hidden before the step, because it sits exactly on the point where the first case rests the
    // pointer and expects no events.
    cover->SetShown(false);
    Step();
    events.clear();
    // Set by one case and used by a later one, which is why the actions capture by reference and
    // must run in the order listed.
    Object* born = nullptr;
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> events;
    };
    // Each case builds on the one before. The food has no offset of its own, so moving it below
    // Other with its local position kept puts it at that button's centre. From then on the point
    // kOther hits the food first: a press there logs "down:Food" and no click, and leaving goes
    // from the food out to the button.
    const std::vector<Case> cases{
        {"the pointer comes to rest over nothing", [&] { Move(kNothing); }, {}},
        {"a cover is shown under it", [&] { cover->SetShown(true); Steps(1); }, {"enter:Cover"}},
        {"frames at rest", [&] { Steps(3); }, {}},
        {"the cover is hidden", [&] { cover->SetShown(false); Steps(1); }, {"exit:Cover"}},
        {"the dish is put under it", [&] { app->FindByName("Dish")->rect.SetWorldPosition(kNothing); Steps(1); },
         {"enter:Dish", "enter:Food"}},
        {"the food on it is switched off", [&] { app->FindPath("Dish/Food")->Get<Image>()->SetEnabled(false); Steps(1); },
         {"exit:Food"}},
        {"and on again", [&] { app->FindPath("Dish/Food")->Get<Image>()->SetEnabled(true); Steps(1); }, {"enter:Food"}},
        {"the food goes below the other button, with its place", [&] {
             app->FindPath("Dish/Food")->MoveUnder(app->FindByName("Other"), Object::Keep::LocalPosition);
             Steps(1);
         }, {"exit:Food"}},
        {"the dish goes back", [&] { app->FindByName("Dish")->rect.SetWorldPosition({240, 960}); Steps(1); },
         {"exit:Dish"}},
        {"an object is born under the pointer", [&] {
             born = Spawn(R"({"objects": [{"name": "Born", "rect": {"pos": [540, 200], "size": [50, 50]},
                              "components": [{"type": "Image"}]}]})");
             born->Add<Hover>();
             Steps(1);
         }, {"enter:Born"}},
        {"its image is taken off", [&] { Component::Destroy(born->Get<Image>()); Steps(2); }, {"exit:Born"}},
        {"a press and release at rest over the other button", [&] { Move(kOther); Down(kOther); Up(kOther); },
         {"enter:Other", "enter:Food", "down:Food"}},
        {"the button is hidden under the resting pointer", [&] { app->FindByName("Other")->SetShown(false); Steps(1); },
         {"exit:Food", "exit:Other"}},
        {"and shown", [&] { app->FindByName("Other")->SetShown(true); Steps(1); }, {"enter:Other", "enter:Food"}},
        // Going from the moment its destroy is asked for, it is left at once.
        {"the object under it is destroyed", [&] { Object::Destroy(app->FindByName("Other")); Steps(2); },
         {"exit:Food", "exit:Other"}},
        {"the pointer leaves", [&] { Move(kOk); }, {"enter:Ok"}},
    };
    // A reference to the router's live state, not a copy, so each case below sees what its own
    // frames left there.
    const auto& hovered = RunPart<EventState>::Get().hovered;
    for (const Case& c : cases) {
        events.clear();
        c.act();
        EXPECT_EQ(events, c.events) << c.what;
        Drawable* fresh = PointerRouter::HitTest(pointer);
        // The front of the list is the object actually hit, with no entries at all when nothing is
        // under the pointer. Both sides then come out null and still compare equal.
        Object* held = hovered.empty() ? nullptr : hovered.front().get();
        EXPECT_EQ(held, fresh ? &fresh->object() : nullptr) << c.what;
    }
}
