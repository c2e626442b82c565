/*
 * Plays the table through taps and timed waits and checks what the player then sees: foods picked
 * up, fed, put back, juiced or refused. Each test launches its own game and, unless it is about
 * presses during talk, waits until foods can be dragged before it touches anything. From there a
 * tap on a dish puts a food in hand, and the next press on the tomato, the juicer or a dish
 * decides where it goes. Results are read from labels, sprites and the game's counters, with waits
 * set just short of or just past the two seconds that a bite or the juicer takes. Some tests write
 * the recipe list or the wanted food directly, so that the outcome does not hang on what was
 * dealt.
 */
#include <string>

#include "../GameFixture.h"
#include "engine/anim/Jolt.h"
#include "engine/core/Object.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"

namespace {

using Table = GameFixture;
using eng::Object;

// Held means both at once: the food hangs under the top transform and its image no longer takes
// hits. A food lying in its dish fails the test, and so does one that was moved without its hits
// being switched off.
bool Held(int i) { return Food(i).Parent() == GM().top_Trans.get() && !GM().foods_IMG[size_t(i)]->takesHits; }
// Gives the lowest dish index that is neither a nor b, so OtherThan(0) is 1 and OtherThan(2) is 0.
// The default b of -1 excludes nothing. Three dishes less at most two always leave one, so the
// final -1 is not reached.
int OtherThan(int a, int b = -1) {
    for (int i = 0; i < 3; ++i)
        if (i != a && i != b) return i;
    return -1;
}

TEST_F(Table, PickUpPutBackAndPressesThatLeaveTheFoodHeld) {
    Launch();
    UntilCanDrag();
    const eng::Vec2 home = Food(0).rect.WorldPosition();
    TapFood(0);
    EXPECT_TRUE(Held(0));
    // The held food is compared with the pointer after a frame has run, since it follows the
    // pointer frame by frame.
    head->Frame();
    EXPECT_EQ(Food(0).rect.WorldPosition(), head->pointer());

    // The rim of another dish: the dish is selected, not its food.
    const eng::Vec2 rim = head->At(DishPath(1)).rect.WorldPosition() + eng::Vec2{0, 125};
    head->TapAt(rim);
    EXPECT_TRUE(Held(0));

    // The same offset on the food's own dish does the opposite: the home dish takes its food back,
    // at the exact old position and tappable again.
    head->TapAt(head->At(DishPath(0)).rect.WorldPosition() + eng::Vec2{0, 125});
    EXPECT_EQ(Food(0).Parent(), &head->At(DishPath(0)));
    EXPECT_EQ(Food(0).rect.WorldPosition(), home);
    EXPECT_TRUE(GM().foods_IMG[0]->takesHits);
}

// One food is in hand at a time. Picking up from dish 2 must return food 0 to its own dish and let
// it take hits again, or it could never be picked up afterwards.
TEST_F(Table, ASecondPickUpPutsTheFirstBack) {
    Launch();
    UntilCanDrag();
    TapFood(0);
    TapFood(2);
    EXPECT_TRUE(Held(2));
    EXPECT_EQ(Food(0).Parent(), &head->At(DishPath(0)));
    EXPECT_TRUE(GM().foods_IMG[0]->takesHits);
}

TEST_F(Table, ARightFoodEatsForTwoSecondsScoresAndDealsAgain) {
    Launch();
    UntilCanDrag();
    const int wanted = WantedDish();
    TapFood(wanted);
    Feed();
    EXPECT_TRUE(head->At("Tomato/Image_Eat").IsShownItself());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Food(i).IsShownItself());
    // 1.9 s falls just inside the two-second bite, so the score must still be 0; the 0.2 s that
    // follow carry the clock to 2.1 s, past the verdict.
    head->WaitSeconds(1.9f);
    EXPECT_EQ(TextAt("Image_Point"), "积分:0");
    head->WaitSeconds(0.2f);
    EXPECT_EQ(TextAt("Image_Point"), "积分:1");
    EXPECT_EQ(TextAt("Image_More"), "17 剩余");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Food(i).IsShownItself());
    // The new foods are already visible here but cannot be dragged yet, so visibility alone is no
    // sign that the table accepts presses.
    EXPECT_FALSE(GM().isCanDrag);
    UntilCanDrag();
}

