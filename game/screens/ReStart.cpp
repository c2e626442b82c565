#include "game/screens/ReStart.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/Fields.h"
#include "engine/app/App.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/base/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/EndingsFound.h"
#include "game/state/Global.h"
#include "game/state/StoredValues.h"

namespace game {

using eng::App;
using eng::Input;
using eng::Key;

void ReStart::Start() {
    endingNum = ReadStored("ending");
    p4 = &object().FindOrThrow("Panel4");
    // On a touch screen the hint asks for a tap, which quits there too.
    if (App::Current().Config().touchScreen)
        for (const char* panel : {"Panel1", "Panel2"}) {
            eng::Text* hint = object().FindOrThrow(std::string(panel) + "/Text_Hint").Get<eng::Text>();
            hint->key = "restart.tap";
            hint->text = eng::TextCatalogue::Say(hint->key);
        }
    switch (endingNum) {
        case 1:
        case 3: object().FindOrThrow("Panel2").SetShown(true); break;
        case 2:
        case 4: object().FindOrThrow("Panel1").SetShown(true); break;
        case 5:
            p4->SetShown(true);
            StartSequence(ZeroAngerReStartSay());
            break;
        case 6: object().FindOrThrow("Panel3").SetShown(true); break;
        default: return;
    }
    FinishEnding();
}

// The ending was cut short when the game was closed; finish it here as its own
// closing steps would, or every later launch would come back to this screen.
// The player has met it now: it counts as found.
void ReStart::FinishEnding() {
    EndingsFound::Reach(App::Current().Settings(), endingNum);
    Global::anger = 0;
    App::Current().Store().DeleteAll();
    Global::propsCount = std::make_shared<std::array<int32_t, 6>>();
    BattleLevel::currentLevel() = 0;
}

void ReStart::Update() {
    const bool tapped = App::Current().Config().touchScreen && Input::PressedThisFrame();
    if (endingNum >= 1 && endingNum <= 4 && (Input::KeyPressed(Key::Escape) || tapped)) App::Current().Quit();
    if (endingNum == 6 && Input::AnyKeyPressed()) App::Current().Quit();
}

eng::Sequence ReStart::ZeroAngerReStartSay() {
    co_await eng::Wait(5.0f);
    p4->FindOrThrow("Image").SetShown(true);
    p4->FindOrThrow("Image_text").SetShown(true);
    text->text.clear();
    co_await eng::Wait(1.0f);
    for (size_t at = 0; at < s.size();) {
        // One character at a time, never half of one.
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(s[at]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        text->text += s.substr(at, len);
        at += len;
        co_await eng::Wait(0.1f);
    }
    p4->FindOrThrow("Image").Get<eng::Animator>()->SetEnabled(false);
    p4->FindOrThrow("Image_text").SetShown(false);
    // The big picture carries the farewell's words, so they stay to be read until the end.
    p4->FindOrThrow("Image_Big").SetShown(true);
    co_await eng::Wait(2.0f);
    App::Current().Quit();
}

void ReStart::Register(eng::Fields<ReStart>& f) { f.Add("text", &ReStart::text).Add("s", &ReStart::s); }

}  // namespace game
