/*
 * Deals one round of food onto the three dishes. RandomFood drives it: the level's setters roll
 * the obstacle flags, the dishes get their sprites, two may be bagged, the dark mask is set, and
 * the wanted food's name goes into GM::eatFoodName before the tomato's request starts. The setter
 * list sits in the run state, not in the component, so the static calls reach it without an
 * instance. A deal works through GM::Instance, so the table must be wired first. The combination
 * entries are read by one parser, shared by the check at load, the combined deal and MadeOf.
 */
#include "game/table/FoodManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/table/DishJuicer.h"
#include "game/table/GM.h"

namespace game {

using eng::Image;
using eng::Object;
using eng::Random;

// The list keeps the address, so the row must stay alive until it is removed. Nothing filters
// duplicates: a row added twice rolls twice per deal, and two independent draws at 0.5 set a flag
// about 75% of the time.
void FoodManager::AddSetObs(const Obstacles& obstacles) { SetObs().push_back(&obstacles); }

// Matched by address, not by content. One call takes out the first match only, and a row that was
// not added is ignored.
void FoodManager::RemoveSetObs(const Obstacles& obstacles) {
    if (auto it = std::find(SetObs().begin(), SetObs().end(), &obstacles); it != SetObs().end()) SetObs().erase(it);
}

int FoodManager::SetObsCount() { return int(SetObs().size()); }

// The setters belong to this visit of the play scene only.
void FoodManager::OnDestroy() { SetObs().clear(); }

// The order matters. Old bags go before new ones are made, the dishes are filled before two are
// covered, and RandomEat comes last because the deal may have cleared isComfindFood on its way.
void FoodManager::RandomFood(const FoodImages& foods_IMG, const FoodSprites& food_sprites) {
    // SetObstacle only turns flags on, so without this reset an obstacle would carry over into the
    // next deal.
    isUnknowFood = false;
    isBlackView = false;
    isFuzzySound = false;
    isComfindFood = false;
    // A copy: a setter may add or remove handlers.
    for (SetObstacleHandler handler : std::vector<SetObstacleHandler>(SetObs())) SetObstacle(*handler);
    RemoveBag(foods_IMG);
    const std::array<int, 3> rands = SetComfindFood(foods_IMG, food_sprites);
    UnknowFood(foods_IMG);
    TurnOffLight();
    RandomEat(rands, food_sprites);
}

// In the anger-max and boss phases nothing is rolled, and with the flags just reset the deal stays
// an ordinary one. Each obstacle has its own draw, taken only when the row enables it, so several
// can hit in one deal. With a chance of 0.3, a draw of 0.25 sets the flag and 0.4 does not.
void FoodManager::SetObstacle(const Obstacles& o) {
    if (GM::Instance->dialogManager->isEnterAngerMax || GM::Instance->bossManager->isEnterBoss) return;
    if (o.isQueTag && ChanceDraw() <= o.QTprob) isUnknowFood = true;
    if (o.isBlack && ChanceDraw() <= o.Bprob) isBlackView = true;
    if (o.isFuzzy && ChanceDraw() <= o.Fprob) isFuzzySound = true;
    if (o.isComfind && ChanceDraw() <= o.Cprob) isComfindFood = true;
}

std::array<int, 3> FoodManager::SetComfindFood(const FoodImages& foods_IMG, const FoodSprites& food_sprites) {
    if (isComfindFood) return GenerateComfineFood();
    return RandomCalculate(foods_IMG, food_sprites);
}

// Here result i is the food on dish i. A combined deal returns its foods in entry order instead,
// so callers may treat the result as the foods dealt but not as dish positions.
std::array<int, 3> FoodManager::RandomCalculate(const FoodImages& foods_IMG, const FoodSprites& food_sprites) {
    const std::array<int, 3> a = ThreeDifferent(int(food_sprites.size()));
    for (size_t i = 0; i < foods_IMG.size(); ++i) foods_IMG[i]->sprite = food_sprites[size_t(a[i])];
    return a;
}

// The redraws need a third number to exist: with n = 2 the last loop would have nothing left to
// find. The results are used as indices, so n itself must stay out of the range drawn.
std::array<int, 3> FoodManager::ThreeDifferent(int n) {
    const int a0 = Random::Range(0, n);
    int a1 = Random::Range(0, n);
    while (a1 == a0) a1 = Random::Range(0, n);
    int a2 = Random::Range(0, n);
    while (a2 == a0 || a2 == a1) a2 = Random::Range(0, n);
    return {a0, a1, a2};
}

namespace {
// A combination entry "first-second" as its two food numbers: the text is cut
// at every "-", the first two pieces are decimal numbers (blanks around them
// allowed) and further pieces are ignored. Nothing when it is not so.
std::optional<std::array<int, 2>> EntryFoods(const std::string& entry) {
    std::array<int, 2> a{};
    size_t from = 0;
    for (int& food : a) {
        // Tells a missing second piece from an empty one. For "12" the first piece ends at 2 and
        // from becomes 3, past the size, so there is no second number. For "12-" from is 3 and
        // equals the size, and the empty piece is turned down below.
        if (from > entry.size()) return std::nullopt;
        // With no further dash, find gives npos, and min cuts that to the end of the text.
        const size_t dash = std::min(entry.find('-', from), entry.size());
        size_t b = from, e = dash;
        while (b < e && std::isspace(static_cast<unsigned char>(entry[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(entry[e - 1]))) --e;
        // Nine digits always fit an int.
        if (b == e || e - b > 9) return std::nullopt;
        food = 0;
        for (size_t i = b; i < e; ++i) {
            // Blanks are trimmed only at the ends, so "1 2-3" fails here on the inner blank.
            if (entry[i] < '0' || entry[i] > '9') return std::nullopt;
            food = food * 10 + (entry[i] - '0');
        }
        from = dash + 1;
    }
    return a;
}

// The entry's two foods when both are in the food list.
std::optional<std::array<int, 2>> EntryFoodsIn(const std::string& entry, const FoodSprites& food_sprites) {
    const auto a = EntryFoods(entry);
    // Only the upper bound needs a test, as the parser accepts digits alone and cannot give a
    // negative number. With five foods "0-4" passes and "4-5" does not.
    if (!a || (*a)[0] >= int(food_sprites.size()) || (*a)[1] >= int(food_sprites.size())) return std::nullopt;
    return a;
}
}  // namespace

// Reports the first problem found and stops, list-wide checks before single entries. Entry numbers
// in the message count from 0.
std::string FoodManager::CheckCombinations(const FoodSprites* food_sprites, const std::vector<std::string>& combine_sprites,
                                           const std::vector<std::string>& entries) {
    // A combined-food deal draws one entry: with none it would read past the list.
    if (entries.empty()) return "no combination entries; a combined-food deal draws from them";
    if (entries.size() != combine_sprites.size())
        return std::to_string(entries.size()) + " entries but combine_sprites holds " +
               std::to_string(combine_sprites.size()) + " pictures; each entry has its own";
    // The deal puts the two foods and a third on three dishes.
    if (food_sprites && food_sprites->size() < 3)
        return "the food list (GM food_sprites) holds " + std::to_string(food_sprites->size()) +
               " foods; a combined-food deal needs three";
    for (size_t k = 0; k < entries.size(); ++k) {
        const std::string which = "entry " + std::to_string(k) + " (\"" + entries[k] + "\")";
        const auto a = EntryFoods(entries[k]);
        if (!a) return which + ": expected two food numbers joined by \"-\", such as \"1-2\"";
        if (!food_sprites) continue;
        for (int food : *a)
            if (food >= int(food_sprites->size()))
                return which + ": food " + std::to_string(food) + " is past the end of the food list (GM food_sprites holds " +
                       std::to_string(food_sprites->size()) + ")";
        // The tomato asks for the joined name, and only a picture of that name can be made.
        const std::string joined = (*food_sprites)[size_t((*a)[0])] + (*food_sprites)[size_t((*a)[1])];
        // The order within an entry counts: with foods "ab" and "cd", entry "0-1" needs a picture
        // "abcd", while "1-0" needs "cdab".
        if (std::find(combine_sprites.begin(), combine_sprites.end(), joined) == combine_sprites.end())
            return which + ": no picture in combine_sprites is named \"" + joined + "\"";
    }
    return "";
}

// A joined name holds no mark where one food ends and the next begins, so it is not cut up. Each
// entry's names are joined and compared instead, and the first match wins.
std::array<std::string, 2> FoodManager::MadeOf(const std::string& name) {
    GM* gm = GM::Instance;
    if (!gm || !gm->dj) return {};
    const FoodSprites& food_sprites = gm->food_sprites;
    for (const std::string& entry : gm->dj->combine_Food_Sprite_Num) {
        // Not an entry a deal could use either.
        const auto a = EntryFoodsIn(entry, food_sprites);
        if (!a) continue;
        if (food_sprites[size_t((*a)[0])] + food_sprites[size_t((*a)[1])] == name)
            return {food_sprites[size_t((*a)[0])], food_sprites[size_t((*a)[1])]};
    }
    return {};
}

// Sets eatFoodName itself, to the joined name, which is on none of the dishes as such: the player
// gets the two parts and a third food.
std::array<int, 3> FoodManager::GenerateComfineFood() {
    const FoodSprites& food_sprites = GM::Instance->food_sprites;
    const FoodImages& foods_IMG = GM::Instance->foods_IMG;
    const int n = int(food_sprites.size());
    const std::vector<std::string>& entries = GM::Instance->dj->combine_Food_Sprite_Num;
    // The scene's entries were vetted at load; lists changed since then that a
    // deal cannot use give an ordinary deal instead of a read past the food list.
    const int k = entries.empty() || n < 3 ? -1 : Random::Range(0, int(entries.size()));
    const auto entry = k < 0 ? std::nullopt : EntryFoodsIn(entries[size_t(k)], food_sprites);
    if (!entry) {
        eng::Log::Write("table: no usable combination entry" + (k < 0 ? std::string() : " (\"" + entries[size_t(k)] + "\")") +
                        ": an ordinary deal instead");
        // RandomEat reads this flag. Left on, it would skip its pick, and the tomato would go on
        // wanting the name from an earlier deal.
        isComfindFood = false;
        return RandomCalculate(foods_IMG, food_sprites);
    }
    const auto [a0, a1] = *entry;
    GM::Instance->eatFoodName = food_sprites[size_t(a0)] + food_sprites[size_t(a1)];
    // Food 0 is the third unless the entry uses it: "1-2" gets 0 without a draw, while "0-3" draws
    // until the number is neither 0 nor 3.
    int a2 = 0;
    while (a2 == a0 || a2 == a1) a2 = Random::Range(0, n);
    // Which dish each of the three goes on.
    const std::array<int, 3> p = ThreeDifferent(3);
    const std::array<int, 3> a{a0, a1, a2};
    // With p = {2, 0, 1} the entry's first food lands on dish 2, its second on dish 0 and the
    // third food on dish 1.
    for (size_t i = 0; i < 3; ++i) foods_IMG[size_t(p[i])]->sprite = food_sprites[size_t(a[i])];
    return a;
}

// Covers two different dishes, so one food stays in view.
void FoodManager::UnknowFood(const FoodImages& foods_IMG) {
    if (!isUnknowFood || GM::Instance->bossManager->isEnterBoss || GM::Instance->dialogManager->isEnterAngerMax) return;
    const int a = Random::Range(0, 3);
    int b = Random::Range(0, 3);
    while (b == a) b = Random::Range(0, 3);
    CreateBag(*foods_IMG[size_t(a)]);
    CreateBag(*foods_IMG[size_t(b)]);
}

// The bag hangs under the food's image and the food is made transparent rather than hidden, since
// hiding the parent would be a matter for the whole object. The bag takes no hits, so it does not
// catch the press meant for the food.
void FoodManager::CreateBag(Image& parent) {
    Object* bag = eng::Clone(go_bag, &parent.object());
    if (auto at = bag->name.find("(Clone)"); at != std::string::npos) bag->name.erase(at, 7);
    bag->rect.pos = {0, 0};
    bag->rect.scale = {1, 1};
    bag->rect.rotation = 0;
    parent.color.a = 0;
    bag->Get<Image>()->takesHits = false;
}

// Restores the alpha of every image, bagged or not. A bag is expected as child 0, so anything else
// put first under a food image would be destroyed in its place.
bool FoodManager::RemoveBag(const FoodImages& foods_IMG) {
    bool removed = false;
    for (const auto& img : foods_IMG) {
        img->color.a = 1;
        if (img->object().ChildCount() > 0) {
            Object::Destroy(img->object().GetChild(0));
            removed = true;
        }
    }
    return removed;
}

// Runs on every deal, so it also lifts the dark of the last one. The mask's first child is
// switched on even while the mask is hidden, ready for when the mask shows.
void FoodManager::TurnOffLight() {
    go_mask->SetShown(false);
    go_mask->GetChild(0)->SetShown(true);
    if (isBlackView) go_mask->SetShown(true);
}

void FoodManager::OpenLight() { go_mask->SetShown(false); }

void FoodManager::TurnOffFuzzy() { isFuzzySound = false; }

// Picks among the foods just dealt, so the wanted one is on a dish: with rands {4, 0, 2} and k = 2
// it is food 2. A combined deal has already set the name.
void FoodManager::RandomEat(const std::array<int, 3>& rands, const FoodSprites& food_sprites) {
    if (!isComfindFood) {
        const int k = Random::Range(0, 3);
        GM::Instance->eatFoodName = food_sprites[size_t(rands[size_t(k)])];
    }
    StartSequence(GM::Instance->dialogManager->SetEatText());
}

float FoodManager::ChanceDraw() { return chanceDraw ? chanceDraw.Get()() : Random::Value(); }

void FoodManager::Register(eng::Fields<FoodManager>& f) {
    f.Add("isUnknowFood", &FoodManager::isUnknowFood)
        .Add("go_bag", &FoodManager::go_bag)
        .Add("isBlackView", &FoodManager::isBlackView)
        .Add("go_mask", &FoodManager::go_mask)
        .Add("isFuzzySound", &FoodManager::isFuzzySound)
        .Add("isComfindFood", &FoodManager::isComfindFood);
}

}  // namespace game
