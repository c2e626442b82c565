// What the table shows for each food and each juicer refusal, at the moment
// the game decides it, and that every effect ends leaving nothing behind.
#include <algorithm>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/anim/Jolt.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/core/Object.h"
#include "game/anger/AngerMax.h"
#include "game/anger/BossManager.h"
#include "game/table/DishJuicer.h"
#include "game/table/TableFx.h"

namespace {

using eng::Object;

game::TableFx& Fx() { return *GM().fx; }
int OtherThan(int a) { return a == 0 ? 1 : 0; }

int Plays(const Object& o, eng::Jolt::Kind kind) {
    int n = 0;
    for (auto& c : o.Components())
        if (auto* j = dynamic_cast<eng::Jolt*>(c.get()); j && j->kind == kind) n += j->Plays();
    return n;
}
bool Jolting(const Object& o) {
    for (auto& c : o.Components())
        if (auto* j = dynamic_cast<eng::Jolt*>(c.get()); j && j->IsPlaying()) return true;
    return false;
}

// What the effects' layer shows now, besides the caption.
struct Shown {
    std::vector<std::string> texts;
    int sparkles = 0, crosses = 0, heals = 0;
    std::string caption;  // "" while hidden
};

enum class Event { RightFood, WrongFood, EmptyTable, ThirdIntoFullJuicer, CombineOne, CombineNoRecipe };

struct Case {
    const char* name;
    Event event;
    int streakBefore;  // right foods in a row before this one
    std::vector<std::string> texts;
    int sparkles, crosses;
    std::string caption;
    std::string chime;   // "" for none
    const char* shaken;  // what shakes its "no" as before, "" for nothing
};

class Effects : public GameFixture {
protected:
    Object& Layer() { return head->At("Canvas/Panel_Fx"); }
    Object& Caption() { return head->At("Canvas/Panel_Fx/Caption"); }

    Shown Now() {
        Shown s;
        for (int i = 0; i < Layer().ChildCount(); ++i) {
            Object& o = *Layer().GetChild(i);
            if (&o == &Caption() || o.DestroyPending()) continue;
            if (auto* face = o.FindChild("Face")) s.texts.push_back(face->Get<eng::Text>()->text);
            if (auto* img = o.Get<eng::Image>()) {
                EXPECT_FALSE(img->takesHits) << img->sprite << ": an effect never takes a tap";
                if (img->sprite == "fx_sparkle") ++s.sparkles;
                if (img->sprite == "fx_cross") ++s.crosses;
                if (img->sprite == "fx_heal") ++s.heals;
            }
        }
        if (Caption().IsShownItself()) s.caption = Caption().FindBelow<eng::Text>()->text;
        return s;
    }

    std::vector<std::string> SoundsSince(size_t mark) const {
        std::vector<std::string> out;
        for (size_t i = mark; i < speakers->played.size(); ++i) out.push_back(speakers->played[i].name);
        return out;
    }

    void Put(int dish) {
        TapFood(dish);
        head->Tap("Table/DishJuicer/Juicer");
    }

