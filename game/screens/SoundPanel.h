#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The start screen's sound settings, opened by its sound switches: a slider
// for each of the three volumes (effects, voice, music), the two mutes, the
// vibrate switch and a close button ("Card/Button_Close"). Everything it
// sets is kept in the player's settings.
class SoundPanel : public eng::Component {
public:
    // Called when the panel closes (the switches outside show what changed).
    eng::Event onClose;

    void Setup() override;
    void Open();
    void Close();
    bool IsOpen() const;

    static void Register(eng::Fields<SoundPanel>&) {}
};

// One volume's slider: `bus` is "effects", "voice" or "music"; a tap or a
// drag sets that volume (0 to 100), and the "Value" beside it shows it.
class VolumeSlider : public eng::Component {
public:
    std::string bus = "effects";

    void Setup() override;
    static void Register(eng::Fields<VolumeSlider>& f);

private:
    void ShowValue();
    eng::Ref<eng::Slider> slider_;
    eng::Ref<eng::Text> value_;
};

// The vibrate switch: a click turns a tap's short buzz on or off; its label shows which.
class VibrateSwitch : public eng::Component {
public:
    void Setup() override;
    void TextsChanged() override { ShowState(); }
    void Flip();

    static void Register(eng::Fields<VibrateSwitch>&) {}

private:
    void ShowState();
    eng::Ref<eng::Text> label_;
};

}  // namespace game
