#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"

namespace game {

// What makes each end screen its own: a title and a picture of the tomato as
// the ending leaves it (a body with a face and eyes laid over it).
struct EndLook {
    const char* title;  // a catalogue key
    const char* body;
    const char* face;
    const char* eyes;
    // A picture of the ending's own scene that the screen shows instead (""
    // for none): it goes from the scene, so it is drawn once, above the card.
    const char* takenFromScene;
};
// The look of ending `ending` (1 to 6).
const EndLook& EndLookOf(int ending);
// The ending's name in the current language, its title without the numeral
// ("怒火吞天" of "结局一 · 怒火吞天"): what the start screen's slot of it says.
std::string EndingName(int ending);

// The six endings of a play: how each one plays out on the play scene, then
// its end screen there. Lives on the kept object "GameOver" (the start
// screen makes it); refreshes its play scene references each time the play
// scene is loaded. The play scene's own: every ending begins at its table.
class GameOver : public eng::Component {
public:
    eng::Ref<eng::Object> canvas;
    eng::Ref<eng::Object> panel_anger;

    void Setup() override;
    void OnDestroy() override;

    void SceneLoaded(int sceneNumber);
    void InitUI();
    eng::Sequence InitEnd1();
    eng::Sequence InitEnd2();
    eng::Sequence InitEnd3();
    void InitEnd4();
    eng::Sequence InitEnd5();
    eng::Sequence InitEnd6();

private:
    int sceneLoadedId_ = 0;
};

}  // namespace game
