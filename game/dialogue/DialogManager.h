#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

class AngerMax;
class TomatoAnim;
class BossManager;

// The tomato's speech bubble and the level's three counters; decides what
// follows when a counter reaches its limit, and plays the scripted reactions.
class DialogManager : public eng::Component {
public:
    eng::Ref<eng::Object> canvas;
    eng::Ref<eng::Object> panel_text;
    eng::Ref<eng::Object> text_bg;
    eng::Ref<eng::Text> dialog_Text;
    // The tomato's lines in the language shown; the scene names them by
    // their catalogue keys, which set-up keeps and reads.
    std::vector<std::string> strs;
    eng::Ref<eng::Text> point_Text;
    eng::Ref<eng::Text> more_Text;
    eng::Ref<eng::Text> anger_Text;
    // [0] level points, [1] foods still wanted, [2] anger counter.
    std::vector<int> nums;
    std::vector<int> moreNums;
    eng::Ref<AngerMax> angerMax;
    bool isEnterAngerMax = false;
    eng::Ref<TomatoAnim> tAnim;
    std::string fuzzy = "XXX";
    eng::Ref<BossManager> bossManager;
    int evenEat = 0;
    int nofoodCount = 0;
    // For the level-passed panel: right foods fed this level, the run of them
    // since the last anger step, and the longest such run.
    int fedFoods = 0;
    int streak = 0;
    int bestStreak = 0;

    void Setup() override;
    void TextsChanged() override;
    void TextInit(int level);
    void InitDM();
    void SetPointText();
    void SetMoreText();
    void SetAngerText();
    void ResetMoreNumText();
    bool ZeroAnger() const;
    bool isZeroMore() const;
    void CloseTextUI();
    // A tap while a line types finishes it (the player's own pace): input only.
    void Update() override;
    double UpdateDue() const override { return eng::Due::kOnInput; }
    // Characters of a line are still to appear.
    bool IsTyping() const;
    // Every line being typed appears whole at once, without further blips;
    // each script goes on as if its typing had ended now.
    void Hurry();
    eng::Sequence TextDeal(std::string allText, float waitTime1, float waitTime2, float waitTime3,
                           bool setCanDragFalse);

    // The scripts.
    eng::Sequence SetWelcomeText(int level);
    eng::Sequence SetComeBackText(int level);
    eng::Sequence SetEatText();
    eng::Sequence SetNoEatText();
    eng::Sequence SetNoFoodEatText();
    eng::Sequence SetCandyText();
    eng::Sequence SetFullText();
    eng::Sequence SetAngeMaxText();
    eng::Sequence SetBoosSayText();
    eng::Sequence SetDaoText();
    eng::Sequence SetZeroAngerText();
    eng::Sequence SetNoFoodTenSayText();

    static void Register(eng::Fields<DialogManager>& f);

    // The voice the typewriter speaks in now: it follows the tomato's mood.
    std::string VoiceNow() const;

private:
    // The catalogue keys of strs, as the scene gives them.
    std::vector<std::string> keys_;
    // A line as it is typed: its text and how far it has appeared.
    struct TypedLine {
        std::string text;
        size_t at = 0;
        eng::SequenceHandle typing;
    };
    eng::Sequence TypeLine(std::shared_ptr<TypedLine> line, float charWait, bool garbled);
    // The lines being typed now (another line may start while one types).
    std::vector<std::shared_ptr<TypedLine>> typing_;

    void WritePointText();
    void WriteMoreText();
    void WriteAngerText();
    // The prop bar takes the stored prop counts (its component comes with the props).
    void UpdatePropBar();
    // The next typed line is the garbled request: its voice is radio static.
    bool garbleNextLine_ = false;
};

}  // namespace game
