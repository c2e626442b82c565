#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "game/anger/BossManager.h"
#include "game/props/Props.h"
#include "game/state/EndingsFound.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"

namespace {

using eng::Object;

const std::string kEnd = "Canvas/Panel_End/Image_End2";

// Progress a player brings to the table: a level, some anger, points and props.
const std::map<std::string, int32_t> kProgress{
    {"level", 3}, {"anger", 4}, {"points", 120}, {"props1", 2}, {"props4", 1}};

struct Ending {
    int number;
    size_t line;     // the DialogManager.strs entry on the end screen
    std::string ad;  // the host request
    // What the ending's own scene shows on its way ("" for none), and whether that scene shows it
    // on the starting call (ending 6 shows it as the last step, with the end screen).
    std::string picture;
    bool pictureAtOnce;
};

const std::vector<Ending> kEndings{
    {1, 15, "ShowAngerEndAD", "Canvas/Panel_Anger/Image_Ending1", true},
    {2, 16, "ShowKnifeEndAD", "Canvas/Panel_Other/Image_Red", true},
    {3, 15, "ShowBossWinEndAD", "Canvas/Panel_Boss/Image_AngerMax", true},
    {4, 17, "ShowBossDieEndAD", "", false},
    {5, 18, "ShowZeroAngerEndAD", "", false},
    {6, 19, "ShowNoFoodEatEndAD", "Canvas/Panel_Other/Image_Ten", false},
};

class Endings : public GameFixture {
protected:
    void Open() {
        Launch(7, kProgress);
        UntilCanDrag();
    }

    game::GameOver& Over() { return *GM().gameOver; }
    game::BossManager& Boss() { return *GM().bossManager; }
    game::Props& Bar() { return *app->FindFirst<game::Props>(true); }
    bool EndShown() { return head->At(kEnd).IsShown(); }
    int Requests(const std::string& method) const {
        return int(std::count(host->requests.begin(), host->requests.end(), method));
    }

    // Starts ending `n` the way its caller does, on the caller's component.
    void Start(int n) {
        switch (n) {
            case 1: DM().StartSequence(Over().InitEnd1()); break;
            case 2: Bar().StartSequence(Over().InitEnd2()); break;
            case 3: Boss().StartSequence(Over().InitEnd3()); break;
            case 4: Over().InitEnd4(); break;
            case 5: DM().StartSequence(Over().InitEnd5()); break;
            case 6: DM().StartSequence(Over().InitEnd6()); break;
            default: FAIL() << n;
        }
    }

    void UntilEndShown() { ASSERT_TRUE(head->RunUntil([this] { return EndShown(); }, 30)); }

    // "Back" on the end screen, then "Enter" on the start screen: the next game's table.
    void BackAndPlayAgain() {
        head->Tap(kEnd + "/Back");
        ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }, 5));
        head->Frame();
        head->Tap("Canvas/Panel_Main/Enter");
        ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 1; }, 5));
        UntilCanDrag();
    }
};

