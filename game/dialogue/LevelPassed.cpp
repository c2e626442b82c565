/*
 * Turns a level's tally into the texts and stars of the level-passed panel and keeps the level's
 * best score up to date. StarsFor grades the anger, and ShowLevelPassed writes the results without
 * showing the panel itself, which is left to the caller.
 */
#include "game/dialogue/LevelPassed.h"

#include "engine/assets/TextCatalogue.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/state/BestScore.h"

namespace game {

int StarsFor(int32_t anger) {
    if (anger <= 3) return 3;
    if (anger <= 6) return 2;
    return 1;
}

void ShowLevelPassed(eng::Object& panel, const LevelTally& tally) {
    auto write = [&panel](const char* path, const std::string& text) {
        panel.FindOrThrow(path).Get<eng::Text>()->text = text;
    };
    const int stars = StarsFor(tally.anger);
    // Stars fill from the first child on: anger 5 gives two stars, so children 0 and 1 are full
    // and the third is empty.
    eng::Object& row = panel.FindOrThrow("Stars");
    for (int i = 0; i < row.ChildCount(); ++i)
        row.GetChild(i)->Get<eng::Image>()->sprite = i < stars ? "star_full" : "star_empty";
    write("Text_Points", eng::TextCatalogue::Say("passed.points", {std::to_string(tally.points)}));
    write("Text_Fed", eng::TextCatalogue::Say("passed.fed", {std::to_string(tally.fed)}));
    write("Text_Streak", eng::TextCatalogue::Say("passed.streak", {std::to_string(tally.bestStreak)}));
    // Offered before the best is read, so a record shows as the new best.
    const bool record = BestScore::Offer(tally.shown, tally.points);
    write("Text_Best", eng::TextCatalogue::Say("passed.best", {std::to_string(BestScore::Of(tally.shown))}));
    panel.FindOrThrow("Text_Record").SetShown(record);
}

}  // namespace game