// A food picked up before a prop's speech stays held through it: fed then,
// it would start a second script typing over the speech.
TEST_F(Table, AFoodHeldWhileTheTomatoTalksWaitsForTheEndOfTheTalk) {
    Launch(7, {{"anger", 4}, {"props3", 1}});
    UntilCanDrag();
    TapFood(WantedDish());
    ASSERT_TRUE(GM().IsHolding());
    DM().StartSequence(DM().SetCandyText());
    head->WaitSeconds(1.5f);
    // Makes sure the talk is still going on, otherwise the two presses below would be ordinary
    // ones and prove nothing.
    ASSERT_FALSE(GM().isCanDrag);
    Feed();
    head->Tap("Table/DishJuicer/Juicer");
    EXPECT_TRUE(GM().IsHolding());
    // Fails only if the eating picture is up while a sequence is running, which is the overlap
    // this test guards against.
    EXPECT_FALSE(head->At("Tomato/Image_Eat").IsShownItself() && GM().RunningSequences() > 0);
    UntilCanDrag();
    // No second pick-up is needed: the food kept through the talk is fed by the same press that
    // was ignored before.
    Feed();
    EXPECT_FALSE(GM().IsHolding());
    head->WaitSeconds(2.1f);
    EXPECT_EQ(TextAt("Image_Point"), "积分:6");
}

// While the tomato eats, the juicer hands out nothing: a combined food held then
// could start a second meal or an empty-table reaction over the first.
TEST_F(Table, TheJuicerCombinesNothingWhileTheTomatoEats) {
    Launch();
    UntilCanDrag();
    const int wanted = WantedDish();
    const int a = (wanted + 1) % 3, b = (wanted + 2) % 3;
    // Makes the two unwanted foods a valid recipe; with wanted 2, a is 0 and b is 1. Without this,
    // an empty hand after Combine could simply mean that the pair makes nothing.
    GM().dj->combine_sprites.push_back(FoodSprite(a) + FoodSprite(b));
    TapFood(a);
    head->Tap("Table/DishJuicer/Juicer");
    TapFood(b);
    head->Tap("Table/DishJuicer/Juicer");
    ASSERT_EQ(GM().dj->enterCount, 2);
    TapFood(wanted);
    Feed();
    ASSERT_TRUE(GM().IsEating());
    head->Tap("Table/DishJuicer/Button_Combine");
    head->Frames(3);
    EXPECT_FALSE(GM().IsHolding());
    // The refused press costs nothing: both foods are still counted in the juicer.
    EXPECT_EQ(GM().dj->enterCount, 2);
    head->WaitSeconds(2.1f);
    EXPECT_FALSE(GM().IsEating());
    EXPECT_EQ(TextAt("Image_More"), "17 剩余");
}