TEST_F(Endings, EachShowsItsLineAsksForItsAdAndWipesTheProgress) {
    const std::vector<std::string> numerals{"一", "二", "三", "四", "五", "六"};
    std::set<std::string> pictures;
    for (const Ending& e : kEndings) {
        SCOPED_TRACE("ending " + std::to_string(e.number));
        store->DeleteAll();
        Open();
        const int32_t points = game::Global::GetPointsAll();
        ASSERT_EQ(points, 120);
        const std::string line = DM().strs.at(e.line);
        ASSERT_FALSE(line.empty());

        Start(e.number);
        if (e.number == 4) {
            EXPECT_TRUE(EndShown()) << "ending 4 has no scene of its own";
        } else {
            EXPECT_FALSE(EndShown());
            EXPECT_TRUE(!e.pictureAtOnce || head->At(e.picture).IsShown());
            // Ending 6 turns the table to the boss's look first.
            EXPECT_TRUE(e.number != 6 || !GM().dj->object().IsShownItself());
            head->Frame();
            EXPECT_EQ(Requests(e.ad), 0);
            EXPECT_EQ(store->GetInt("level"), 3) << "the store is wiped only with the end screen";
            UntilEndShown();
        }
        EXPECT_TRUE(e.picture.empty() || head->At(e.picture).IsShown());
        EXPECT_EQ(TextAt(kEnd + "/Text_End"), line);
        // A screen of its own: its title and its picture, above the card.
        EXPECT_EQ(TextAt(kEnd + "/Title").rfind("结局" + numerals[size_t(e.number - 1)] + " · ", 0), 0u)
            << TextAt(kEnd + "/Title");
        const std::string picture = head->At(kEnd + "/Picture").Get<eng::Image>()->sprite;
        EXPECT_TRUE(pictures.insert(picture).second) << picture << " is another ending's";
        const eng::Rect& pictureRect = head->At(kEnd + "/Picture").rect;
        const eng::Rect& cardRect = head->At(kEnd + "/Card").rect;
        EXPECT_LE(pictureRect.WorldPosition().y + pictureRect.size.y / 2,
                  cardRect.WorldPosition().y - cardRect.size.y / 2);
        EXPECT_EQ(Requests(e.ad), 1);
        for (const Ending& other : kEndings) {
            if (other.ad != e.ad) {
                EXPECT_EQ(Requests(other.ad), 0) << other.ad;
            }
        }
        EXPECT_TRUE(store->All().empty());
        EXPECT_EQ(game::Global::anger, 0);
        EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{}));
        EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
        EXPECT_EQ(game::Global::GetPointsAll(), points) << "the points in memory stay";

        BackAndPlayAgain();
        EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
        EXPECT_EQ(DM().nums[2], 0);
        EXPECT_EQ(TextAt("Canvas/Panel_Text/Image_Anger"), "愤怒值:0");
        EXPECT_EQ(TextAt("Canvas/Panel_Text/Image_More"), "18 剩余");
        EXPECT_EQ(*Bar().propsCount, (std::array<int32_t, 6>{}));
        EXPECT_EQ(game::Global::GetPointsAll(), points);
        EXPECT_FALSE(EndShown());
    }
}

// What a player sees on an end screen: the scene stays dimmed behind it, and
// the screen's picture stands where the tomato stood, so nothing the scene
// still draws of the tomato (or of the picture itself) shows beside it as a
// second, dim copy.
TEST_F(Endings, TheScreensPictureIsDrawnOnceOverWhatTheSceneLeft) {
    const std::vector<std::string> tomatoes{"Canvas/Panel_GO/Tomato", "Canvas/Panel_Boss/Image_Tomato"};
    for (const Ending& e : kEndings) {
        SCOPED_TRACE("ending " + std::to_string(e.number));
        store->DeleteAll();
        Open();
        // Ending 4 comes at the end of the boss's death, which leaves the dead tomato shown.
        if (e.number == 4) head->At("Canvas/Panel_Boss/Image_Tomato").SetShown(true);
        Start(e.number);
        UntilEndShown();
        head->Frame();

        const Object& picture = head->At(kEnd + "/Picture");
        const std::vector<eng::DrawItem>& items = app->LastDrawList().items;
        // Nothing drawn before the knife scene's black cover can be seen.
        size_t seen = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].sprite == "overlay_black" && items[i].color.a == 1) seen = i + 1;
        auto on = [](const eng::DrawItem& d, const Object& o) {
            for (const Object* p = d.object; p; p = p->Parent())
                if (p == &o) return true;
            return false;
        };
        const auto own = std::find_if(items.begin(), items.end(), [&](const auto& d) { return d.object == &picture; });
        ASSERT_NE(own, items.end());
        const eng::Vec2 lo = own->center - own->size * 0.5f, hi = own->center + own->size * 0.5f;
        int drawnElsewhere = 0;
        for (size_t i = seen; i < items.size(); ++i) {
            const eng::DrawItem& d = items[i];
            if (d.kind != eng::DrawItem::Kind::Image || on(d, picture)) continue;
            const bool tomato = std::any_of(tomatoes.begin(), tomatoes.end(),
                                            [&](const std::string& t) { return on(d, head->At(t)); });
            if (!tomato && d.sprite != own->sprite) continue;
            SCOPED_TRACE(d.object->name + " showing " + d.sprite);
            const eng::Vec2 dlo = d.center - d.size * 0.5f, dhi = d.center + d.size * 0.5f;
            EXPECT_TRUE(dlo.x >= lo.x - 0.5f && dlo.y >= lo.y - 0.5f && dhi.x <= hi.x + 0.5f && dhi.y <= hi.y + 0.5f)
                << "sticks out from under the picture";
            drawnElsewhere += d.sprite == own->sprite;
        }
        // Ending 6's dish goes from its scene to the screen; its dark room stays behind.
        if (e.number == 6) {
            EXPECT_EQ(drawnElsewhere, 0);
            EXPECT_TRUE(head->At(e.picture).IsShown());
        }
        // Ending 5's sleeping tomato is drawn smaller than the scene's, which goes.
        if (e.number == 5) {
            EXPECT_FALSE(std::any_of(items.begin() + std::ptrdiff_t(seen), items.end(), [&](const eng::DrawItem& d) {
                return on(d, head->At("Canvas/Panel_GO/Tomato"));
            })) << "the scene's tomato round the sleeping one";
        }
    }
}

