/*
 * Runs the table from pick-up to the next deal. DragFood hands a pressed food to
 * NewSet_CurrentFood, which moves it under top_Trans; Update then keeps it at the pointer until a
 * press feeds it, juices it or puts it back. Feeding starts TomatoEat, which compares the food's
 * sprite with eatFoodName and, in the ordinary phase, deals again. Other classes reach the table
 * through Instance, which is set from InitUI until OnDestroy.
 */
#include "game/table/GM.h"

#include "engine/app/App.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/ui/PointerRouter.h"
#include "game/anger/AngerMax.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/state/Global.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GameOver.h"
#include "game/table/Juicer.h"
#include "game/table/LevelSchedule.h"

namespace game {

using eng::Image;
using eng::Object;

void GM::Start() {
    eng::Audio::Music("music_light");
    InitUI();
}

// Instance is set first, so code called from here can already reach the table. The foods must
// exist before HideAllFood, which takes child 0 of each dish, and LevelLoad comes last to find
// every manager wired.
void GM::InitUI() {
    Instance = this;
    for (int i = 0; i < 3; ++i) {
        Object& dish = object().FindOrThrow("Dish" + std::to_string(i + 1));
        dishs_Trans[i] = &dish;
        Object* f = eng::Clone(food, &dish);
        if (auto at = f->name.find("(Clone)"); at != std::string::npos) f->name.erase(at, 7);
        f->rect.pos = {0, 0};
        f->rect.scale = {1, 1};
        f->rect.rotation = 0;
        foods_Trans[i] = f;
        foods_IMG[i] = f->Get<Image>();
    }
    dialogManager = otherManager->FindOrThrow("DialogManager").Get<DialogManager>();
    dj = object().FindOrThrow("DishJuicer").Get<DishJuicer>();
    angerMax = otherManager->FindOrThrow("AngerMax").Get<AngerMax>();
    foodManager = otherManager->FindOrThrow("FoodManager").Get<FoodManager>();
    bossManager = otherManager->FindOrThrow("BossManager").Get<BossManager>();
    target_ = eng::App::Current().FindByName("Canvas")->Find("Panel_GO/Image_Target");
    gameOver = eng::App::Current().FindFirst<GameOver>(true);
    HideAllFood();
    LevelLoad(*this);
}

void GM::Update() {
    const eng::Vec2 pointer = eng::Input::Pointer();
    for (int i = 0; i < top_Trans->ChildCount(); ++i) {
        Object* child = top_Trans->GetChild(i);
        if (!child->IsShown()) continue;
        child->rect.SetWorldPosition(pointer);
        // Held up off the dish: a little larger than where it lay.
        child->rect.scale = {kLift, kLift};
    }
    // Called ahead of the early return, so the highlight also goes out once nothing is held.
    ShowTarget(pointer);

    if (!IsHolding() || bossManager->isEnterBoss || !eng::Input::PressedThisFrame()) return;
    // The press goes by what was pressed: the tomato, the juicer, or the dish
    // the held food came from.
    Object* selected = eng::PointerRouter::Selected();
    // A press on nothing leaves the food in hand.
    if (!selected) return;
    // A food still held while the tomato talks (a prop's speech) waits until it
    // has finished: feeding it now would start a second script over the first.
    if (selected->Get<Tomato>() && isCanDrag) {
        eng::Audio::Play("feed");
        // Ends the hold before the meal starts: the food goes back under its dish and is hidden
        // there. current_food stays set, so TomatoEat can still read what was fed.
        HideAllFood();
        StartSequence(TomatoEat());
    } else if (selected->Get<Juicer>() && isCanDrag) {
        JuicerEnter();
    } else if (selected == food_preParent.get()) {
        // This does not ask for isCanDrag, so a held food can go back while the tomato talks. A
        // food held without a dish has no place to match here.
        eng::Audio::Play("putback");
        Reset_CurrentFoodPos();
    }
}

void GM::OnDestroy() {
    // If another table has already taken Instance, this one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

// There is no separate flag. NewSet_CurrentFood turns the widget's hits off and
// Reset_CurrentFoodPos turns them on again, so changing takesHits elsewhere would change what
// counts as held.
bool GM::IsHolding() const { return current_food_IMG && !current_food_IMG->takesHits; }

// While a food is held over the tomato, the tomato lights up as where it goes.
void GM::ShowTarget(eng::Vec2 pointer) {
    if (!target_) return;
    Object& tomato = *target_->Parent()->FindChild("Tomato");
    const eng::Vec2 d = pointer - tomato.rect.WorldPosition();
    // A circle a little inside the picture's width: a tomato 200 wide gives a radius of 90.
    // Squares are compared to spare the root: an offset of (30, 40) gives 2500, within 8100.
    const float r = tomato.rect.size.x * 0.45f;
    const bool over = IsHolding() && !bossManager->isEnterBoss && d.x * d.x + d.y * d.y <= r * r;
    target_->SetShown(over);
}

// Ends a hold. A food with a dish returns to it at its old world position; one without is hidden
// where it is. food_preParent is kept, so a second call just repeats the placement, and before the
// first pick-up nothing happens.
void GM::Reset_CurrentFoodPos() {
    if (current_food && current_food->Parent() == top_Trans.get()) current_food->rect.scale = {1, 1};
    if (food_preParent) {
        current_food->MoveUnder(food_preParent.get());
        current_food->rect.SetWorldPosition(current_food_Pos);
        current_food_IMG->takesHits = true;
    } else if (current_food && current_food->Parent() == top_Trans.get()) {
        current_food->SetShown(false);
        current_food_IMG->takesHits = true;
    }
}

// Call Reset_CurrentFoodPos first, as DragFood does, or a food already held would stay under
// top_Trans with no one tracking it.
void GM::NewSet_CurrentFood(Object* curFood, Object* preParent) {
    food_preParent = preParent;
    current_food = curFood;
    // Read before the move below, since this is the spot the food returns to.
    current_food_Pos = curFood->rect.WorldPosition();
    current_food_IMG = curFood->Get<Image>();
    // The food hangs at the pointer, so it must let presses through to the tomato, juicer or dish
    // beneath it.
    current_food_IMG->takesHits = false;
    curFood->MoveUnder(top_Trans.get());
}

void GM::HideAllFood() {
    // A held food is under top_Trans, not its dish. It has to go back first, or child 0 below
    // would not be there.
    Reset_CurrentFoodPos();
    for (auto& dish : dishs_Trans) dish->GetChild(0)->SetShown(false);
}

void GM::ShowAllFood() {
    for (auto& dish : dishs_Trans) dish->GetChild(0)->SetShown(true);
}

void GM::ShowAllFoodAndRandomFood() {
    dj->ResetEnterCount();
    ShowAllFood();
    foodManager->RandomFood(foods_IMG, food_sprites);
}

void GM::JuicerEnter() { dj->PutIntoFood(); }

// Expects the food to be put down already, with current_food still naming it. In the anger-max
// phase any food will do: it is not compared with eatFoodName, and the sequence ends early.
eng::Sequence GM::TomatoEat() {
    // Up for the whole meal, however the sequence ends.
    struct Eating {
        bool& flag;
        explicit Eating(bool& f) : flag(f) { flag = true; }
        ~Eating() { flag = false; }
    } eating(isEating_);
    foodManager->OpenLight();
    dialogManager->nofoodCount = 0;
    if (current_food) current_food->SetShown(false);
    if (dialogManager->isEnterAngerMax) {
        dialogManager->tAnim->AngerEat();
        eng::Audio::Play("bite");
        co_await eng::Wait(1.0f);
        dialogManager->SetMoreText();
        co_await StartSequence(angerMax->ShowAddFoodAndRandomFood2());
        co_return;
    }
    dialogManager->tAnim->Eat();
    eng::Audio::Play("bite");
    co_await eng::Wait(2.0f);
    // Destroyed at the end of the frame, so its sprite is still read below.
    if (current_food && current_food->name == "combineFood") Object::Destroy(current_food.get());
    // A combined deal sets eatFoodName to two joined names, so there a single food from a dish
    // does not match.
    if (current_food_IMG->sprite != eatFoodName) {
        eng::Audio::Play("wrong");
        co_await StartSequence(dialogManager->SetNoEatText());
    } else {
        eng::Audio::Play("right");
        dialogManager->SetPointText();
        dialogManager->SetMoreText();
    }
    // Asked only now, after the waits, because the phase can have changed since the bite.
    if (!dialogManager->isEnterAngerMax && !bossManager->isEnterBoss && !dialogManager->isZeroMore())
        ShowAllFoodAndRandomFood();
}

void GM::Register(eng::Fields<GM>& f) {
    f.Add("food", &GM::food)
        .Add("food_sprites", &GM::food_sprites)
        .Add("top_Trans", &GM::top_Trans)
        .Add("otherManager", &GM::otherManager)
        .Add("eatFoodName", &GM::eatFoodName)
        .Add("isCanDrag", &GM::isCanDrag);
}

}  // namespace game
