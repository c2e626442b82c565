/*
 * These tests drive components through their life in a booted app and check which lifecycle calls
 * come, and in what order. A probe component writes each call into one shared list. A test changes
 * the object tree, steps whole frames and compares that list with the expected sequence. Hooks on
 * the probe let a test add or destroy things from inside a call, which is where deferred work
 * matters. The last tests cover the scaled clock and the quit flag.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/base/Clock.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
std::vector<std::string> calls;

// Writes every lifecycle call as "name:Call"; hooks let a test act inside one.
class Probe : public Component {
public:
    // Add runs Setup and OnActivated at once on a shown object, before AddProbe can set the tag,
    // so those two calls are logged under this default "p".
    std::string tag = "p";
    std::function<void(Probe&)> onUpdate, onSetup, onDestroy;
    int updates = 0;
    void Setup() override { calls.push_back(tag + ":Setup"); if (onSetup) onSetup(*this); }
    void OnActivated() override { calls.push_back(tag + ":OnActivated"); }
    void Start() override { calls.push_back(tag + ":Start"); }
    void Update() override {
        // Counted before the hook runs, so a hook that tests updates == 1 acts in the first update
        // only.
        ++updates;
        calls.push_back(tag + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDeactivated() override { calls.push_back(tag + ":OnDeactivated"); }
    void OnDestroy() override { calls.push_back(tag + ":OnDestroy"); if (onDestroy) onDestroy(*this); }
};

Probe* AddProbe(Object* o, const std::string& tag) {
    auto* p = o->Add<Probe>();
    p->tag = tag;
    return p;
}

class LifecycleTest : public EngineTest {
protected:
    // The list outlives each test, so it is emptied before the app boots.
    void SetUp() override {
        calls.clear();
        Boot();
    }
};
}  // namespace

TEST_F(LifecycleTest, AddingToActiveObjectSetsUpAtOnceAndStartsBeforeFirstUpdate) {
    Object* o = app->CreateObject("A");
    auto* p = o->Add<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Setup", "p:OnActivated"}));
    calls.clear();
    Step();
    Step();
    // Two frames give one Start and two Updates: Start comes in the first frame, ahead of that
    // frame's Update, and is not repeated.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Start", "p:Update", "p:Update"}));
    EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, InactiveObjectSetsUpOnFirstActivationOnly) {
    Object* parent = app->CreateObject("Parent");
    parent->SetShown(false);
    auto* child = new Object("Child");
    // Attach takes over ownership; the raw pointer stays usable because the tree now keeps the
    // child alive. Under a hidden parent the child is not live although it was never hidden
    // itself, so neither probe is set up yet.
    Object::Attach(std::unique_ptr<Object>(child), parent);
    AddProbe(parent, "parent");
    AddProbe(child, "child");
    Step();
    EXPECT_TRUE(calls.empty());

    parent->SetShown(true);
    // Showing the parent reaches the whole subtree within the call, with no frame needed, and a
    // parent's components go before its child's. The tags appear here because Setup ran after
    // AddProbe had set them.
    EXPECT_EQ(calls, (std::vector<std::string>{"parent:Setup", "parent:OnActivated", "child:Setup", "child:OnActivated"}));
    calls.clear();
    parent->SetShown(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"parent:OnDeactivated", "child:OnDeactivated"}));
    calls.clear();
    parent->SetShown(true);
    // Setup runs once in a component's life.
    EXPECT_EQ(calls, (std::vector<std::string>{"parent:OnActivated", "child:OnActivated"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveInSceneDefersSetup) {
    Object* root = Spawn(R"({"objects": [{"name": "Root", "shown": false}]})");
    AddProbe(root, "r");
    EXPECT_TRUE(calls.empty());
    root->SetShown(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Setup", "r:OnActivated"}));
}

TEST_F(LifecycleTest, SetEnabledCallsEnableAndDisableAndStopsUpdates) {
    auto* p = AddProbe(app->CreateObject("A"), "p");
    Step();
    calls.clear();
    p->SetEnabled(false);
    Step();
    p->SetEnabled(true);
    Step();
    // Both switches log their call at once. The frame in between adds no Update, and enabling
    // again does not bring a second Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDeactivated", "p:OnActivated", "p:Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsEmptyAfterIt) {
    Object* victim = app->CreateObject("Victim");
    AddProbe(victim, "v");
    Ref<Object> ref(victim);
    Ref<Probe> pref(victim->Get<Probe>());
    auto* killer = AddProbe(app->CreateObject("Killer"), "k");
    bool liveDuringFrame = false;
    // The victim was created before the killer, so it has already updated when this hook marks it.
    // The hook captures locals by reference, which holds because it only runs in the Step below.
    killer->onUpdate = [&](Probe& self) {
        if (self.updates != 1) return;
        Object::Destroy(victim);
        // While the destroy is pending, both references must still resolve; they empty only once
        // the frame has ended.
        liveDuringFrame = bool(ref) && bool(pref) && ref->DestroyPending();
    };
    Step();
    EXPECT_TRUE(liveDuringFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // Looked up by name, since the raw victim pointer must not be used after the frame that
    // destroyed it.
    EXPECT_EQ(app->FindByName("Victim"), nullptr);
    // The victim still updated in its last frame, then went down in order.
    const std::vector<std::string> tail(calls.end() - 2, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"v:OnDeactivated", "v:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyComponentKeepsObject) {
    Object* o = app->CreateObject("A");
    auto* p = AddProbe(o, "p");
    Ref<Probe> ref(p);
    Step();
    Component::Destroy(p);
    // Destroying a component is deferred like destroying an object, so the reference stays filled
    // until the next Step has ended.
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->Get<Probe>(), nullptr);
    EXPECT_EQ(app->FindByName("A"), o);
}

TEST_F(LifecycleTest, ChangesDuringUpdateTakeEffectSafely) {
    Object* o = app->CreateObject("A");
    auto* first = AddProbe(o, "first");
    auto* second = AddProbe(o, "second");
    Probe* added = nullptr;
    first->onUpdate = [&](Probe& self) {
        if (self.updates != 1) return;
        // Many additions: the component list grows while it is walked.
        for (int i = 0; i < 20; ++i) added = AddProbe(&self.object(), "added");
        // `second` stands behind `first` on the same object, so it is marked before its own turn
        // in this frame has come.
        Component::Destroy(second);
        app->CreateObject("Born");
    };
    Step();
    // Additions made during an update wait: the last of the twenty has no update in this frame and
    // its first in the next one.
    EXPECT_EQ(added->updates, 0);
    // Destroyed during the frame, it still had its update in it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second:Update"), 1);
    Step();
    EXPECT_EQ(added->updates, 1);
    EXPECT_EQ(o->Get<Probe>(), first);
    EXPECT_NE(app->FindByName("Born"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyMayAddComponentsAndDestroyMore) {
    Object* a = app->CreateObject("A");
    Object* b = app->CreateObject("B");
    Ref<Object> bref(b);
    auto* p = AddProbe(a, "a");
    // Further probes behind the first leave the teardown with more components to go through after
    // the hook has made the list grow.
    for (int i = 0; i < 5; ++i) AddProbe(a, "more");
    p->onDestroy = [&](Probe& self) {
        for (int i = 0; i < 20; ++i) self.object().Add<Component>();
        // This request comes while the end of the frame is already at work, so a single pass over
        // the objects marked beforehand would leave B alive.
        Object::Destroy(b);
    };
    Object::Destroy(a);
    Step();
    // Destroys asked for during the end of the frame still happen in it.
    EXPECT_FALSE(bref);
}

TEST_F(LifecycleTest, DestroyingParentTearsDownChildren) {
    Object* parent = Spawn(R"({"objects": [{"name": "P", "children": [{"name": "C"}, {"name": "Off", "shown": false}]}]})");
    AddProbe(parent, "p");
    AddProbe(parent->FindChild("C"), "c");
    AddProbe(parent->FindChild("Off"), "off");
    Ref<Object> child(parent->FindChild("C"));
    Step();
    Object::Destroy(parent);
    calls.clear();
    Step();
    EXPECT_FALSE(child);
    // Parent and child each still update in their last frame, so two entries go before the
    // comparison.
    calls.erase(calls.begin(), calls.begin() + 2);  // the last updates
    // Deactivation runs from the parent down, destruction from the child up, so a parent's
    // OnDestroy comes after its child's. "Off" was never shown and so never set up; it gets
    // neither call.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDeactivated", "c:OnDeactivated", "c:OnDestroy", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, ClockScaleScalesGameTimeNotRealTime) {
    Step();
    const float t0 = Clock::time;
    Clock::scale = 0;
    Steps(10);
    // Ten frames at scale 0 add nothing to game time, while the real delta still reports a full
    // frame.
    EXPECT_FLOAT_EQ(Clock::time, t0);
    EXPECT_FLOAT_EQ(Clock::delta, 0);
    EXPECT_FLOAT_EQ(Clock::realDelta, kFrame);
    Clock::scale = 2;
    Step();
    // Time stood still at t0, so one frame at scale 2 lands on t0 plus two frame lengths.
    EXPECT_NEAR(Clock::time, t0 + 2 * kFrame, 1e-6);
}

TEST_F(LifecycleTest, QuitIsRequested) {
    EXPECT_FALSE(app->QuitRequested());
    app->Quit();
    // The request can be read back at once, without a frame in between.
    EXPECT_TRUE(app->QuitRequested());
}