TEST_F(Endings, NothingBehindAnEndingCanBePressed) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE("ending " + std::to_string(e.number));
        Open();
        // The stored knife selected: under an end screen it would start ending 2 over it.
        for (int i = 0; i < 4; ++i) head->Tap("Canvas/Panel_Text/Right");
        ASSERT_EQ(Bar().currentIndex, 4);
        GM().isCanDrag = true;
        // Ending 4 comes at the end of the boss's death, under its white cover.
        if (e.number == 4) head->At("Canvas/Panel_Boss/Image_Ending4").SetShown(true);
        Start(e.number);
        if (e.pictureAtOnce) {
            head->TapAt(Food(0).rect.WorldPosition());
            EXPECT_FALSE(GM().IsHolding()) << "under " << e.picture;
        }
        UntilEndShown();
        GM().isCanDrag = true;
        head->TapAt(Food(1).rect.WorldPosition());
        EXPECT_FALSE(GM().IsHolding()) << "a food under the end screen";
        if (e.number != 2) {
            head->Tap("Canvas/Panel_Text/Button_Props");
            EXPECT_EQ((*Bar().propsCount)[4], 1) << "the knife under the end screen";
            EXPECT_FALSE(head->At("Canvas/Panel_Other/Image_Red").IsShownItself()) << "ending 2 over the end screen";
        }
        head->Tap("Canvas/Panel_GO/Tomato");
        EXPECT_EQ(app->SceneNumber(), 1);
    }
}

// In the boss fight a food acts on the press itself: under the boss's endings a tap must not reach it.
TEST_F(Endings, TheBossEndingsKeepTheFightBehindThem) {
    for (int n : {3, 4}) {
        SCOPED_TRACE("ending " + std::to_string(n));
        Open();
        if (n == 4) head->At("Canvas/Panel_Boss/Image_Ending4").SetShown(true);
        Start(n);
        UntilEndShown();
        Boss().isEnterBoss = true;
        const float blood = Boss().boss_BloodValue;
        const int anger = Boss().anger;
        GM().foods_IMG[0]->sprite = "poison";
        head->TapAt(Food(0).rect.WorldPosition());
        EXPECT_EQ(Boss().boss_BloodValue, blood);
        EXPECT_EQ(Boss().anger, anger);
    }
}

