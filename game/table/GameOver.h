#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"

namespace game {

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
