/*
 * Works a button in one of two ways, fixed by whether opens is empty: a click flips the music or
 * the effects, or it opens the sound panel at that path; the state is held by eng::Audio, and the
 * label is written from it.
 */
#include "game/screens/SoundSwitch.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/app/App.h"
#include "engine/base/SceneError.h"
#include "engine/core/Object.h"
#include "game/screens/SoundPanel.h"

namespace game {

void SoundSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    eng::Ref<SoundPanel> panel;
    if (!opens.empty()) {
        eng::Object* o = eng::App::Current().FindPath(opens);
        panel = o ? o->Get<SoundPanel>() : nullptr;
        // A path that finds no object and one whose object has no SoundPanel both stop set-up
        // here.
        if (!panel) throw eng::SceneError("SoundSwitch.opens: no sound panel at \"" + opens + "\"");
        panel->onClose.AddHandler([self = eng::Ref<SoundSwitch>(this)] {
            if (self) self->ShowState();
        });
    }
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<SoundSwitch>(this), panel] {
        if (!self) return;
        // With a path set but its panel gone, a click does nothing; it does not fall back to
        // flipping.
        if (panel) panel->Open();
        else if (self->opens.empty()) self->Flip();
    });
    ShowState();
}

bool SoundSwitch::On() const { return music ? eng::Audio::MusicOn() : eng::Audio::SoundOn(); }

void SoundSwitch::Flip() {
    if (music) eng::Audio::SetMusicOn(!On());
    else eng::Audio::SetSoundOn(!On());
    ShowState();
}

void SoundSwitch::ShowState() {
    if (label_) label_->text = eng::TextCatalogue::Say(std::string(music ? "switch.music_" : "switch.sound_") + (On() ? "on" : "off"));
}

void SoundSwitch::Register(eng::Fields<SoundSwitch>& f) { f.Add("music", &SoundSwitch::music).Add("opens", &SoundSwitch::opens); }

}  // namespace game
