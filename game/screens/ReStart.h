#pragma once
#include <string>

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

// The closing screen of an ending the player ran away from: one panel per
// ending number, and the only way on is to quit: Escape, or a tap on a
// touch screen (its hint then says so).
class ReStart : public eng::Component {
public:
    eng::Ref<eng::Text> text;
    std::string s;
    eng::Ref<eng::Object> p4;
    int endingNum = 0;

    void Start() override;
    void Update() override;
    // Its keys: input only.
    double UpdateDue() const override { return eng::Due::kOnInput; }

    // Ending 5's farewell, typed, then the app quits.
    eng::Sequence ZeroAngerReStartSay();

    static void Register(eng::Fields<ReStart>& f);

private:
    void FinishEnding();
};

}  // namespace game
