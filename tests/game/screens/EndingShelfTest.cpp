// The start screen's six endings: a found one shows its name and its end
// screen's picture, drawn small; the others a question mark.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "game/state/EndingsFound.h"
#include "game/table/GameOver.h"

namespace {

class EndingShelf : public ScreensFixture {
protected:
    std::string Slot(int ending) { return "Canvas/Panel_Main/Endings/Slot" + std::to_string(ending); }
};

TEST_F(EndingShelf, EachSlotShowsItsEndingOnceFoundAndAQuestionMarkBefore) {
    struct Case {
        const char* name;
        bool hasKey;
        int32_t stored;
        std::vector<int> found;
    };
    const std::vector<Case> cases{
        {"a new player", false, 0, {}},
        {"none found", true, 0, {}},
        {"some found", true, 1 | 4 | 32, {1, 3, 6}},
        {"all found", true, 63, {1, 2, 3, 4, 5, 6}},
        // Bits past the sixth name no ending.
        {"a damaged value", true, 64 | 128 | 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->DeleteAll();
        if (c.hasKey) settings->SetInt(game::EndingsFound::kKey, c.stored);
        Launch();
        for (int ending = 1; ending <= 6; ++ending) {
            SCOPED_TRACE(ending);
            const bool found = std::find(c.found.begin(), c.found.end(), ending) != c.found.end();
            EXPECT_EQ(Active(Slot(ending) + "/Unknown"), !found);
            EXPECT_EQ(Active(Slot(ending) + "/Title"), found);
            EXPECT_EQ(Active(Slot(ending) + "/Picture"), found);
            if (!found) continue;
            const game::EndLook& look = game::EndLookOf(ending);
            EXPECT_EQ(At(Slot(ending) + "/Title").Get<eng::Text>()->text, game::EndingName(ending));
            EXPECT_EQ(At(Slot(ending) + "/Picture").Get<eng::Image>()->sprite, look.body);
            EXPECT_EQ(Active(Slot(ending) + "/Picture/Face"), *look.face != 0);
        }
        // The shelf only shows: it never takes a press from what is under it.
        for (eng::Image* img : At("Canvas/Panel_Main/Endings").AllBelow<eng::Image>(true)) EXPECT_FALSE(img->takesHits);
    }
}

// A slot's name is its end screen's title without the numeral.
TEST_F(EndingShelf, NamesAreTheEndScreensTitlesWithoutTheirNumerals) {
    const std::vector<std::string> names{"怒火吞天", "一刀两半", "魔王称霸", "餐桌安宁", "甜甜的梦", "饿晕了"};
    for (int ending = 1; ending <= 6; ++ending) {
        EXPECT_EQ(game::EndingName(ending), names[size_t(ending - 1)]);
        EXPECT_NE(std::string(game::EndLookOf(ending).title).find(names[size_t(ending - 1)]), std::string::npos);
    }
}

// None of the six slots lies on a button or switch of the start screen, nor on another slot.
TEST_F(EndingShelf, NoSlotCoversAButtonOrASwitch) {
    settings->SetInt(game::EndingsFound::kKey, 63);
    Launch();
    auto box = [](const eng::Object& o) {
        const eng::Vec2 c = o.rect.WorldPosition(), h = o.rect.size * 0.5f;
        return std::pair{c - h, c + h};
    };
    auto overlap = [&](const eng::Object& a, const eng::Object& b) {
        auto [alo, ahi] = box(a);
        auto [blo, bhi] = box(b);
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    };
    std::vector<const eng::Object*> taps;
    for (eng::Object* o : app->AllObjects())
        if (o->IsShown() && o->Get<eng::Button>()) taps.push_back(o);
    ASSERT_GE(taps.size(), 8u);
    for (int ending = 1; ending <= 6; ++ending) {
        const eng::Object& slot = At(Slot(ending));
        for (const eng::Object* t : taps) EXPECT_FALSE(overlap(slot, *t)) << slot.name << " on " << t->Path();
        EXPECT_FALSE(overlap(slot, At("Canvas/Panel/tomato"))) << slot.name << " on the tomato";
        for (int other = ending + 1; other <= 6; ++other) EXPECT_FALSE(overlap(slot, At(Slot(other))));
    }
}

}  // namespace
