#include "engine/platform/common/PageCards.h"

#include "engine/assets/TextCatalogue.h"
#include "engine/platform/common/OverlayItems.h"

namespace eng {
namespace {
using overlay::Card;
using overlay::Fill;
using overlay::Label;
// A label whose words (English runs longer) shrink to fit its room.
DrawItem Fitted(DrawItem d) {
    d.shrinkToFit = true;
    d.minFontSize = d.fontSize / 2;
    return d;
}
const Color kInk{0.2f, 0.12f, 0.1f, 1}, kPanel{1, 0.97f, 0.92f, 1}, kRed{0.85f, 0.22f, 0.16f, 1}, kWhite{1, 1, 1, 1};
}  // namespace

bool ThanksCard::PlayAgain(const InputFrame& in) {
    return in.pointerDown && overlay::Inside(in.pointer, kButtonCenter, kButtonSize);
}

std::vector<DrawItem> ThanksCard::Overlay() const {
    return {
        Fill({540, 960}, {1080, 1920}, {0, 0, 0, 0.6f}),
        Card(kCardCenter, kCardSize, look_.card, kPanel),
        Fitted(Label(TextCatalogue::Say("page.thanks"), {540, 860}, {700, 120}, 72, kInk)),
        Card(kButtonCenter, kButtonSize, look_.resumeButton, kRed),
        Fitted(Label(TextCatalogue::Say("page.play_again"), kButtonCenter, kButtonSize - Vec2{30, 0}, 52, kWhite)),
    };
}

std::vector<DrawItem> TurnCard::Overlay() const {
    // The shade reaches past the room, over the whole window whatever its shape.
    return {
        Fill(kRoom * 0.5f, kRoom * 4.0f, {0, 0, 0, 0.55f}),
        Card(kRoom * 0.5f, {1300, 360}, look_.card, kPanel),
        Fitted(Label(TextCatalogue::Say("page.turn_phone"), kRoom * 0.5f, {1200, 200}, 88, kInk)),
    };
}

}  // namespace eng
