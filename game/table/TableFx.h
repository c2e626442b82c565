#pragma once
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"
#include "game/effects/Caption.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// Why the juicer said no, which its caption says in words.
enum class Refusal { TooFewFoods, NoRecipe, JuicerFull };

// The play table's answers to the player, each a short effect over the scene
// built from a few pieces: a text that rises and fades (Rise), a burst of
// small pictures (Burst), a tint that eases back (Flash), the one caption
// that says a refusal's reason (Say, a Caption under this object), and the
// engine's jolts. Every piece is a sequence (on this component, or the
// caption's own) that ends by itself, takes no pointer hits and leaves the
// scene as it found it: its clones destroyed, the caption hidden, a tinted
// graphic at its own colour again. The game's rules never wait for one.
class TableFx : public eng::Component {
public:
    // A text that rises and fades (its clone's Text is set per use).
    eng::Template rise;
    // One picture of a burst.
    eng::Template spark;

    // A right food worth `points`, the `streak`-th right food in a row: "+N"
    // rises from the tomato to the points, which pop when it lands; sparkles
    // at the tomato; the foods counter pops; from 2 on the streak is shown
    // and chimes, a step higher each time.
    void RightFood(int points, int streak);
    // A wrong food: the anger badge flashes and a cross puffs at the tomato.
    void WrongFood();
    // An empty table: the anger badge flashes and pops at once (its number
    // changes when the tomato has wailed).
    void EmptyTable();
    // Anger max, as the red table comes: the anger badge flashes long and
    // pops; crosses burst from the tomato.
    void AngerMax();
    // A hit on the boss: its blood bar blinks dim and its frame shakes;
    // sparks fly from the boss, more and farther for a bigger hit.
    void BossHit(float value);
    // The boss healed: its blood bar flashes green; green pluses rise round
    // the boss.
    void BossHeal();
    // The juicer refused: its reason in the caption.
    void Refuse(Refusal why);

    // The caption's words for a refusal.
    static std::string CaptionOf(Refusal why);
    // What the streak shows ("" below 2) and the chime it plays.
    static std::string StreakText(int streak);
    static std::string StreakSound(int streak);

    // The pieces.
    eng::SequenceHandle Rise(std::string text, eng::Vec2 from, eng::Vec2 to, eng::Color color, int fontSize,
                             float seconds);
    eng::SequenceHandle Burst(std::string sprite, eng::Vec2 at, int count, float reach, float size, float seconds);
    eng::SequenceHandle Flash(eng::Ref<eng::Drawable> g, eng::Color tint, float seconds);
    // The caption shows `line` where it is authored, with a pop.
    void Say(std::string line);

    // Effects still under way, the caption's among them (tests: they all end).
    int Running() const { return RunningSequences() + (caption_ && caption_->IsShowing() ? 1 : 0); }

    static void Register(eng::Fields<TableFx>& f);

private:
    // Finds the tomato, the counters and the caption at the first effect: a
    // refusal can come in the scene's first frame, before any Start.
    void Wire();
    eng::Sequence RiseSeq(std::string text, eng::Vec2 from, eng::Vec2 to, eng::Color color, int fontSize,
                          float seconds);
    eng::Sequence BurstSeq(std::string sprite, eng::Vec2 at, int count, float reach, float size, float seconds);
    eng::Sequence FlashSeq(eng::Ref<eng::Drawable> g, eng::Color tint, float seconds);
    eng::Sequence PointsLand(std::string text, eng::Vec2 from);

    // A graphic under a flash keeps the colour it had before the first one,
    // so a flash over a flash still eases back to the graphic's own.
    struct Tinted {
        eng::Ref<eng::Drawable> g;
        eng::Color rest;
        int flash = 0;
    };
    std::vector<Tinted> tinted_;

    eng::Ref<eng::Object> tomato_;
    eng::Ref<eng::Object> points_;
    eng::Ref<eng::Object> more_;
    eng::Ref<eng::Object> anger_;
    eng::Ref<Caption> caption_;
    // Where the caption is authored: every line shows there.
    eng::Vec2 captionAt_{};
    eng::Ref<eng::Object> bossBar_;
};

}  // namespace game