// Here Combine is pressed before the feeding, so the juicer is already at work when the meal
// begins. The result has to be held back until the meal is over, not dropped.
TEST_F(Table, AFoodCombinedWhileTheTomatoStartsEatingComesAfterTheMeal) {
    Launch();
    UntilCanDrag();
    const int wanted = WantedDish();
    const int a = (wanted + 1) % 3, b = (wanted + 2) % 3;
    GM().dj->combine_sprites.push_back(FoodSprite(a) + FoodSprite(b));
    const std::string combined = FoodSprite(a) + FoodSprite(b);
    TapFood(a);
    head->Tap("Table/DishJuicer/Juicer");
    TapFood(b);
    head->Tap("Table/DishJuicer/Juicer");
    head->Tap("Table/DishJuicer/Button_Combine");
    TapFood(wanted);
    Feed();
    // The juicer's two seconds end during the meal: nothing is handed out then.
    bool heldDuringTheMeal = false;
    // The condition also records, each time it is checked, whether a food was in hand during the
    // meal. A look after the meal alone would miss one handed out too early.
    ASSERT_TRUE(head->RunUntil([&] {
        heldDuringTheMeal = heldDuringTheMeal || (GM().IsEating() && GM().IsHolding());
        return !GM().IsEating();
    }, 5));
    EXPECT_FALSE(heldDuringTheMeal);
    head->Frames(2);
    ASSERT_TRUE(GM().IsHolding());
    EXPECT_EQ(GM().current_food_IMG->sprite, combined);
}

TEST_F(Table, AWrongFoodCompletesTheComplaintBeforeTheNextDeal) {
    Launch();
    UntilCanDrag();
    const int wrong = OtherThan(WantedDish());
    TapFood(wrong);
    Feed();
    head->WaitSeconds(2.1f);
    EXPECT_TRUE(head->At("Tomato/Image_NoFood").IsShownItself());
    EXPECT_EQ(TextAt("Image_Point"), "积分:0");
    // The complaint: 2 s of the face, then line 1 typed; only its end raises the anger and deals.
    head->WaitSeconds(3.0f);
    // By now 5.1 s have passed since the feeding, and the complaint is still running: no anger
    // counted and no foods dealt.
    EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:0");
    EXPECT_FALSE(Food(0).IsShownItself());
    ASSERT_TRUE(head->RunUntil([] { return Food(0).IsShownItself(); }));
    EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:1");
    // A wrong food does not use up one of the foods left: the counter stays at 18, where a right
    // one takes it to 17.
    EXPECT_EQ(TextAt("Image_More"), "18 剩余");
    EXPECT_EQ(store->GetInt("anger"), 1);
}

TEST_F(Table, ABaggedFoodIsJudgedByItsOwnSprite) {
    Launch(7, {{"level", 2}});
    UntilCanDrag();
    DealBaggedAndDark();
    int bagged = -1;
    for (int i = 0; i < 3; ++i)
        if (Food(i).FindChild("Bag")) bagged = i;
    ASSERT_NE(bagged, -1);
    // Make the bagged food the wanted one, whatever the deal chose.
    GM().eatFoodName = FoodSprite(bagged);
    // The bagged food's own sprite name is now the wanted one, so the point scored below shows
    // that the bag has no say in the verdict.
    TapFood(bagged);
    EXPECT_TRUE(Held(bagged));
    Feed();
    head->WaitSeconds(2.1f);
    EXPECT_EQ(TextAt("Image_Point"), "积分:1");
}

TEST_F(Table, TheJuicerTakesTwoFoodsAndLeavesAThirdHeld) {
    Launch();
    UntilCanDrag();
    game::DishJuicer& dj = *GM().dj;
    const std::string juicer = "Table/DishJuicer/Juicer";
    // The glass shows what went into it.
    auto inside = [this](int i) -> Object& { return head->At("Table/DishJuicer/Juicer/Inside" + std::to_string(i)); };
    EXPECT_FALSE(inside(1).IsShownItself());
    // Both names are read before the foods leave their dishes, to be compared later with the
    // pictures inside the glass.
    const std::string first = FoodSprite(0), second = FoodSprite(1);
    TapFood(0);
    head->Tap(juicer);
    EXPECT_EQ(dj.enterCount, 1);
    EXPECT_FALSE(Food(0).IsShownItself());
    EXPECT_EQ(head->At("Table/DishJuicer/Juicer/Count").Get<eng::Image>()->sprite, "juicer_fill_1");
    EXPECT_TRUE(inside(1).IsShownItself());
    EXPECT_EQ(inside(1).Get<eng::Image>()->sprite, first);
    EXPECT_FALSE(inside(2).IsShownItself());
    TapFood(1);
    head->Tap(juicer);
    EXPECT_EQ(dj.enterCount, 2);
    EXPECT_EQ(head->At("Table/DishJuicer/Juicer/Count").Get<eng::Image>()->sprite, "juicer_fill_2");
    EXPECT_EQ(inside(2).Get<eng::Image>()->sprite, second);
    EXPECT_TRUE(inside(2).IsShownItself());
    TapFood(2);
    head->Tap(juicer);
    // The third food is neither counted nor lost: the juicer stays at two and the food stays in
    // hand.
    EXPECT_EQ(dj.enterCount, 2);
    EXPECT_TRUE(Held(2));
}

