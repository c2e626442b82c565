/*
 * Shows every ending slot either as unknown or with its title and picture, by what the settings
 * record; set-up and a language change share the one pass, so it sets visibility both ways each
 * time.
 */
#include "game/screens/EndingShelf.h"

#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/state/EndingsFound.h"
#include "game/table/GameOver.h"

namespace game {

void EndingShelf::Setup() { ShowFound(); }

void EndingShelf::ShowFound() {
    const eng::KeyValueStore& settings = eng::App::Current().Settings();
    for (int ending = 1; ending <= EndingsFound::kEndings; ++ending) {
        eng::Object& slot = object().FindOrThrow("Slot" + std::to_string(ending));
        const bool found = EndingsFound::Found(settings, ending);
        slot.FindOrThrow("Unknown").SetShown(!found);
        eng::Object& title = slot.FindOrThrow("Title");
        eng::Object& picture = slot.FindOrThrow("Picture");
        title.SetShown(found);
        picture.SetShown(found);
        // A slot not yet found keeps whatever text and sprites it had, since they stay hidden.
        if (!found) continue;
        // The end screen's own picture, drawn small.
        const EndLook& look = EndLookOf(ending);
        title.Get<eng::Text>()->text = EndingName(ending);
        picture.Get<eng::Image>()->sprite = look.body;
        for (auto [layer, sprite] : {std::pair{"Face", look.face}, std::pair{"Eyes", look.eyes}}) {
            picture.FindOrThrow(layer).Get<eng::Image>()->sprite = sprite;
            // An empty sprite name hides its layer, so a picture without separate eyes shows none.
            picture.FindOrThrow(layer).SetShown(*sprite != 0);
        }
    }
}

}  // namespace game
