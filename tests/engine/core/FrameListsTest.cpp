// The frame's lists: type checks by class number, the components waiting to
// start, the components with an Update, and the canvas place carried down a walk.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
std::vector<std::string> calls;

class Marker {
public:
    virtual ~Marker() = default;
    int mark = 7;
};
// A mixin behind the component base, so its part lies at an offset.
class Marked : public Component, public Marker {};
class MarkedMore : public Marked {};
class Plain : public Component {};

class Counter : public Component {
public:
    std::string tag;
    std::function<void()> onUpdate;
    void Start() override { calls.push_back(tag + ":Start"); }
    void Update() override {
        calls.push_back(tag + ":Update");
        if (onUpdate) onUpdate();
    }
};
// Starts, but has no Update of its own.
class StartOnly : public Component {
public:
    void Start() override { calls.push_back("s:Start"); }
};

Counter* AddCounter(Object* o, const std::string& tag) {
    auto* c = o->Add<Counter>();
    c->tag = tag;
    return c;
}

class FrameListsTest : public EngineTest {
protected:
    void SetUp() override {
        calls.clear();
        Boot();
    }
};
}  // namespace

TEST_F(FrameListsTest, TypeChecksByClassNumberAgreeWithTheClassTree) {
    Object* o = app->CreateObject("O");
    Component* marked = o->Add<Marked>();
    Component* more = o->Add<MarkedMore>();
    Component* plain = o->Add<Plain>();
    // Asked twice: the first answer is learned, the second read from the table.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(As<Marker>(marked), dynamic_cast<Marker*>(marked));
        EXPECT_EQ(As<Marker>(more), dynamic_cast<Marker*>(more));
        ASSERT_NE(As<Marker>(more), nullptr);
        EXPECT_EQ(As<Marker>(more)->mark, 7);
        EXPECT_EQ(As<Marker>(plain), nullptr);
        EXPECT_EQ(As<Marked>(more), static_cast<Marked*>(static_cast<MarkedMore*>(more)));
        EXPECT_EQ(As<MarkedMore>(marked), nullptr);
        EXPECT_EQ(As<Component>(plain), plain);
        EXPECT_EQ(As<Plain>(static_cast<Component*>(nullptr)), nullptr);
    }
    EXPECT_EQ(marked->ClassId(), o->Add<Marked>()->ClassId());
    EXPECT_NE(marked->ClassId(), more->ClassId());
    EXPECT_EQ(o->Get<Marker>(), dynamic_cast<Marker*>(marked));
    EXPECT_EQ(o->AllBelow<Marked>().size(), 3u);
}

TEST_F(FrameListsTest, WaitingComponentsStartOnceLiveInHierarchyOrder) {
    Object* a = app->CreateObject("A");
    Object* b = app->CreateObject("B");
    Object* bChild = app->CreateObject("BChild");
    bChild->MoveUnder(b);
    Counter* late = AddCounter(a, "late");
    late->SetEnabled(false);
    AddCounter(bChild, "child");
    AddCounter(b, "b");
    b->SetShown(false);
    Step();
    // Nothing live but the child's parent is off and `late` is disabled.
    EXPECT_TRUE(calls.empty());
    // Both become live in one frame: Start follows the tree, not the order of set-up.
    b->SetShown(true);
    late->SetEnabled(true);
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late:Start", "b:Start", "child:Start", "late:Update", "b:Update",
                                               "child:Update"}));
    // The started leave the list at the next look.
    Step();
    EXPECT_TRUE(app->Objects().WaitingStart().empty());
}

TEST_F(FrameListsTest, UpdatesFollowTheTreeAfterMovesAndLeaveOutClassesWithoutOne) {
    Object* a = app->CreateObject("A");
    Object* b = app->CreateObject("B");
    Object* c = app->CreateObject("C");
    AddCounter(a, "a");
    AddCounter(b, "b");
    AddCounter(c, "c");
    b->Add<StartOnly>();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "b:Start", "s:Start", "c:Start", "a:Update", "b:Update",
                                               "c:Update"}));
    for (auto& r : app->Objects().Updating()) EXPECT_EQ(As<StartOnly>(r.get()), nullptr);
    // A moves below C: it updates after C from now on.
    a->MoveUnder(c);
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Update", "c:Update", "a:Update"}));
    // B goes to the end of C's children, behind A.
    b->MoveUnder(c);
    a->SetSiblingIndex(1);
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Update", "b:Update", "a:Update"}));
}

TEST_F(FrameListsTest, WhoUpdatesIsSettledBeforeTheFirstUpdate) {
    Object* a = app->CreateObject("A");
    Object* b = app->CreateObject("B");
    Counter* first = AddCounter(a, "a");
    Counter* second = AddCounter(b, "b");
    Step();
    second->SetEnabled(false);
    // Switched on by an earlier update: it waits for the next frame; switched off: it stops at once.
    first->onUpdate = [&] { second->SetEnabled(!second->enabled()); };
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Update"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Update"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Update"}));
    first->onUpdate = nullptr;
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Update", "b:Update"}));
}

