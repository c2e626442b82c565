#include "game/table/TableFx.h"

#include "engine/assets/TextCatalogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Jolt.h"
#include "engine/app/App.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/SceneError.h"

namespace game {

using eng::Object;
using eng::Vec2;

namespace {
// Where a piece is, 0 to 1 through its time; it runs on game time, so a
// frozen clock holds it.
float Through(double began, float seconds) {
    return std::clamp(float((eng::Clock::timeExact - began) / seconds), 0.0f, 1.0f);
}
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
eng::Color Lerp(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Gone in the last part of a piece's time.
float FadeOut(float t, float from) { return t <= from ? 1.0f : 1 - (t - from) / (1 - from); }

constexpr eng::Color kPointsGold{1.0f, 0.78f, 0.16f, 1};
constexpr eng::Color kStreakOrange{1.0f, 0.45f, 0.12f, 1};
constexpr eng::Color kAngerRed{1.0f, 0.25f, 0.2f, 1};
// A tint only darkens: a hit blinks the bar dim, as a blow knocks it.
constexpr eng::Color kHitDim{0.45f, 0.45f, 0.45f, 1};
constexpr eng::Color kHealGreen{0.35f, 1.0f, 0.45f, 1};
}  // namespace

void TableFx::Wire() {
    if (caption_) return;
    Object& canvas = *eng::App::Current().FindByName("Canvas");
    tomato_ = &canvas.FindOrThrow("Panel_GO/Tomato");
    points_ = &canvas.FindOrThrow("Panel_Text/Image_Point");
    more_ = &canvas.FindOrThrow("Panel_Text/Image_More");
    anger_ = &canvas.FindOrThrow("Panel_Text/Image_Anger");
    Object& caption = object().FindOrThrow("Caption");
    caption_ = caption.Get<Caption>();
    if (!caption_) throw eng::SceneError(caption.Path() + ": needs a Caption, which the table's lines show in");
    captionAt_ = caption.rect.WorldPosition();
    bossBar_ = &canvas.FindOrThrow("Panel_Boss/Image_Blood");
}

void TableFx::RightFood(int points, int streak) {
    Wire();
    const Vec2 at = tomato_->rect.WorldPosition();
    StartSequence(PointsLand("+" + std::to_string(points), at));
    Burst("fx_sparkle", at, 8, 260, 90, 0.5f);
    eng::PlayJolt(*more_, eng::Jolt::Kind::Pop);
    if (const std::string shown = StreakText(streak); !shown.empty()) {
        Rise(shown, at + Vec2{170, -250}, at + Vec2{170, -330}, kStreakOrange, 56, 0.8f);
        eng::Audio::Play(StreakSound(streak));
    }
}

void TableFx::WrongFood() {
    Wire();
    Flash(anger_->Get<eng::Image>(), kAngerRed, 0.45f);
    eng::PlayJolt(*anger_, eng::Jolt::Kind::Pop);
    Burst("fx_cross", tomato_->rect.WorldPosition(), 1, 0, 320, 0.5f);
}

void TableFx::EmptyTable() {
    Wire();
    Flash(anger_->Get<eng::Image>(), kAngerRed, 0.45f);
    eng::PlayJolt(*anger_, eng::Jolt::Kind::Pop);
}

void TableFx::AngerMax() {
    Wire();
    Flash(anger_->Get<eng::Image>(), kAngerRed, 0.9f);
    eng::PlayJolt(*anger_, eng::Jolt::Kind::Pop);
    Burst("fx_cross", tomato_->rect.WorldPosition(), 6, 330, 120, 0.7f);
}

void TableFx::BossHit(float value) {
    Wire();
    // The bar itself blinks; its frame shakes it along (a pop would
    // scale the sliced frame).
    Flash(bossBar_->GetChild(0)->Get<eng::Image>(), kHitDim, 0.35f);
    eng::PlayJolt(*bossBar_, eng::Jolt::Kind::Shake);
    const bool big = value >= 0.3f;
    Burst("fx_sparkle", tomato_->rect.WorldPosition(), big ? 10 : 6, big ? 320 : 220, big ? 100 : 80, 0.5f);
}

void TableFx::BossHeal() {
    Wire();
    Flash(bossBar_->GetChild(0)->Get<eng::Image>(), kHealGreen, 0.5f);
    Burst("fx_heal", tomato_->rect.WorldPosition() + Vec2{0, -60}, 5, 240, 70, 0.7f);
}

void TableFx::Refuse(Refusal why) { Say(CaptionOf(why)); }

std::string TableFx::CaptionOf(Refusal why) {
    switch (why) {
        case Refusal::TooFewFoods: return eng::TextCatalogue::Say("juicer.too_few");
        case Refusal::NoRecipe: return eng::TextCatalogue::Say("juicer.no_recipe");
        case Refusal::JuicerFull: return eng::TextCatalogue::Say("juicer.full");
    }
    return "";
}

std::string TableFx::StreakText(int streak) { return streak < 2 ? "" : eng::TextCatalogue::Say("streak", {std::to_string(streak)}); }

// A streak pays out and starts again at 10, so nine steps up the ladder.
std::string TableFx::StreakSound(int streak) { return "streak_" + std::to_string(std::clamp(streak, 2, 10)); }

eng::SequenceHandle TableFx::Rise(std::string text, Vec2 from, Vec2 to, eng::Color color, int fontSize,
                                  float seconds) {
    return StartSequence(RiseSeq(std::move(text), from, to, color, fontSize, seconds));
}

eng::SequenceHandle TableFx::Burst(std::string sprite, Vec2 at, int count, float reach, float size, float seconds) {
    return StartSequence(BurstSeq(std::move(sprite), at, count, reach, size, seconds));
}

eng::SequenceHandle TableFx::Flash(eng::Ref<eng::Drawable> g, eng::Color tint, float seconds) {
    return StartSequence(FlashSeq(std::move(g), tint, seconds));
}

void TableFx::Say(std::string line) {
    Wire();
    caption_->Show(line, captionAt_);
    eng::PlayJolt(caption_->object(), eng::Jolt::Kind::Pop);
}

// The "+N" flies up to the points, and the points pop as it lands.
eng::Sequence TableFx::PointsLand(std::string text, Vec2 from) {
    co_await Rise(std::move(text), from, points_->rect.WorldPosition(), kPointsGold, 80, 0.55f);
    if (points_) eng::PlayJolt(*points_, eng::Jolt::Kind::Pop);
}

eng::Sequence TableFx::RiseSeq(std::string text, Vec2 from, Vec2 to, eng::Color color, int fontSize, float seconds) {
    eng::Ref<Object> o = eng::Clone(rise, &object());
    // The text and its shadow below it: the face takes the colour, the
    // shadow keeps its own, and both fade together.
    std::vector<std::pair<eng::Ref<eng::Text>, eng::Color>> layers;
    for (eng::Text* t : o->AllBelow<eng::Text>(true)) {
        t->text = text;
        t->fontSize = fontSize;
        if (t->object().Parent() == o.get()) t->color = color;
        layers.emplace_back(t, t->color);
    }
    const double began = eng::Clock::timeExact;
    for (float k = 0; o; co_await eng::Wait(0)) {
        k = Through(began, seconds);
        o->rect.SetWorldPosition(Lerp(from, to, EaseOut(k)));
        // Swells a little as it leaves, and fades over its last stretch.
        const float s = 1 + 0.25f * std::sin(std::min(k * 2, 1.0f) * std::numbers::pi_v<float>);
        o->rect.scale = {s, s};
        for (auto& [t, rest] : layers)
            if (t) t->color.a = rest.a * FadeOut(k, 0.7f);
        if (k >= 1) break;
    }
    if (o) Object::Destroy(o.get());
}

eng::Sequence TableFx::BurstSeq(std::string sprite, Vec2 at, int count, float reach, float size, float seconds) {
    std::vector<eng::Ref<Object>> parts;
    for (int i = 0; i < count; ++i) {
        Object* p = eng::Clone(spark, &object());
        p->rect.size = {size, size};
        p->Get<eng::Image>()->sprite = sprite;
        parts.emplace_back(p);
    }
    const double began = eng::Clock::timeExact;
    for (float k = 0;; co_await eng::Wait(0)) {
        k = Through(began, seconds);
        for (int i = 0; i < count; ++i) {
            if (!parts[size_t(i)]) continue;
            Object& p = *parts[size_t(i)];
            // Evenly round, every other one a little shorter: no draw from the
            // game's random source, so an effect never changes a deal.
            const float angle = 2 * std::numbers::pi_v<float> * float(i) / float(std::max(count, 1)) - 0.4f;
            const float far = reach * (i % 2 ? 0.7f : 1.0f) * EaseOut(k);
            p.rect.SetWorldPosition(at + Vec2{far * std::cos(angle), far * std::sin(angle)});
            const float s = 0.5f + 0.7f * EaseOut(k);
            p.rect.scale = {s, s};
            // Pieces that fly out spin as they go; one that only puffs keeps its shape (a cross stays a cross).
            if (reach > 0) p.rect.rotation = 90 * k * (i % 2 ? -1.0f : 1.0f);
            p.Get<eng::Image>()->color.a = FadeOut(k, 0.45f);
        }
        if (k >= 1) break;
    }
    for (auto& p : parts)
        if (p) Object::Destroy(p.get());
}

eng::Sequence TableFx::FlashSeq(eng::Ref<eng::Drawable> g, eng::Color tint, float seconds) {
    if (!g) co_return;
    auto find = [this](const eng::Drawable* want) {
        return std::find_if(tinted_.begin(), tinted_.end(), [want](const Tinted& t) { return t.g.get() == want; });
    };
    auto it = find(g.get());
    if (it == tinted_.end()) it = tinted_.insert(tinted_.end(), {g, g->color, 0});
    const int mine = ++it->flash;
    const eng::Color rest = it->rest;
    const double began = eng::Clock::timeExact;
    for (float k = 0; g; co_await eng::Wait(0)) {
        // A later flash of the same graphic took over: it eases back itself.
        if (auto now = find(g.get()); now == tinted_.end() || now->flash != mine) co_return;
        k = Through(began, seconds);
        g->color = Lerp(tint, rest, EaseOut(k));
        if (k >= 1) break;
    }
    if (g) g->color = rest;
    tinted_.erase(std::remove_if(tinted_.begin(), tinted_.end(), [&](const Tinted& t) { return !t.g || t.g == g; }),
                  tinted_.end());
}

void TableFx::Register(eng::Fields<TableFx>& f) { f.Add("rise", &TableFx::rise).Add("spark", &TableFx::spark); }

}  // namespace game
