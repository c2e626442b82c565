#pragma once
#include <string>
#include <vector>

#include "engine/base/Input.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"

namespace eng {

// The service values the publisher would hand out, from host.json beside
// the store: {"email": "...", "moreGame": "1", "policy": "1"}.
struct HostServices {
    std::string email;  // the game's sample account, when the file has none
    std::string moreGame = "1";
    std::string policy = "1";
    // host.json holds three short strings; a file past this (the store's cap) is not one.
    static constexpr size_t kMaxBytes = 1024 * 1024;
    // Read `path` over `defaults`; a missing file gives the defaults, a bad
    // one (not a regular file, too big, not JSON, nested too deep) the
    // defaults and a log line naming it, a value that is not a string its
    // default and a log line naming it. Opening never waits.
    static HostServices Load(const std::string& path, HostServices defaults);
    static HostServices Load(const std::string& path) { return Load(path, HostServices{}); }
};

// Where a watched ad's reward goes: the game's object and its host-callable
// method (the game's names, so the app passes them).
struct HostReward {
    std::string object;
    std::string method;
};

// The pictures the stand-in draws with, so that it looks like the game it
// stands in for (sprite names of the game's catalogue); an empty name draws a
// plain rect.
struct HostLook {
    std::string adCard;      // the pretend ad's card, square
    std::string promptCard;  // the exit prompt's card, 800 x 420
    std::string yesButton;   // 308 x 110
    std::string noButton;
    std::string noticeCard;  // 900 x 200
    // The catalogue key of what the notices call this edition of the game
    // ("the desktop edition plays no ads").
    std::string edition = "host.edition_desktop";
};

// Stands in on the desktop for the publisher's activity: a pretend rewarded
// ad that calls back (`HostReward`) after a countdown, an exit prompt, notices for the
// other requests and service values from a file. It draws nothing itself;
// the front end draws Overlay() on top of the canvas.
class DesktopHost : public HostActivity {
public:
    static constexpr float kAdSeconds = 3.0f;
    static constexpr float kNoticeSeconds = 2.0f;

    explicit DesktopHost(HostServices services = {}, HostLook look = {}, HostReward reward = {})
        : services_(std::move(services)), look_(std::move(look)), reward_(std::move(reward)) {}

    void Call(const std::string& method) override;
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override;

    // Let `realSeconds` pass (the ad counts down in real time, whatever the game's time scale).
    void Update(float realSeconds);
    // Real seconds until the stand-in changes by itself (the ad's count
    // goes down a second or the ad ends, a notice goes); infinity: never.
    double NextChange() const;
    // Take this frame's input; returns what the game still gets (a prompt or an ad keeps the pointer and keys).
    InputFrame Filter(const InputFrame& in);
    // What to draw over the canvas, in canvas pixels.
    std::vector<DrawItem> Overlay() const;
    // The player said yes to leaving.
    bool QuitRequested() const { return quit_; }
    // An ad or a prompt covers the game.
    bool Modal() const { return adLeft_ > 0 || exitPrompt_; }

    // The stand-in is laid out on a canvas of this size (the game's); its
    // shades cover it.
    static constexpr Vec2 kCanvas{1080, 1920};
    // The prompt's buttons, in canvas pixels (tests tap them).
    static constexpr Vec2 kYesCenter{360, 1060}, kNoCenter{720, 1060}, kButtonSize{308, 110};
    // Where a notice shows: a card of its own over a dimmed screen, so it
    // never lies on the game's own lines of text.
    static constexpr Vec2 kNoticeCenter{540, 960}, kNoticeSize{900, 200};

private:
    void Notice(const std::string& text);

    HostServices services_;
    HostLook look_;
    HostReward reward_;
    float adLeft_ = 0;
    bool exitPrompt_ = false;
    bool quit_ = false;
    std::string notice_;
    float noticeLeft_ = 0;
};

}  // namespace eng
