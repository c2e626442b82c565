#pragma once
#include <string>

#include "engine/audio/Audio.h"
#include "engine/host/Host.h"

namespace eng {

// The game's requests go to the page's host object, window.tomatoHost
// (`call(method)` and `call(method, a, b, c)`), which a publisher's page may
// replace; the page's own stand-in is the default. Its callbacks come back
// through the module's one exported send(object, method, value), queued for
// the start of the next frame like every host message. A host object that
// is missing or throws ends the request quietly.
class WebHost : public HostActivity {
public:
    void Call(const std::string& method) override;
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override;
};

// Sound through the page's Web Audio: every catalogue sound is decoded once
// it is in the module's files; a sound asked for before the player first touches the
// page (browsers keep audio shut until then) is dropped, one asked for while
// that touch opens the audio plays once it is open, and so does the wanted music.
// The sound files are streamed in after the start: until Streamed() the
// catalogue's missing files stay silent.
// The page mixes as the window does: each sound levelled to its bus, the
// three volumes, the music dipped under the voice, a limiter before the output.
class WebSpeakers : public Speakers {
public:
    explicit WebSpeakers(const SoundCatalogue& catalogue);
    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    // The streamed files have arrived: the catalogue read again from
    // `assetsDir`, its sounds decoded, the wanted music started.
    void Streamed(const std::string& assetsDir);
    void SetVolumes(const Volumes& v) override;
    void Vibrate(int ms) override;

private:
    SoundCatalogue catalogue_;
    std::string playing_;
};

}  // namespace eng
