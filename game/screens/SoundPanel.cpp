/*
 * Runs the sound settings: a panel that opens and closes, sliders for the volumes and a vibrate
 * button. The values live in eng::Audio, and the controls read them back from there after a change
 * instead of keeping copies. Closing the panel hides it first and then fires onClose, so handlers
 * find it already closed.
 */
#include "game/screens/SoundPanel.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace game {
namespace {
eng::Bus BusNamed(const std::string& name) {
    // Any name but "music" and "voice" falls to the effects, a misspelt one included.
    return name == "music" ? eng::Bus::Music : name == "voice" ? eng::Bus::Voice : eng::Bus::Effects;
}
}  // namespace

void SoundPanel::Setup() {
    object().FindOrThrow("Card/Button_Close").Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<SoundPanel>(this)] {
        if (self) self->Close();
    });
}

void SoundPanel::Open() { object().SetShown(true); }

void SoundPanel::Close() {
    object().SetShown(false);
    onClose.Fire();
}

bool SoundPanel::IsOpen() const { return object().IsShownItself(); }

void VolumeSlider::Setup() {
    slider_ = object().Get<eng::Slider>();
    if (eng::Object* v = object().Parent()->FindChild(object().name + "_Value")) value_ = v->Get<eng::Text>();
    // Set before the handler is added, so this first value is not written back as a change; volume
    // 35 stands at 0.35.
    slider_->SetValue(float(eng::Audio::Volume(BusNamed(bus))) / 100);
    slider_->onChange.AddHandler([self = eng::Ref<VolumeSlider>(this)] {
        if (!self) return;
        // Rounded, not cut: 0.678 becomes 68, where a plain cast would give 67.
        eng::Audio::SetVolume(BusNamed(self->bus), int(std::lround(self->slider_->value * 100)));
        self->ShowValue();
    });
    ShowValue();
}

void VolumeSlider::ShowValue() {
    if (value_) value_->text = std::to_string(eng::Audio::Volume(BusNamed(bus)));
}

void VolumeSlider::Register(eng::Fields<VolumeSlider>& f) { f.Add("bus", &VolumeSlider::bus); }

void VibrateSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<VibrateSwitch>(this)] {
        if (self) self->Flip();
    });
    ShowState();
}

void VibrateSwitch::Flip() {
    const bool on = !eng::Audio::VibrateOn();
    eng::Audio::SetVibrateOn(on);
    // Turned on, it shows what it does.
    if (on) eng::Audio::TapVibrate();
    ShowState();
}

void VibrateSwitch::ShowState() {
    if (label_) label_->text = eng::TextCatalogue::Say(eng::Audio::VibrateOn() ? "switch.vibrate_on" : "switch.vibrate_off");
}

}  // namespace game
