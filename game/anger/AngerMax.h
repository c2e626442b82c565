#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// Anger max: the red table, the tomato's anger speech, the wiped store and
// the angry foods that the tomato eats whatever they are.
class AngerMax : public eng::Component {
public:
    std::vector<std::string> angerSprite;
    eng::Ref<eng::Object> Panel_Anger;
    std::string tableRed;
    std::string bgRed;

    // Three different angry foods must be drawable: fewer is an authoring error.
    void Setup() override;

    eng::Sequence Init();
    void RandomFood2();
    eng::Sequence ShowAddFoodAndRandomFood2();

    static void Register(eng::Fields<AngerMax>& f);
};

}  // namespace game