// One way of making the wanted food: the order in which its two parts go in, and whether the
// opposite order has a picture too.
struct CombineCase {
    std::string name;
    bool reversedOrder;     // put the entry's second food in first
    bool bothPictures;      // a picture for the reversed name as well
};

TEST_F(Table, CombiningInEitherOrderHandsOutTheWantedFood) {
    const CombineCase cases[] = {
        {"entry order", false, false},
        {"reversed order", true, false},
        {"pictures for both orders", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(11, {{"level", 1}});
        // Fixes the chance draw before the wait for the first request, so that it does not vary.
        // The test needs a request whose name is the sprites of two dealt foods joined together,
        // and stops at the assertion below if there is none.
        game::FoodManager::chanceDraw = [] { return 0.0f; };
        UntilCanDrag();
        game::DishJuicer& dj = *GM().dj;
        const std::string wanted = GM().eatFoodName;
        // Find the two dishes whose sprites join to the wanted name.
        int first = -1, second = -1;
        // Tries every ordered pair of different dishes, because the joined name depends on order:
        // the sprite of dish 2 followed by that of dish 0 is another name than the reverse.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (a != b && FoodSprite(a) + FoodSprite(b) == wanted) first = a, second = b;
        ASSERT_NE(first, -1);
        if (c.bothPictures) dj.combine_sprites.push_back(FoodSprite(second) + FoodSprite(first));
        for (int dish : c.reversedOrder ? std::array{second, first} : std::array{first, second}) {
            TapFood(dish);
            head->Tap("Table/DishJuicer/Juicer");
        }
        head->Tap("Table/DishJuicer/Button_Combine");
        EXPECT_EQ(head->At("Table/DishJuicer/Juicer/Count").Get<eng::Image>()->sprite, "juicer_combining");
        head->WaitSeconds(2.1f);
        Object& top = *GM().top_Trans;
        // With pictures for both orders two foods are made. The last child is the one in hand, and
        // the earlier one must be hidden.
        ASSERT_EQ(top.ChildCount(), c.bothPictures ? 2 : 1);
        if (c.bothPictures) {
            EXPECT_FALSE(top.GetChild(0)->IsShownItself());
        }
        Object* held = top.GetChild(top.ChildCount() - 1);
        EXPECT_EQ(held->name, "combineFood");
        EXPECT_TRUE(GM().IsHolding());
        EXPECT_EQ(GM().current_food.get(), held);
        EXPECT_EQ(head->At("Table/DishJuicer/Juicer/Count").Get<eng::Image>()->sprite, "juicer_fill_0");
        const std::string heldSprite = held->Get<eng::Image>()->sprite;
        Feed();
        head->WaitSeconds(2.1f);
        // The verdict goes by the sprite actually in hand. With two pictures that may be the
        // reversed name, which earns no point.
        EXPECT_EQ(TextAt("Image_Point"), heldSprite == wanted ? "积分:1" : "积分:0");
        EXPECT_TRUE(GM().current_food == nullptr);  // destroyed once eaten
    }
}

TEST_F(Table, TheLastFoodIntoTheJuicerStartsTheNoFoodReaction) {
    Launch();
    UntilCanDrag();
    TapFood(0);
    head->Tap("Table/DishJuicer/Juicer");
    TapFood(1);
    head->Tap("Table/DishJuicer/Juicer");
    head->Tap("Table/DishJuicer/Button_Combine");
    // There is no wait after Combine, so the third food goes in while the first two are still
    // being worked on, and the table has nothing left to feed.
    TapFood(2);
    head->Tap("Table/DishJuicer/Juicer");
    EXPECT_EQ(DM().nofoodCount, 1);
    EXPECT_EQ(GM().dj->enterCount, 0);
    EXPECT_TRUE(head->At("Tomato/Image_Say").IsShownItself());
    ASSERT_TRUE(head->RunUntil([] { return Food(0).IsShownItself(); }));
    EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:1");
}

TEST_F(Table, APressWhileTheTomatoTalksDoesNothing) {
    Launch();
    // The first request is being typed once the foods are out.
    ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance && Food(0).IsShownItself(); }));
    EXPECT_FALSE(GM().isCanDrag);
    TapFood(0);
    EXPECT_FALSE(Held(0));
    Feed();
    EXPECT_FALSE(head->At("Tomato/Image_Eat").IsShownItself());
    EXPECT_EQ(Food(0).Parent(), &head->At(DishPath(0)));
}