TEST_F(FrameListsTest, PlaceCarriedDownTheTreeGivesTheRectsOwnNumbers) {
    // A table of nestings: scales, rotations and stretched rects below each other.
    struct Level {
        Vec2 pos, size, scale;
        float rotation;
        bool stretch;
    };
    const std::vector<std::vector<Level>> cases = {
        {{{540, 960}, {1080, 1920}, {1, 1}, 0, false}, {{10, 20}, {30, 40}, {1, 1}, 0, false}},
        {{{3, 4}, {10, 10}, {0.3f, 1.7f}, 33, false}, {{7, -9}, {2, 3}, {1.1f, 0.9f}, -12, false},
         {{1, 1}, {-4, 6}, {2, 2}, 5, true}},
        {{{0, 0}, {100, 50}, {-1, 1}, 90, false}, {{5, 5}, {-10, -10}, {1, 1}, 0, true},
         {{0.1f, 0.2f}, {1, 2}, {0.7f, 0.7f}, 270.5f, false}, {{2, 3}, {0, 0}, {1, 1}, 0, true}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Object* parentObject = nullptr;
        WorldPlace place{};
        const WorldPlace* parentPlace = nullptr;
        for (auto& l : cases[i]) {
            Object* o = app->CreateObject("L");
            if (parentObject) o->MoveUnder(parentObject, Object::Keep::LocalPosition);
            o->rect.pos = l.pos;
            o->rect.size = l.size;
            o->rect.scale = l.scale;
            o->rect.rotation = l.rotation;
            o->rect.stretch = l.stretch;
            place = WorldPlace::Below(parentPlace, o->rect);
            parentPlace = &place;
            parentObject = o;
            // Exactly the same numbers, level by level.
            EXPECT_EQ(place.position, o->rect.WorldPosition());
            EXPECT_EQ(place.scale, o->rect.WorldScale());
            EXPECT_EQ(place.rotation, o->rect.WorldRotation());
            EXPECT_EQ(place.size, o->rect.Size());
            for (Vec2 p : {place.position, place.position + Vec2{3, -2}, Vec2{0, 0}, Vec2{540, 960}})
                EXPECT_EQ(place.Contains(p), o->rect.Contains(p));
        }
    }
}

// The steps are kept by joins and leaves, never by a walk: over a script of
// changes, after each the components that update, and their order, are what
// a walk of the whole tree finds live (started, enabled, on a shown object),
// in hierarchy order.
TEST_F(FrameListsTest, StepsAreTheLiveComponentsInTreeOrderWhateverChanges) {
    Object* a = app->CreateObject("A");
    Object* b = app->CreateObject("B");
    Object* c = app->CreateObject("C");
    Object* bKid = app->CreateObject("BKid");
    bKid->MoveUnder(b);
    std::vector<Counter*> counters{AddCounter(a, "a1"), AddCounter(b, "b"), AddCounter(c, "c"),
                                   AddCounter(bKid, "kid"), AddCounter(a, "a2")};
    // Resting pictures around them take no part.
    for (int i = 0; i < 50; ++i) app->CreateObject("Picture")->Add<Image>();
    Step();
    const auto walk = [&] {
        std::vector<std::string> live;
        for (Object* o : app->AllObjects(true))
            for (auto& comp : o->Components())
                if (auto* k = As<Counter>(comp.get()); k && k->Started() && k->IsLive() && !k->DestroyPending())
                    live.push_back(k->tag + ":Update");
        return live;
    };
    Object* late = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"as built", [] {}},
        {"B hidden, its child with it", [&] { b->SetShown(false); }},
        {"a1 disabled", [&] { counters[0]->SetEnabled(false); }},
        {"B shown again", [&] { b->SetShown(true); }},
        {"the child hidden itself, then its parent hidden and shown", [&] {
             bKid->SetShown(false);
             b->SetShown(false);
             b->SetShown(true);
         }},
        {"A goes below the child, which is shown again", [&] {
             a->MoveUnder(bKid);
             bKid->SetShown(true);
         }},
        {"a1 enabled while A lies deep", [&] { counters[0]->SetEnabled(true); }},
        {"C first among the roots' order by moving B below it", [&] { b->MoveUnder(c); }},
        {"a new counter on a new object between", [&] {
             late = app->CreateObject("Late");
             late->MoveUnder(c);
             late->SetSiblingIndex(0);
             AddCounter(late, "late");
         }},
        {"c destroyed", [&] { Component::Destroy(counters[2]); }},
        {"disabled and enabled again in one go", [&] {
             counters[1]->SetEnabled(false);
             counters[1]->SetEnabled(true);
         }},
        {"the child's object destroyed", [&] { Object::Destroy(bKid); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        // The frame of the change (where a fresh one starts), then a plain one.
        Step();
        calls.clear();
        Step();
        EXPECT_EQ(calls, walk());
    }
}
