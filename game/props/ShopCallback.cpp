#include "engine/app/App.h"
#include "game/host/ADSS.h"
#include "game/screens/StartUI.h"

namespace game {

// A reward that arrives while another scene is loaded has no shop to go to.
void ADSS::AddProp_CallBack() {
    if (StartUI* startUI = eng::App::Current().FindFirst<StartUI>(true)) startUI->VideoBuy();
}

}  // namespace game
