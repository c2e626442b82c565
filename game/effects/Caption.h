#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// A short line that shows where it is put, rises a little and fades, then
// switches its object off by itself: a refusal's reason, a reward's name.
// The object it sits on is the caption with everything drawn below it (a
// card, an icon, the words); the first text below it takes the words. Shown
// again while it plays, it starts over at the new place with the new words.
// Author it switched off and taking no pointer hits, so it never stands
// between the finger and what is under it.
class Caption : public eng::Component {
public:
    // Seconds from showing to gone; the last `fade` of them it fades out.
    float seconds = 1.4f;
    float fade = 0.6f;
    // Canvas pixels it rises over its life.
    float rise = 70;

    // Show `words` with the caption's centre at `where` (canvas pixels).
    void Show(const std::string& words, eng::Vec2 where);
    // True from Show until it has faded and switched itself off.
    bool IsShowing() const { return showing_; }
    // The words it shows now (or showed last).
    std::string Words() const;

    static void Register(eng::Fields<Caption>& f);

private:
    eng::Sequence Play(int run);
    // Place and tint it `t` (0 to 1) through its life.
    void Apply(float t);

    // Every drawn thing below it with its authored alpha, taken at the first Show.
    std::vector<std::pair<eng::Ref<eng::Drawable>, float>> alphas_;
    bool taken_ = false;
    eng::Vec2 where_{};
    double began_ = 0;
    // Which Show the playing sequence belongs to; an older one stops.
    int run_ = 0;
    bool showing_ = false;
};

}  // namespace game
