#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Idle loops a bob of one second; Eat (on a trigger) plays once for half a
// second and goes back to Idle; Angry holds while the bool is set.
const char* kScene = R"({"objects": [{"name": "Face", "components": [{"type": "Image", "sprite": "idle"},
  {"type": "Animator", "controller": {
    "default": "Idle",
    "states": {
      "Idle": {"clip": {"length": 1, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [0, 100]]]},
        {"property": "sprite", "keys": [[0, "idle"]]}]}},
      "Eat": {"next": "Idle", "clip": {"length": 0.5, "tracks": [
        {"property": "scale", "keys": [[0, [1, 1]], [0.5, [2, 2]]]},
        {"property": "rotation", "keys": [[0, 0], [0.5, 90]]},
        {"property": "sprite", "keys": [[0, "open"], [0.25, "chew"]]},
        {"target": "Crumbs", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}},
      "Angry": {"clip": {"length": 1, "tracks": [{"property": "sprite", "keys": [[0, "angry"]]}]}}},
    "transitions": [
      {"from": "Any", "to": "Eat", "trigger": "eat"},
      {"from": "Idle", "to": "Angry", "bool": "angry", "value": true},
      {"from": "Angry", "to": "Idle", "bool": "angry", "value": false}]}}],
  "children": [{"name": "Crumbs", "components": [{"type": "Image"}]}]}]})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        Boot({kScene});
        face = app->FindByName("Face");
        anim = face->Get<Animator>();
        image = face->Get<Image>();
        Step();
    }
    Object* face = nullptr;
    Animator* anim = nullptr;
    Image* image = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, LoopingClipInterpolatesAndWraps) {
    EXPECT_EQ(anim->CurrentState(), "Idle");
    Steps(29);  // 0.5 s in
    EXPECT_NEAR(face->rect.pos.y, 50, 1.0);
    Steps(45);  // 1.25 s: wrapped round
    EXPECT_NEAR(face->rect.pos.y, 25, 2.0);
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerPlaysOnceThenGoesToNext) {
    anim->Fire("eat");
    Step();
    EXPECT_EQ(anim->CurrentState(), "Eat");
    EXPECT_EQ(image->sprite, "open");
    Steps(15);  // about 0.27 s
    EXPECT_EQ(image->sprite, "chew");
    EXPECT_NEAR(face->rect.rotation, 48, 3);
    EXPECT_NEAR(face->rect.scale.x, 1.53, 0.05);
    EXPECT_NEAR(face->FindChild("Crumbs")->Get<Image>()->color.a, 0.47, 0.05);
    Steps(20);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(image->sprite, "idle");
    // The trigger was used up.
    Steps(5);
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, BoolTransitionsBothWays) {
    anim->SetFlag("angry", true);
    Step();
    EXPECT_EQ(anim->CurrentState(), "Angry");
    EXPECT_EQ(image->sprite, "angry");
    Steps(120);
    EXPECT_EQ(anim->CurrentState(), "Angry");
    anim->SetFlag("angry", false);
    Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, DisablingStopsTheClipWhereItIs) {
    Steps(20);
    anim->SetEnabled(false);
    const float y = face->rect.pos.y;
    const float t = anim->StateTime();
    Steps(20);
    EXPECT_EQ(face->rect.pos.y, y);
    EXPECT_EQ(anim->StateTime(), t);
    anim->SetEnabled(true);
    Step();
    EXPECT_GT(face->rect.pos.y, y);
}

// A flash: fades out and switches its own object off; shown again, it plays
// from the start, also when switched off and on within one frame.
TEST(AnimatorFlashTest, ARestartingClipReplaysEachTimeItsObjectIsShownAndSwitchesItselfOff) {
    struct Run : EngineTest {
        void TestBody() override {}
    } run;
    run.Boot({R"({"objects": [{"name": "Light", "shown": false, "components": [{"type": "Image"},
      {"type": "Animator", "controller": {"default": "Flash", "restart": true, "states": {"Flash": {"clip": {
        "length": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]},
                                 {"property": "shown", "keys": [[0, true], [0.5, false]]}]}}}}}]}]})"});
    Object* light = run.app->FindByName("Light");
    Image* image = light->Get<Image>();
    struct Case {
        const char* name;
        int framesBefore;  // how far the last flash had run when it is shown again
        bool offFirst;     // switched off and on in the same frame
    };
    const Case cases[] = {{"first showing", 0, false}, {"after it switched itself off", 40, false},
                          {"half way through, off and on at once", 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.Steps(c.framesBefore);
        if (c.offFirst) light->SetShown(false);
        light->SetShown(true);
        EXPECT_FLOAT_EQ(image->color.a, 1);
        run.Steps(15);
        EXPECT_NEAR(image->color.a, 0.5, 0.05);
        EXPECT_TRUE(light->IsShownItself());
    }
    run.Steps(20);
    EXPECT_FALSE(light->IsShownItself());
}

// Malformed clip data stops the load with a scene error, never a crash in play.
TEST(AnimatorDataTest, MalformedClipDataIsRefusedAtLoad) {
    struct Run : EngineTest {
        void TestBody() override {}
    } run;
    EXPECT_THROW(run.Boot({R"({"objects": [{"name": "A", "components": [{"type": "Image"}, {"type": "Animator", "controller": {
      "default": "S", "states": {"S": {"clip": {"length": 1, "loop": true, "tracks": [
        {"property": "position"}, {"property": "alpha", "keys": [[0]]}, {"property": "rotation", "keys": "x"}, 7]}}},
      "transitions": [{"to": "S", "trigger": 3}, 5]}}]}]})"}),
                 SceneError);
}

// A trigger fired and a boolean set before the animator is set up (its
// object not yet shown) are there when it is.
TEST(AnimatorSetUpTest, TriggersAndBooleansFromBeforeSetUpCount) {
    struct Run : EngineTest {
        void TestBody() override {}
    } run;
    run.Boot({R"({"objects": [{"name": "Face", "shown": false, "components": [{"type": "Image"}, {"type": "Animator", "controller": {
      "default": "Idle", "states": {"Idle": {}, "Eat": {"next": "Idle", "clip": {"length": 0.5}}, "Angry": {}},
      "transitions": [{"from": "Idle", "to": "Eat", "trigger": "eat"},
                      {"from": "Idle", "to": "Angry", "bool": "angry", "value": true}]}}]}]})"});
    Object* face = run.app->FindByName("Face");
    auto* anim = face->Get<Animator>();
    anim->Fire("eat");
    anim->SetFlag("angry", true);
    face->SetShown(true);
    run.Step();
    EXPECT_EQ(anim->CurrentState(), "Eat");
    EXPECT_TRUE(anim->GetBool("angry"));
    run.Steps(31);  // the clip ends: Idle, and the boolean takes it on
    EXPECT_EQ(anim->CurrentState(), "Angry");
}

// A track's object is found when the animator is set up; when it is
// destroyed and another takes its name and place, the track moves that one.
TEST_F(AnimatorTest, ATrackFindsItsObjectAgainWhenItIsGone) {
    anim->Fire("eat");
    Step();
    Object::Destroy(face->FindChild("Crumbs"));
    Step();
    EXPECT_EQ(face->FindChild("Crumbs"), nullptr);
    Object* crumbs = Spawn(R"({"objects": [{"name": "Crumbs", "components": [{"type": "Image"}]}]})");
    crumbs->MoveUnder(face, Object::Keep::LocalPosition);
    Steps(10);
    EXPECT_LT(crumbs->Get<Image>()->color.a, 0.9f);
    EXPECT_EQ(anim->CurrentState(), "Eat");
}
