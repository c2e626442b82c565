/*
 * Keeps the level's points, foods still wanted and anger, and types the tomato's lines into the
 * speech bubble. TextInit must come first in a level, because it finds the widgets and fills the
 * counters that the other methods use. A right food raises the points and a wrong step raises the
 * anger; when the wanted foods reach zero or the anger reaches ten, the matching script or ending
 * starts. Scripts speak through TextDeal, which runs TypeLine and shares the line's progress with
 * Hurry through typing_.
 */
#include "game/dialogue/DialogManager.h"

#include "engine/assets/TextCatalogue.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/anger/AngerMax.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/props/Props.h"
#include "game/state/Global.h"
#include "game/state/NextLevel.h"
#include "game/state/StoredValues.h"
#include "game/state/TextSpeed.h"
#include "game/table/GM.h"
#include "game/table/GameOver.h"


namespace game {

using eng::Object;
using eng::Text;

namespace {
// Foods wanted at the boss level, which the per-level table does not cover.
constexpr int kBossLevelFoods = 10;

// One handler for the whole program: each InitDM adds it once more.
void LoadStartScene() { eng::Scenes::LoadScene(0); }
// The start screen takes the ask and goes on to the table as 开始游戏 does.
void LoadNextLevel() {
    NextLevel::Ask();
    eng::Scenes::LoadScene(0);
}
}  // namespace

void DialogManager::Setup() {
    // The keys are copied before TextsChanged overwrites strs with the texts; without the copy, a
    // later change of language would have no keys to look up.
    keys_ = strs;
    TextsChanged();
}

void DialogManager::TextsChanged() {
    for (size_t i = 0; i < keys_.size(); i++) strs[i] = eng::TextCatalogue::Say(keys_[i]);
}

// Level 0 wants 18 foods, level 5 wants 23, and level 6 lies past the table and wants 10. The
// level must not be negative, since it is used as an index.
void DialogManager::TextInit(int level) {
    // Has to run before the counters are set, because it zeroes nums and fills moreNums.
    InitDM();
    nums[1] = level < int(moreNums.size()) ? moreNums[size_t(level)] : kBossLevelFoods;
    nums[2] = Global::anger;
    // Anger 10 is anger max, which starts only from an anger step; a level
    // that begins with it (a store that lost its ending) starts one step short.
    if (nums[2] >= kAngerMax) {
        eng::Log::Write("anger " + std::to_string(nums[2]) + " at the start of a level; playing on from " +
                        std::to_string(kAngerMax - 1));
        nums[2] = kAngerMax - 1;
        Global::anger = nums[2];
    }
    WriteMoreText();
    WriteAngerText();
}

void DialogManager::InitDM() {
    panel_text = &canvas->FindOrThrow("Panel_Text");
    text_bg = &panel_text->FindOrThrow("Image_TextBG");
    dialog_Text = text_bg->FindBelow<Text>(true);
    point_Text = panel_text->FindOrThrow("Image_Point/Text_Point").Get<Text>();
    more_Text = panel_text->FindOrThrow("Image_More/Text_More").Get<Text>();
    anger_Text = panel_text->FindOrThrow("Image_Anger/Text_Anger").Get<Text>();
    // All three entries must exist before the Write methods below read them.
    nums = {0, 0, 0};
    moreNums = {18, 19, 20, 21, 22, 23};
    WritePointText();
    WriteMoreText();
    WriteAngerText();
    tAnim = canvas->FindOrThrow("Panel_GO").FindBelow<TomatoAnim>(true);
    nofoodCount = 0;
    fedFoods = streak = bestStreak = 0;
    canvas->FindOrThrow("Panel_End/Image_End/Back").Get<eng::Button>()->onClick.AddHandler(LoadStartScene);
    canvas->FindOrThrow("Panel_End/Image_End/Next").Get<eng::Button>()->onClick.AddHandler(LoadNextLevel);
}

// Pays by the length of the run: the first two foods give 1 point each, the third to ninth 3 each,
// and the tenth 10, after which the run starts over. Ten in a row thus give 2 + 21 + 10 = 33.
// evenEat wraps at ten while streak goes on counting for the level-passed panel.
void DialogManager::SetPointText() {
    fedFoods += 1;
    streak += 1;
    bestStreak = std::max(bestStreak, streak);
    const int s = evenEat;
    evenEat = s + 1;
    if (s >= 2 && s <= 8) {
        nums[0] += 3;
    } else if (s + 1 >= 10) {
        nums[0] += 10;
        evenEat = 0;
    } else {
        nums[0] += 1;
    }
    WritePointText();
}

// Acts only when the count lands exactly on zero, so each filling of the counter triggers one
// outcome. Anger max is tested first and so wins over the boss level; the boss level in turn wins
// over an ordinary pass.
void DialogManager::SetMoreText() {
    nums[1] -= 1;
    WriteMoreText();
    if (nums[1] != 0) return;
    if (isEnterAngerMax) {
        StartSequence(GM::Instance->gameOver->InitEnd1());
    } else if (BattleLevel::currentLevel() == 6) {
        // Set before the speech starts, since VoiceNow reads it to pick the boss's voice.
        bossManager->isEnterBoss = true;
        if (ZeroAnger()) {
            StartSequence(GM::Instance->gameOver->InitEnd5());
        } else {
            eng::Audio::Play("boss");
            eng::Audio::Music("music_tense");
            bossManager->ChangeUI();
            StartSequence(SetBoosSayText());
        }
    } else {
        // Stored before SetFullText starts, because that script reads currentLevel() for the
        // panel's title and tally.
        BattleLevel::SaveLevel();
        StartSequence(SetFullText());
    }
}

// Ends the current run of right foods but keeps bestStreak, and stores the new anger at once.
// Anger max starts at exactly ten, so a further step to eleven would not start it again.
void DialogManager::SetAngerText() {
    evenEat = 0;
    streak = 0;
    nums[2] += 1;
    Global::anger = nums[2];
    Global::SaveAnger();
    WriteAngerText();
    if (nums[2] == 10) {
        eng::App::Current().Store().SetInt("ending", 1);
        // Set before AngerMax starts, so that its lines are voiced as angry and SetNoFoodEatText
        // sees that control is no longer its own to return.
        isEnterAngerMax = true;
        angerMax = GM::Instance->otherManager->FindOrThrow("AngerMax").Get<AngerMax>();
        angerMax->StartSequence(angerMax->Init());
    }
}

void DialogManager::ResetMoreNumText() {
    nums[1] = 10;
    WriteMoreText();
}

bool DialogManager::ZeroAnger() const { return nums[2] == 0; }

bool DialogManager::isZeroMore() const { return nums[1] == 0; }

// Leaves the last three children of the panel visible: with seven children, 0 to 3 are hidden. The
// order of the children in the scene therefore matters.
void DialogManager::CloseTextUI() {
    for (int i = 0; i < panel_text->ChildCount() - 3; ++i) panel_text->GetChild(i)->SetShown(false);
}

void DialogManager::Update() {
    if (eng::Input::PressedThisFrame() && IsTyping()) Hurry();
}

bool DialogManager::IsTyping() const {
    for (auto& line : typing_)
        if (line->at < line->text.size()) return true;
    return false;
}

// Appends what is missing from each line and stops its sequence, which lets the waiting TextDeal
// go on. A line that is fully shown but still in its last wait is left to end by itself.
void DialogManager::Hurry() {
    for (auto& line : typing_) {
        if (line->at >= line->text.size()) continue;
        dialog_Text->text.append(line->text, line->at);
        line->at = line->text.size();
        line->typing.Stop();
    }
}

// Clears the bubble, waits waitTime1, types with waitTime2 per character adjusted to the player's
// text speed, then waits waitTime3. It can lock dragging but never unlocks it; that is left to the
// calling script.
eng::Sequence DialogManager::TextDeal(std::string allText, float waitTime1, float waitTime2, float waitTime3,
                                      bool setCanDragFalse) {
    if (setCanDragFalse) GM::Instance->isCanDrag = false;
    // Taken now: another line may be started while this one types.
    const bool garbled = garbleNextLine_;
    garbleNextLine_ = false;
    dialog_Text->text.clear();
    co_await eng::Wait(waitTime1);
    auto line = std::make_shared<TypedLine>();
    line->text = std::move(allText);
    // The line joins typing_ only after the first wait, so a tap during that pause hurries
    // nothing.
    typing_.push_back(line);
    line->typing = StartSequence(TypeLine(line, CharacterWait(waitTime2, ReadTextSpeed()), garbled));
    // Ends when the last character's wait is over, or at once when hurried.
    co_await eng::SequenceHandle(line->typing);
    // Removes just this line, as another TextDeal may have its own line in the list.
    std::erase(typing_, line);
    co_await eng::Wait(waitTime3);
}

eng::Sequence DialogManager::TypeLine(std::shared_ptr<TypedLine> line, float charWait, bool garbled) {
    const std::string& allText = line->text;
    // One UTF-8 character per step: the player sees whole characters appear.
    while (line->at < allText.size()) {
        const size_t i = line->at;
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(allText[i]);
        // The lead byte gives the length. If the text ends inside a character, append stops at the
        // end and line->at passes the size, which is why the checks use < and >= and not equality.
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        // Without a wait between characters the rest appears at once, in one blip.
        const size_t shown = charWait > 0 ? len : allText.size() - i;
        dialog_Text->text.append(allText, i, shown);
        // Each character is a voiced blip; a garbled line scrambles its pitches.
        uint32_t code = lead;
        if (len > 1) {
            // Joins the payload bits into the code point: for bytes E5 BC 80 the lead keeps 5, and
            // the two following bytes bring it to 0x17C and then 0x5F00.
            code = lead & (0x7Fu >> len);
            for (size_t k = 1; k < len && i + k < allText.size(); ++k)
                code = code << 6 | (static_cast<unsigned char>(allText[i + k]) & 0x3Fu);
        }
        // The byte position is passed too, so the same character at two places in a line gives
        // different arguments.
        if (garbled) eng::Audio::Blip("voice_static", code, uint32_t(i) + 1);
        else eng::Audio::Blip(VoiceNow(), code);
        // Moved on before the wait, so a Hurry during it appends only the characters not yet
        // shown.
        line->at = i + shown;
        if (charWait <= 0) break;
        // A four-byte character is two 16-bit code units: two steps.
        co_await eng::Wait(charWait);
        if (len == 4) co_await eng::Wait(charWait);
    }
}

// The boss is asked about before anger max, so the boss's voice wins when both flags are set.
std::string DialogManager::VoiceNow() const {
    if (bossManager && bossManager->isEnterBoss) return "voice_boss";
    if (isEnterAngerMax) return "voice_angry";
    return "voice_normal";
}

void DialogManager::UpdatePropBar() { panel_text->FindOrThrow("Button_Props").Get<Props>()->UpdateProps(); }

void DialogManager::WritePointText() { point_Text->text = eng::TextCatalogue::Say("counter.points", {std::to_string(nums[0])}); }

void DialogManager::WriteMoreText() { more_Text->text = eng::TextCatalogue::Say("counter.more", {std::to_string(nums[1])}); }

void DialogManager::WriteAngerText() { anger_Text->text = eng::TextCatalogue::Say("counter.anger", {std::to_string(nums[2])}); }

// The counter and bubble widgets are absent here because InitDM finds them under canvas.
void DialogManager::Register(eng::Fields<DialogManager>& f) {
    f.Add("canvas", &DialogManager::canvas)
        .Add("strs", &DialogManager::strs)
        .Add("nums", &DialogManager::nums)
        .Add("moreNums", &DialogManager::moreNums)
        .Add("isEnterAngerMax", &DialogManager::isEnterAngerMax)
        .Add("fuzzy", &DialogManager::fuzzy)
        .Add("bossManager", &DialogManager::bossManager)
        .Add("evenEat", &DialogManager::evenEat)
        .Add("nofoodCount", &DialogManager::nofoodCount);
}

}  // namespace game
