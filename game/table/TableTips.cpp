/*
 * Guides a new player through the table's requests with one tip at a time, shown on scene objects
 * found once at set-up. RequestMade picks the tip from the food manager's flags, and showing_ then
 * works as a small state machine: Food and Tomato alternate as the food is taken and put back,
 * until feeding ends them. Showing a tip also marks it seen in the settings and raises shown_, the
 * number a delayed EndAfter checks before it hides anything.
 */
#include "game/table/TableTips.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/anim/Jolt.h"
#include "engine/app/App.h"
#include "engine/assets/Fields.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

using eng::Object;

namespace {
eng::KeyValueStore& Settings() { return eng::App::Current().Settings(); }
// The hand's fingertip is its picture's top left corner.
constexpr eng::Vec2 kFingertip{70, 80};
}  // namespace

void TableTips::Setup() {
    hand_ = &object().FindOrThrow("Hand");
    handText_ = object().FindOrThrow("Hand/Card/Text").Get<eng::Text>();
    line_ = &object().FindOrThrow("Line");
    lineText_ = object().FindOrThrow("Line/Text").Get<eng::Text>();
    for (int i = 0; i < 3; ++i) rings_[size_t(i)] = &object().FindOrThrow("Ring" + std::to_string(i));
    // Has to follow the lookups, since it goes through the hand, the line and all three rings.
    HideAll();
}

void TableTips::RequestMade() {
    GM* gm = GM::Instance;
    if (!gm || !TipSettings::AnyDue(Settings())) return;
    // Nothing is marked seen on this way out, so a due tip stays due for a later request.
    if (gm->dialogManager->isEnterAngerMax || gm->bossManager->isEnterBoss) return;
    // One tip at a time; a line gives way to a tip that asks for a tap.
    if (showing_ != Showing::None && showing_ != Showing::Line) return;
    const FoodManager& fm = *gm->foodManager;
    if (fm.isComfindFood) {
        // Once the juicer tip is seen, a combined request ends here, even if a bag or dark table
        // comes with it.
        if (!TipSettings::Due(Settings(), TipSettings::kJuicer)) return;
        const auto made = FoodManager::MadeOf(gm->eatFoodName);
        HideAll();
        // Rings 0 and 1 go to the pictures matching the two ingredients; one without a match stays
        // hidden, as HideAll left it.
        for (int r = 0; r < 2; ++r)
            for (const auto& img : gm->foods_IMG)
                if (img && img->sprite == made[size_t(r)]) Ring(r, &img->object());
        Ring(2, gm->dj->object().Find("Juicer"));
        ShowLine(TipSettings::kJuicer, eng::TextCatalogue::Say("tip.juicer"), juicerSeconds);
        // Must come after ShowLine, which sets Line: as Juicer the tip also ends on Combined or
        // Fed, and a new request cannot replace it.
        showing_ = Showing::Juicer;
        return;
    }
    // At most one line shows, the first still due: with bag and dark both on and the bag tip seen,
    // the dark line shows. The feed tip needs all three flags off.
    if (fm.isUnknowFood && TipSettings::Due(Settings(), TipSettings::kBag))
        ShowLine(TipSettings::kBag, eng::TextCatalogue::Say("tip.bag"), lineSeconds);
    else if (fm.isBlackView && TipSettings::Due(Settings(), TipSettings::kDark))
        ShowLine(TipSettings::kDark, eng::TextCatalogue::Say("tip.dark"), lineSeconds);
    else if (fm.isFuzzySound && TipSettings::Due(Settings(), TipSettings::kGarbled))
        ShowLine(TipSettings::kGarbled, eng::TextCatalogue::Say("tip.garbled"), lineSeconds);
    else if (!fm.isUnknowFood && !fm.isBlackView && !fm.isFuzzySound && TipSettings::Due(Settings(), TipSettings::kFeed))
        for (const auto& img : gm->foods_IMG)
            if (img && img->sprite == gm->eatFoodName && img->object().IsShown()) {
                ShowFeed(img->object());
                break;
            }
}

void TableTips::ShowFeed(Object& food) {
    HideAll();
    TipSettings::Seen(Settings(), TipSettings::kFeed);
    ++shown_;
    // Set after HideAll, which clears it; FoodPutBack needs it to bring the hand back.
    food_ = &food;
    PointAt(food, eng::TextCatalogue::Say("tip.tap_food"));
    showing_ = Showing::Food;
}

void TableTips::FoodTaken() {
    if (showing_ != Showing::Food) return;
    Object* tomato = eng::App::Current().FindPath("Canvas/Panel_GO/Tomato");
    if (!tomato) return HideAll();
    PointAt(*tomato, eng::TextCatalogue::Say("tip.feed"));
    showing_ = Showing::Tomato;
}

void TableTips::FoodPutBack() {
    if (showing_ != Showing::Tomato || !food_) return;
    PointAt(*food_, eng::TextCatalogue::Say("tip.tap_food"));
    showing_ = Showing::Food;
}

void TableTips::Fed() {
    if (showing_ == Showing::Food || showing_ == Showing::Tomato || showing_ == Showing::Juicer) HideAll();
}

void TableTips::Combined() {
    if (showing_ == Showing::Juicer) HideAll();
}

void TableTips::PointAt(Object& at, const std::string& text) {
    hand_->SetShown(true);
    hand_->rect.SetWorldPosition(at.rect.WorldPosition() + kFingertip);
    handText_->text = text;
    eng::PlayJolt(*hand_, eng::Jolt::Kind::Pop);
}

void TableTips::ShowLine(TipSettings::Tip tip, const std::string& text, float seconds) {
    // Rings placed just before by RequestMade survive this, because showing_ is None by then.
    if (showing_ == Showing::Line) HideAll();
    TipSettings::Seen(Settings(), tip);
    const int mine = ++shown_;
    lineText_->text = text;
    line_->SetShown(true);
    eng::PlayJolt(*line_, eng::Jolt::Kind::Pop);
    showing_ = Showing::Line;
    StartSequence(EndAfter(seconds, mine));
}

void TableTips::Ring(int i, Object* at) {
    if (!at) return;
    Object& ring = *rings_[size_t(i)];
    ring.SetShown(true);
    ring.rect.SetWorldPosition(at->rect.WorldPosition());
    eng::PlayJolt(ring, eng::Jolt::Kind::Pop);
}

void TableTips::HideAll() {
    hand_->SetShown(false);
    line_->SetShown(false);
    for (auto& ring : rings_) ring->SetShown(false);
    food_ = nullptr;
    showing_ = Showing::None;
}

eng::Sequence TableTips::EndAfter(float seconds, int shown) {
    co_await eng::Wait(seconds);
    if (shown_ == shown && (showing_ == Showing::Line || showing_ == Showing::Juicer)) HideAll();
}

void TableTips::Register(eng::Fields<TableTips>& f) {
    f.Add("lineSeconds", &TableTips::lineSeconds).Add("juicerSeconds", &TableTips::juicerSeconds);
}

}  // namespace game