TEST_F(Table, PressesWithNothingHeldDoNothing) {
    Launch();
    UntilCanDrag();
    // All three presses share one launch, so a side effect of an earlier press would still show up
    // in the checks of a later one.
    for (std::string path : {"Canvas/Panel_GO/Tomato", "Table/DishJuicer/Juicer", "Table/Dish2"}) {
        head->Tap(path);
        EXPECT_FALSE(head->At("Tomato/Image_Eat").IsShownItself()) << path;
        EXPECT_EQ(GM().dj->enterCount, 0) << path;
    }
}

// A press goes by what was pressed, not by what it is called: an empty dish
// that bears the tomato's, the juicer's or the home dish's name is still only
// another dish, and the food stays held.
TEST_F(Table, ADishCalledLikeSomethingElseIsStillADish) {
    for (const char* name : {"Tomato", "Juicer", "Dish1"}) {
        SCOPED_TRACE(name);
        Launch();
        UntilCanDrag();
        TapFood(0);
        ASSERT_TRUE(Held(0));
        // The dish is looked up before it is renamed, since its old path no longer matches
        // afterwards.
        Object& other = head->At(DishPath(1));
        other.name = name;
        head->TapAt(other.rect.WorldPosition() + eng::Vec2{0, 125});
        EXPECT_TRUE(Held(0));
        // The path is spelled out from the canvas because a dish may itself be called Tomato at
        // this point.
        EXPECT_FALSE(head->At("Canvas/Panel_GO/Tomato/Image_Eat").IsShownItself());
        EXPECT_EQ(GM().dj->enterCount, 0);
    }
}

}  // namespace

