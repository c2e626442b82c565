// The screens a player leaves alone rest: once they have settled, the app
// names nothing due (a window then sleeps until input), and stepping on
// anyway changes nothing a player would see. So the rest is honest.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/RunState.h"
#include "engine/base/Clock.h"
#include "engine/render/DrawList.h"
#include "game/anger/BossManager.h"
#include "game/table/TableFx.h"
#include "tests/game/GameFixture.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// Ten seconds of frames without input after the app first names nothing
// due: it keeps naming nothing, and the picture stays as it was.
void ExpectAtRest(eng::App& app, eng::Headless& head) {
    ASSERT_TRUE(head.RunUntil([&] { return app.NextDue() == eng::Due::kOnInput; }, 30))
        << "still due at " << app.NextDue() << " (game time " << app.State().clock.part.timeExact << ")";
    const eng::DrawList seen = app.LastDrawList();
    for (int i = 0; i < 600; ++i) {
        head.Frame();
        ASSERT_EQ(app.NextDue(), eng::Due::kOnInput) << "frame " << i;
    }
    EXPECT_TRUE(app.LastDrawList() == seen);
}

class StartScreenAtRest : public ScreensFixture {};

TEST_F(StartScreenAtRest, TheStartScreenRestsUntilInput) {
    Launch();
    ExpectAtRest(*app, *head);
    // A press wakes it; what the press starts (the shop panel) settles again.
    head->Tap("Canvas/Panel_Main/Shop");
    ExpectAtRest(*app, *head);
}

class TableAtRest : public GameFixture {};

// The food dealt, the tomato's request typed: the table waits for the player.
TEST_F(TableAtRest, ADealtTableRestsWhileTheTomatoWaits) {
    Launch();
    UntilCanDrag();
    ExpectAtRest(*app, *head);
    // A food held up follows the pointer: moves wake it, and it rests again.
    TapFood(WantedDish());
    ExpectAtRest(*app, *head);
}

// A right food's payoff and a refusal's caption end by themselves, and the
// table rests again after them.
TEST_F(TableAtRest, TheTableRestsAgainAfterAPayoffAndACaption) {
    Launch();
    UntilCanDrag();
    TapFood(WantedDish());
    Feed();
    ExpectAtRest(*app, *head);
    TapFood(0);
    head->Tap("Table/DishJuicer/Juicer");
    head->Tap("Table/DishJuicer/Button_Combine");
    ASSERT_TRUE(head->At("Canvas/Panel_Fx/Caption").IsShownItself());
    ExpectAtRest(*app, *head);
    EXPECT_FALSE(head->At("Canvas/Panel_Fx/Caption").IsShownItself());
}

// The boss's hit and heal and anger max's moment end by themselves: the
// table rests again after them as it did before.
TEST_F(TableAtRest, TheTableRestsAgainAfterTheBigMoments) {
    Launch();
    UntilCanDrag();
    head->At("Canvas/Panel_Boss/Image_Blood").SetShown(true);
    GM().bossManager->ReduceBlood(0.3f);
    GM().bossManager->ReduceBlood(-0.1f);
    ExpectAtRest(*app, *head);
    GM().fx->AngerMax();
    ExpectAtRest(*app, *head);
}

}  // namespace
