#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"
#include "game/state/TipSettings.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The first game's tips at the table (game/state/TipSettings.h says which
// are still to show): a pointing hand on the wanted food ("点一下食物"),
// then on the tomato ("喂给番茄"); rings on a combined request's two foods
// and the juicer; one line naming the prop that beats the first bag, dark
// table or garbled voice. Nothing of it takes pointer hits: the table plays
// exactly as without it. A tip is marked seen as it shows; the hand and the
// rings end on the tap they ask for, a line by itself.
class TableTips : public eng::Component {
public:
    float lineSeconds = 4.0f;
    float juicerSeconds = 10.0f;

    void Setup() override;

    // The tomato has asked for a food and the table takes foods.
    void RequestMade();
    // A food was picked up / put back on its dish.
    void FoodTaken();
    void FoodPutBack();
    // A food went to the tomato.
    void Fed();
    // The juicer's combine button was tapped.
    void Combined();

    // What shows now (tests and dumps).
    enum class Showing { None, Food, Tomato, Juicer, Line };
    Showing Now() const { return showing_; }

    static void Register(eng::Fields<TableTips>& f);

private:
    void ShowFeed(eng::Object& food);
    void PointAt(eng::Object& at, const std::string& text);
    void ShowLine(TipSettings::Tip tip, const std::string& text, float seconds);
    void Ring(int i, eng::Object* at);
    void HideAll();
    eng::Sequence EndAfter(float seconds, int shown);

    eng::Ref<eng::Object> hand_;
    eng::Ref<eng::Text> handText_;
    eng::Ref<eng::Object> line_;
    eng::Ref<eng::Text> lineText_;
    std::array<eng::Ref<eng::Object>, 3> rings_;
    eng::Ref<eng::Object> food_;
    Showing showing_ = Showing::None;
    // Each tip shown counts one, so a line's timer ends only its own tip.
    int shown_ = 0;
};

}  // namespace game