namespace {

// Adds up the plays of the shake jolts on this object alone. Pops are left out, and an object
// without a shake gives 0. A play counts from its start, so a shake can be seen right after the
// tap.
int Shakes(const Object& o) {
    int n = 0;
    for (auto& c : o.Components())
        if (auto* j = dynamic_cast<eng::Jolt*>(c.get()); j && j->kind == eng::Jolt::Kind::Shake) n += j->Plays();
    return n;
}

// Every refused tap answers with a short shake of what refused it, and the
// shake leaves the widget where it stood.
TEST_F(Table, ARefusedTapShakesWhatRefusedIt) {
    enum class Tap { ThirdIntoFullJuicer, CombineOne, PropNoneLeft };
    struct Case {
        const char* name;
        Tap tap;
        const char* shaken;
    };
    const std::vector<Case> cases{
        {"a third food on a full juicer", Tap::ThirdIntoFullJuicer, "Table/DishJuicer"},
        {"combine with one food", Tap::CombineOne, "Table/DishJuicer/Button_Combine"},
        {"a prop with none left", Tap::PropNoneLeft, "Canvas/Panel_Text/Button_Props"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        UntilCanDrag();
        Object& shaken = head->At(c.shaken);
        // Copied before the tap, as the shake moves this very position and must bring it back.
        const eng::Vec2 rest = shaken.rect.pos;
        switch (c.tap) {
            case Tap::ThirdIntoFullJuicer:
                // The first two foods fill the juicer; only the third is refused.
                for (int i = 0; i < 3; ++i) {
                    TapFood(i);
                    head->Tap("Table/DishJuicer/Juicer");
                }
                break;
            case Tap::CombineOne:
                TapFood(0);
                head->Tap("Table/DishJuicer/Juicer");
                head->Tap("Table/DishJuicer/Button_Combine");
                break;
            case Tap::PropNoneLeft: head->Tap("Canvas/Panel_Text/Button_Props"); break;
        }
        EXPECT_EQ(Shakes(shaken), 1);
        // Stops the test here if there is no jolt, because the lines below dereference it.
        ASSERT_NE(shaken.Get<eng::Jolt>(), nullptr);
        EXPECT_TRUE(shaken.Get<eng::Jolt>()->IsPlaying());
        head->WaitSeconds(0.5f);
        EXPECT_FALSE(shaken.Get<eng::Jolt>()->IsPlaying());
        EXPECT_NEAR(shaken.rect.pos.x, rest.x, 1e-3f);
        EXPECT_NEAR(shaken.rect.pos.y, rest.y, 1e-3f);
    }
}

TEST_F(Table, TwoFoodsThatMakeNothingAreShakenOffAndAFoodTappedDuringTalkShakes) {
    Launch();
    ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance && Food(0).IsShownItself(); }));
    ASSERT_FALSE(GM().isCanDrag);
    TapFood(0);
    EXPECT_EQ(Shakes(Food(0)), 1);
    UntilCanDrag();
    // Every dealt pair that is no recipe leaves the juicer shaking.
    GM().dj->combine_sprites.clear();
    TapFood(0);
    head->Tap("Table/DishJuicer/Juicer");
    TapFood(1);
    head->Tap("Table/DishJuicer/Juicer");
    head->Tap("Table/DishJuicer/Button_Combine");
    // The pair is not refused on the press: the juicer runs its two seconds first, and the shake
    // comes after that.
    EXPECT_EQ(Shakes(head->At("Table/DishJuicer")), 0);
    head->WaitSeconds(2.1f);
    EXPECT_EQ(Shakes(head->At("Table/DishJuicer")), 1);
}

}  // namespace

namespace {

// A held food is lifted, and the tomato lights up while the food is over it.
TEST_F(Table, AHeldFoodIsLiftedAndTheTomatoLightsUpUnderIt) {
    Launch();
    UntilCanDrag();
    Object& target = head->At("Canvas/Panel_GO/Image_Target");
    const eng::Vec2 tomato = head->At("Canvas/Panel_GO/Tomato").rect.WorldPosition();
    // Pointing with an empty hand comes first, to show that the pointer alone does not light the
    // tomato.
    head->Point(tomato);
    EXPECT_FALSE(target.IsShownItself()) << "nothing held";
    TapFood(0);
    EXPECT_GT(Food(0).rect.scale.x, 1.0f);
    // Picking up the food took the pointer to the dish, so it has to be brought back over the
    // tomato.
    head->Point(tomato);
    EXPECT_TRUE(target.IsShownItself());
    head->Point({540, 1700});
    EXPECT_FALSE(target.IsShownItself());
    // Putting the food back must undo the lift exactly, or its scale would carry over to the next
    // pick-up.
    head->Tap(DishPath(0));
    EXPECT_FALSE(Held(0));
    EXPECT_EQ(Food(0).rect.scale.x, 1.0f);
}

}  // namespace
