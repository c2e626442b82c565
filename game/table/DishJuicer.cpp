#include "game/table/DishJuicer.h"

#include "engine/anim/Jolt.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "game/dialogue/DialogManager.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

using eng::Object;

void DishJuicer::Start() {
    food_Names = {};
    combine_Button = object().FindOrThrow("Button_Combine").Get<eng::Button>();
    combine_Button->onClick.AddHandler([self = eng::Ref<DishJuicer>(this)] {
        if (self) self->CombineFood();
    });
    childAnim = object().FindBelow<eng::Animator>(true);
    // Under the glass, so anger max takes it away with the glass.
    count = object().FindOrThrow("Juicer/Count").Get<eng::Image>();
    childAnim->SetEnabled(false);
}

void DishJuicer::PutIntoFood() {
    if (enterCount == 2) {
        // Full: the food stays in hand, and the juicer says no.
        eng::PlayJolt(object(), eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
        return;
    }
    eng::Audio::Play("juicer");
    const int was = enterCount++;
    GM& gm = *GM::Instance;
    if (was == 0) {
        food_Names[0] = gm.current_food_IMG->sprite;
        count->sprite = childSprites[3];
    }
    if (enterCount == 2) {
        food_Names[1] = gm.current_food_IMG->sprite;
        count->sprite = childSprites[4];
    }
    gm.Reset_CurrentFoodPos();
    gm.current_food->SetShown(false);
    ShowInside();
    if (JudgeFoodNull()) NoFoodEat();
}

bool DishJuicer::JudgeFoodNull() const {
    const GM& gm = *GM::Instance;
    for (const auto& f : gm.foods_Trans)
        if (f->IsShownItself()) return false;
    for (int i = 0; i < gm.top_Trans->ChildCount(); ++i)
        if (gm.top_Trans->GetChild(i)->IsShownItself()) return false;
    return true;
}

void DishJuicer::ShowInside() {
    Object& glass = object().FindOrThrow("Juicer");
    for (int i = 0; i < 2; ++i) {
        Object& inside = glass.FindOrThrow("Inside" + std::to_string(i + 1));
        inside.SetShown(i < enterCount);
        if (i < enterCount) inside.Get<eng::Image>()->sprite = food_Names[size_t(i)];
    }
}

// The last food on the table went into the juicer: its content is dropped, whether one food or
// two, and the dialogue takes over.
void DishJuicer::NoFoodEat() {
    enterCount = 0;
    ShowInside();
    count->sprite = childSprites[2];
    eng::Audio::Play("empty");
    StartSequence(GM::Instance->dialogManager->SetNoFoodEatText());
}

void DishJuicer::CombineFood() {
    // While the tomato eats, every dish is empty: a combined food handed out now
    // could be fed into a second meal or dropped to call an empty table.
    if (enterCount != 2 || GM::Instance->IsEating()) {
        eng::PlayJolt(object().FindOrThrow("Button_Combine"), eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
        return;
    }
    eng::Audio::Play("combine");
    childAnim->SetEnabled(true);
    count->sprite = childSprites[5];
    // The foods may go in either way round while a picture has one name, so both joins are tried:
    // "a" and "b" give "ab" and "ba".
    combineNames = {food_Names[0] + food_Names[1], food_Names[1] + food_Names[0]};
    isCom = false;
    for (const std::string& joined : combineNames) {
        for (size_t i = 0; i < combine_sprites.size(); ++i) {
            if (combine_sprites[i] == joined) {
                isCom = true;
                StartSequence(CreateCombineFood(int(i)));
                break;
            }
        }
    }
    if (!isCom) StartSequence(FalseComFood());
    // The glass empties at once although the sequence still has its two seconds to run. It carries
    // only the picture's index, so it doesn't depend on food_Names any more.
    enterCount = 0;
    ShowInside();
}

// Empties the juicer as NoFoodEat does, but without the sound and the dialogue.
void DishJuicer::ResetEnterCount() {
    enterCount = 0;
    ShowInside();
    count->sprite = childSprites[2];
}

void DishJuicer::SetFalseOpen() {}

eng::Sequence DishJuicer::CreateCombineFood(int comIndex) {
    co_await eng::Wait(2.0f);
    // A meal begun meanwhile comes first: the combined food is handed out after it.
    while (GM::Instance && GM::Instance->IsEating()) co_await eng::Wait(0);
    childAnim->SetEnabled(false);
    count->sprite = childSprites[2];
    GM& gm = *GM::Instance;
    Object* made = eng::Clone(comfineFood_GO, gm.top_Trans.get());
    // Takes the template's plain name, without the "(Clone)" suffix that FoodManager::CreateBag
    // also strips.
    made->name = comfineFood_GO.name;
    made->rect.pos = {0, 0};
    made->rect.scale = {1, 1};
    made->rect.rotation = 0;
    made->rect.size = {300, 300};
    made->Get<eng::Image>()->sprite = combine_sprites[size_t(comIndex)];
    // The same two calls as in DragFood when a food is picked up, except that DragFood passes the
    // food's parent where this passes nullptr.
    gm.Reset_CurrentFoodPos();
    gm.NewSet_CurrentFood(made, nullptr);
}

eng::Sequence DishJuicer::FalseComFood() {
    co_await eng::Wait(2.0f);
    // The two foods made nothing: the juicer shakes them off.
    eng::PlayJolt(object(), eng::Jolt::Kind::Shake);
    eng::Audio::Play("refused");
    childAnim->SetEnabled(false);
    count->sprite = childSprites[2];
}

namespace {
// The entries are vetted once the whole scene exists: their numbers count in
// the food list of the table (GM) the juicer stands on.
void VetCombinations(DishJuicer& self, const eng::Json&, eng::LoadContext& ctx) {
    if (!ctx.deferred) return;
    ctx.deferred->push_back([&self, ctx] {
        const eng::Object* table = self.object().Parent();
        const GM* gm = table ? table->Get<GM>() : nullptr;
        const std::string why =
            FoodManager::CheckCombinations(gm ? &gm->food_sprites : nullptr, self.combine_sprites, self.combine_Food_Sprite_Num);
        if (!why.empty()) ctx.Fail(why);
    });
}
}  // namespace

void DishJuicer::Register(eng::Fields<DishJuicer>& f) {
    f.Add("enterCount", &DishJuicer::enterCount)
        .Add("combine_sprites", &DishJuicer::combine_sprites)
        .Add("combine_Food_Sprite_Num", &DishJuicer::combine_Food_Sprite_Num, VetCombinations)
        .Add("comfineFood_GO", &DishJuicer::comfineFood_GO)
        .Add("childSprites", &DishJuicer::childSprites);
}

}  // namespace game