    // Plays `e` up to the game's verdict on it and one frame past.
    void PlayUpToTheVerdict(Event e) {
        const int wanted = WantedDish();
        ASSERT_GE(wanted, 0);
        switch (e) {
            case Event::RightFood:
            case Event::WrongFood:
                TapFood(e == Event::RightFood ? wanted : OtherThan(wanted));
                Feed();
                // The bite lasts two seconds, and only then does the game judge it.
                head->WaitSeconds(1.95f);
                EXPECT_TRUE(Now().texts.empty());
                EXPECT_EQ(Now().crosses, 0);
                head->WaitSeconds(0.1f);
                break;
            case Event::EmptyTable:
                // Two foods combined and the last one into the juicer: nothing left to feed.
                Put(0);
                Put(1);
                head->Tap("Table/DishJuicer/Button_Combine");
                Put(2);
                break;
            case Event::ThirdIntoFullJuicer:
                for (int i = 0; i < 3; ++i) Put(i);
                break;
            case Event::CombineOne:
                Put(0);
                head->Tap("Table/DishJuicer/Button_Combine");
                break;
            case Event::CombineNoRecipe:
                GM().dj->combine_sprites.clear();
                Put(0);
                Put(1);
                head->Tap("Table/DishJuicer/Button_Combine");
                // The juicer whirrs for two seconds before the two foods are shaken off.
                head->WaitSeconds(1.95f);
                EXPECT_EQ(Now().caption, "");
                head->WaitSeconds(0.1f);
                break;
        }
    }
};

TEST_F(Effects, EachEventShowsItsEffectAtTheVerdictAndLeavesNothingBehind) {
    const std::vector<Case> cases{
        {"a first right food", Event::RightFood, 0, {"+1"}, 8, 0, "", "", ""},
        {"the second in a row", Event::RightFood, 1, {"+1", "连击 ×2"}, 8, 0, "", "streak_2", ""},
        {"the third in a row", Event::RightFood, 2, {"+3", "连击 ×3"}, 8, 0, "", "streak_3", ""},
        {"the tenth in a row", Event::RightFood, 9, {"+10", "连击 ×10"}, 8, 0, "", "streak_10", ""},
        {"a wrong food", Event::WrongFood, 3, {}, 0, 1, "", "", ""},
        {"an empty table", Event::EmptyTable, 3, {}, 0, 0, "", "", ""},
        {"a third food on a full juicer", Event::ThirdIntoFullJuicer, 0, {}, 0, 0, "已经放满了", "", "Table/DishJuicer"},
        {"combine with one food", Event::CombineOne, 0, {}, 0, 0, "先放两样食物", "", "Table/DishJuicer/Button_Combine"},
        {"two foods that make nothing", Event::CombineNoRecipe, 0, {}, 0, 0, "这两样做不出东西", "", "Table/DishJuicer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        UntilCanDrag();
        DM().evenEat = c.streakBefore;
        Object& more = head->At("Canvas/Panel_Text/Image_More");
        Object& anger = head->At("Canvas/Panel_Text/Image_Anger");
        const eng::Color angerRest = anger.Get<eng::Image>()->color;
        const size_t mark = speakers->played.size();

        PlayUpToTheVerdict(c.event);
        const Shown s = Now();
        EXPECT_EQ(s.texts, c.texts);
        EXPECT_EQ(s.sparkles, c.sparkles);
        EXPECT_EQ(s.crosses, c.crosses);
        EXPECT_EQ(s.caption, c.caption);
        const auto sounds = SoundsSince(mark);
        const bool chimed = std::any_of(sounds.begin(), sounds.end(),
                                        [](const std::string& n) { return n.rfind("streak_", 0) == 0; });
        EXPECT_EQ(chimed, !c.chime.empty());
        EXPECT_TRUE(c.chime.empty() || std::find(sounds.begin(), sounds.end(), c.chime) != sounds.end());
        // The foods counter ticks with a pop; the anger badge flashes at once,
        // while its number waits for the tomato's complaint.
        EXPECT_EQ(Plays(more, eng::Jolt::Kind::Pop), c.event == Event::RightFood ? 1 : 0);
        if (c.event == Event::WrongFood || c.event == Event::EmptyTable) {
            EXPECT_NE(anger.Get<eng::Image>()->color, angerRest);
            EXPECT_EQ(Plays(anger, eng::Jolt::Kind::Pop), 1);
            EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:0");
        }
        // The shake that said no before still says it.
        if (*c.shaken) {
            EXPECT_EQ(Plays(head->At(c.shaken), eng::Jolt::Kind::Shake), 1);
        }

        // Long enough for a refusal that follows (the empty table's pair
        // made nothing) to be gone as well.
        head->WaitSeconds(4.0f);
        EXPECT_EQ(Fx().Running(), 0);
        EXPECT_EQ(Layer().ChildCount(), 1) << "only the caption stays";
        EXPECT_FALSE(Caption().IsShownItself());
        for (auto* g : Caption().AllBelow<eng::Drawable>(true)) EXPECT_EQ(g->color.a, 1.0f);
        EXPECT_EQ(anger.Get<eng::Image>()->color, angerRest);
        for (const char* badge : {"Image_Point", "Image_More", "Image_Anger"}) {
            Object& b = head->At("Canvas/Panel_Text/" + std::string(badge));
            EXPECT_FALSE(Jolting(b)) << badge;
            EXPECT_NEAR(b.rect.scale.x, 1.0f, 1e-5f) << badge;
        }
    }
}

// The "+N" flies to the points counter, which pops when it lands, not before.
TEST_F(Effects, ARightFoodsPointsPopTheCounterWhenTheyLand) {
    Launch();
    UntilCanDrag();
    Object& points = head->At("Canvas/Panel_Text/Image_Point");
    const eng::Vec2 counter = points.rect.WorldPosition();
    TapFood(WantedDish());
    Feed();
    head->WaitSeconds(2.05f);
    EXPECT_EQ(Plays(points, eng::Jolt::Kind::Pop), 0);
    ASSERT_TRUE(head->RunUntil([&] { return Plays(points, eng::Jolt::Kind::Pop) == 1; }, 5));
    // It lands where the counter is, and is gone with the pop.
    EXPECT_TRUE(Now().texts.empty());
    EXPECT_EQ(points.rect.WorldPosition(), counter);
}

// The streak shown is the points' streak: after a wrong food it starts again.
TEST_F(Effects, AWrongFoodEndsTheStreakShown) {
    Launch();
    UntilCanDrag();
    DM().evenEat = 4;
    TapFood(OtherThan(WantedDish()));
    Feed();
    ASSERT_TRUE(head->RunUntil([this] { return TextAt("Image_Anger") == "愤怒值:1"; }));
    UntilCanDrag();
    ASSERT_GE(WantedDish(), 0);
    TapFood(WantedDish());
    Feed();
    head->WaitSeconds(2.05f);
    // Anger set the streak back: this right food is the first again.
    EXPECT_EQ(Now().texts, std::vector<std::string>{"+1"});
}

// A newer refusal takes the caption over: its words, its own full time.
TEST_F(Effects, ANewerCaptionTakesOverAndHidesOnItsOwnTime) {
    Launch();
    UntilCanDrag();
    Fx().Refuse(game::Refusal::TooFewFoods);
    head->WaitSeconds(1.0f);
    Fx().Refuse(game::Refusal::JuicerFull);
    // The first would be faded and gone by now.
    head->WaitSeconds(1.0f);
    EXPECT_EQ(Now().caption, "已经放满了");
    for (auto* g : Caption().AllBelow<eng::Drawable>(true)) EXPECT_EQ(g->color.a, 1.0f);
    head->WaitSeconds(0.6f);
    EXPECT_EQ(Now().caption, "");
    EXPECT_EQ(Fx().Running(), 0);
}

// A line stands still where the caption is authored, fully drawn for 1.1 s,
// then fades and hides 1.45 s after it was said: the shared caption is
// authored not to rise, and to hold and fade on the table's own time.
TEST_F(Effects, ACaptionStaysPutReadableThenFadesOnTheTablesTime) {
    Launch();
    UntilCanDrag();
    const eng::Vec2 authored = Caption().rect.WorldPosition();
    const double said = eng::Clock::timeExact;
    Fx().Refuse(game::Refusal::NoRecipe);
    bool faded = false;
    while (Caption().IsShownItself()) {
        const double t = eng::Clock::timeExact - said;
        ASSERT_LT(t, 1.6) << "still shown";
        EXPECT_EQ(Caption().rect.WorldPosition(), authored) << t;
        float least = 1;
        for (auto* g : Caption().AllBelow<eng::Drawable>(true)) least = std::min(least, g->color.a);
        if (t < 1.1 - 1e-6) {
            EXPECT_EQ(least, 1.0f) << t;
        }
        if (t > 1.15) faded = faded || least < 0.9f;
        head->Frame();
    }
    EXPECT_TRUE(faded);
    EXPECT_GE(eng::Clock::timeExact - said, 1.45);
    EXPECT_EQ(Caption().rect.WorldPosition(), authored);
}

// A flash over a flash eases back to the graphic's own colour, not to the
// tint the first had reached.
TEST_F(Effects, AFlashOverAFlashEndsAtTheGraphicsOwnColour) {
    Launch();
    UntilCanDrag();
    eng::Image& badge = *head->At("Canvas/Panel_Text/Image_Anger").Get<eng::Image>();
    const eng::Color rest = badge.color;
    Fx().Flash(&badge, {1, 0, 0, 1}, 0.5f);
    head->WaitSeconds(0.1f);
    Fx().Flash(&badge, {0, 0, 1, 1}, 0.5f);
    head->WaitSeconds(0.1f);
    EXPECT_NE(badge.color, rest);
    head->WaitSeconds(0.6f);
    EXPECT_EQ(badge.color, rest);
    EXPECT_EQ(Fx().Running(), 0);
}

// The table's big moments: each shows at once, in the frame of the event,
// and ends by itself, leaving the badge and the boss's bar as they were.
TEST_F(Effects, TheBigMomentsShowAtOnceAndEndByThemselves) {
    enum class Moment { AngerMax, PoisonHit, KnifeHit, Heal };
    struct Case {
        const char* name;
        Moment moment;
        const char* flashed;  // the graphic that flashes
        const char* jolted;   // what jolts, and how
        eng::Jolt::Kind jolt;
        int sparkles, crosses, heals;
    };
    const std::string bar = "Canvas/Panel_Boss/Image_Blood";
    const std::vector<Case> cases{
        {"anger max", Moment::AngerMax, "Canvas/Panel_Text/Image_Anger", "Canvas/Panel_Text/Image_Anger",
         eng::Jolt::Kind::Pop, 0, 6, 0},
        {"a poison hit", Moment::PoisonHit, "Canvas/Panel_Boss/Image_Blood/Image_Bar", "Canvas/Panel_Boss/Image_Blood",
         eng::Jolt::Kind::Shake, 6, 0, 0},
        {"a knife hit", Moment::KnifeHit, "Canvas/Panel_Boss/Image_Blood/Image_Bar", "Canvas/Panel_Boss/Image_Blood",
         eng::Jolt::Kind::Shake, 10, 0, 0},
        {"the boss's heal", Moment::Heal, "Canvas/Panel_Boss/Image_Blood/Image_Bar", "", eng::Jolt::Kind::Pop, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        UntilCanDrag();
        game::BossManager& boss = *GM().bossManager;
        // The fight's bar as it shows in the fight, a little drained so a heal shows on it.
        head->At(bar).SetShown(true);
        boss.ReduceBlood(0);
        boss.boss_BloodValue = 0.8f;
        head->WaitSeconds(1.0f);
        ASSERT_EQ(Fx().Running(), 0);
        eng::Image& flashed = *head->At(c.flashed).Get<eng::Image>();
        const eng::Color rest = flashed.color;
        const int joltsBefore = *c.jolted ? Plays(head->At(c.jolted), c.jolt) : 0;

        switch (c.moment) {
            case Moment::AngerMax: GM().angerMax->StartSequence(GM().angerMax->Init()); break;
            case Moment::PoisonHit: boss.ReduceBlood(0.1f); break;
            case Moment::KnifeHit: boss.ReduceBlood(0.3f); break;
            case Moment::Heal: boss.ReduceBlood(-0.1f); break;
        }
        // No frame has passed: the moment is there with its event.
        const Shown s = Now();
        EXPECT_NE(flashed.color, rest);
        if (*c.jolted) {
            EXPECT_EQ(Plays(head->At(c.jolted), c.jolt), joltsBefore + 1);
        }
        EXPECT_EQ(s.sparkles, c.sparkles);
        EXPECT_EQ(s.crosses, c.crosses);
        EXPECT_EQ(s.heals, c.heals);
        EXPECT_TRUE(s.texts.empty());

        head->WaitSeconds(1.5f);
        EXPECT_EQ(Fx().Running(), 0);
        EXPECT_EQ(Layer().ChildCount(), 1) << "only the caption stays";
        EXPECT_EQ(flashed.color, rest);
        for (const char* still : {"Canvas/Panel_Text/Image_Anger", "Canvas/Panel_Boss/Image_Blood"}) {
            EXPECT_FALSE(Jolting(head->At(still))) << still;
            EXPECT_NEAR(head->At(still).rect.scale.x, 1.0f, 1e-5f) << still;
        }
    }
}

}  // namespace
