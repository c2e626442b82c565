#include "game/screens/SoundSwitch.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace game {

void SoundSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<SoundSwitch>(this)] {
        if (self) self->Flip();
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

void SoundSwitch::Register(eng::Fields<SoundSwitch>& f) { f.Add("music", &SoundSwitch::music); }

}  // namespace game
