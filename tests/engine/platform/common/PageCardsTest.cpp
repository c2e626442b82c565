/*
 * Checks the two full-page cards, one giving thanks at the end and one asking for the phone to be
 * turned. Button presses are tested on bare input frames, without a card object. The words and
 * sprites are read from the draw items that Overlay returns, once for each language.
 */
#include "engine/platform/common/PageCards.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/platform/common/OverlayItems.h"

namespace eng {
namespace {

// The held flag keeps its default, so what the card decides here rests on the pointer, the press
// and the lift.
InputFrame At(Vec2 p, bool down, bool up = false) {
    InputFrame in;
    in.pointer = p;
    in.pointerDown = down;
    in.pointerUp = up;
    return in;
}

// Keeps the overlay's order, so the expected lists fix the order of the lines as well as their
// words.
std::vector<std::string> Texts(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& d : items)
        if (d.kind == DrawItem::Kind::Text) out.push_back(d.text);
    return out;
}

TEST(ThanksCard, OnlyAPressOnItsButtonPlaysAgain) {
    // Centre plus half the size is the button's bottom-right corner, which still counts as on it;
    // two pixels further right does not.
    const Vec2 c = ThanksCard::kButtonCenter, half = ThanksCard::kButtonSize * 0.5f;
    struct Case {
        const char* what;
        InputFrame in;
        bool again;
    } cases[] = {
        {"a press on the button", At(c, true), true},
        {"a press on its corner", At(c + half, true), true},
        {"a press just past its edge", At(c + Vec2{half.x + 2, 0}, true), false},
        {"a press on the card above it", At({540, 880}, true), false},
        {"a lift on the button", At(c, false, true), false},
        {"the pointer resting on the button", At(c, false), false},
    };
    for (const Case& k : cases) EXPECT_EQ(ThanksCard::PlayAgain(k.in), k.again) << k.what;
}

TEST(PageCards, SayTheirWordsInTheRunsLanguageInTheGamesLook) {
    AppConfig config;
    config.assetsDir = TT_ASSETS_DIR;
    App app(config);
    const PauseLook look{"card", "button", "back"};
    const ThanksCard thanks(look);
    const TurnCard turn(look);
    struct Case {
        const char* language;
        std::vector<std::string> thanks, turn;
    } cases[] = {
        {"zh", {"谢谢游玩", "再玩一次"}, {"请把手机竖过来"}},
        {"en", {"Thanks for playing", "Play again"}, {"Please turn your phone upright"}},
    };
    // The cards are built once, before any language is set here, so their words have to be looked
    // up on each Overlay call and not kept from construction.
    for (const Case& c : cases) {
        ASSERT_TRUE(TextCatalogue::SetLanguage(c.language));
        EXPECT_EQ(Texts(thanks.Overlay()), c.thanks) << c.language;
        EXPECT_EQ(Texts(turn.Overlay()), c.turn) << c.language;
    }
    std::vector<std::string> sprites;
    for (const DrawItem& d : thanks.Overlay())
        if (!d.sprite.empty()) sprites.push_back(d.sprite);
    // The look's third sprite, "back", must not turn up: the thanks card has one button.
    EXPECT_EQ(sprites, (std::vector<std::string>{"card", "button"}));
    // The button's words lie on the button, the card's on the card.
    for (const DrawItem& d : thanks.Overlay())
        if (d.kind == DrawItem::Kind::Text) {
            EXPECT_TRUE(overlay::Inside(d.center, ThanksCard::kCardCenter, ThanksCard::kCardSize)) << d.text;
        }
}

}  // namespace
}  // namespace eng