TEST_F(Endings, TheKnifeHidesEverythingOnTheDishesBeforeItsScene) {
    Open();
    // A bag over the first food and a stray object lying on the second dish.
    Object* bag = eng::Clone(GM().foodManager->go_bag, &Food(0));
    Object* stray = app->CreateObject("Stray");
    stray->MoveUnder(GM().dishs_Trans[1].get());
    ASSERT_TRUE(bag->IsShown());

    Start(2);
    for (const auto& dish : GM().dishs_Trans)
        for (int i = 0; i < dish->ChildCount(); ++i) EXPECT_FALSE(dish->GetChild(i)->IsShownItself()) << dish->name << i;
    EXPECT_FALSE(bag->IsShown());
    EXPECT_FALSE(head->At("Canvas/Panel_Other/Image_Black").IsShownItself());
    // The black cover comes 1 s after the tomato's knife scene, the end screen 7 s after that.
    ASSERT_TRUE(head->RunUntil([this] { return head->At("Canvas/Panel_Other/Image_Black").IsShownItself(); }, 30));
    EXPECT_FALSE(EndShown());
    head->WaitSeconds(6.9f);
    EXPECT_FALSE(EndShown());
    head->WaitSeconds(0.2f);
    EXPECT_TRUE(EndShown());
}

TEST_F(Endings, TimedScenesWaitTheirTimeBeforeTheEndScreen) {
    struct Case {
        int number;
        float seconds;
    };
    for (const Case& c : {Case{1, 3.0f}, Case{3, 2.0f}}) {
        SCOPED_TRACE(c.number);
        Open();
        Start(c.number);
        head->WaitSeconds(c.seconds - 0.1f);
        EXPECT_FALSE(EndShown());
        head->WaitSeconds(0.2f);
        EXPECT_TRUE(EndShown());
    }
}

// The endings found are the player's, kept in the settings: an ending's wipe
// of the store leaves them, the start screen shows them, and only the first
// reach of an ending says "新结局！".
TEST_F(Endings, FoundEndingsOutliveTheWipeAndOnlyTheFirstReachIsNew) {
    struct Reach {
        int ending;
        bool isNew;
    };
    const std::vector<Reach> reaches{{3, true}, {3, false}, {5, true}, {3, false}, {5, false}, {1, true}};
    for (const Reach& r : reaches) {
        SCOPED_TRACE("ending " + std::to_string(r.ending));
        Open();
        Start(r.ending);
        UntilEndShown();
        EXPECT_EQ(head->At(kEnd + "/NewEnding").IsShown(), r.isNew);
        EXPECT_TRUE(store->All().empty()) << "the store is wiped as before";
        EXPECT_TRUE(game::EndingsFound::Found(*settings, r.ending));

        head->Tap(kEnd + "/Back");
        ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }, 5));
        head->Frame();
        EXPECT_FALSE(head->At("Canvas/Panel_Main/Endings/Slot" + std::to_string(r.ending) + "/Unknown").IsShown());
        EXPECT_TRUE(head->At("Canvas/Panel_Main/Endings/Slot2/Unknown").IsShown()) << "ending 2 is never reached here";
    }
    // A relaunch reads them as they were left.
    NewRun(9);
    app->Begin(0);
    head.emplace(*app);
    head->Frame();
    for (int ending = 1; ending <= 6; ++ending)
        EXPECT_EQ(head->At("Canvas/Panel_Main/Endings/Slot" + std::to_string(ending) + "/Title").IsShown(),
                  ending == 1 || ending == 3 || ending == 5)
            << ending;
}

TEST_F(Endings, ASecondEndingRewritesTheSameScreenAndOneBackStillLeaves) {
    Open();
    Start(3);
    UntilEndShown();
    store->SetInt("points", 5);
    Start(4);
    EXPECT_EQ(TextAt(kEnd + "/Text_End"), DM().strs.at(17));
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 1);
    EXPECT_EQ(Requests("ShowBossDieEndAD"), 1);
    EXPECT_TRUE(store->All().empty());
    head->Tap(kEnd + "/Back");
    ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }, 5));
    head->WaitSeconds(1);
    EXPECT_EQ(app->SceneNumber(), 0);
}

}  // namespace
