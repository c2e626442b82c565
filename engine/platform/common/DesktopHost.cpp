/*
 * Plays the part of the phone's host activity on the desktop. A request through Call starts the
 * ad, opens the exit prompt, puts up a notice or sends a service value back to the game. Update
 * then runs the ad and notice timers down in real time, Filter keeps input from the game while an
 * ad or prompt is up, and Overlay turns the same state into draw items. NextChange tells a resting
 * front end when that picture will next change by itself.
 */
#include "engine/platform/common/DesktopHost.h"
#include "engine/assets/TextCatalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/FileRead.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/common/OverlayItems.h"

namespace eng {
namespace {
using overlay::Card;
using overlay::Fill;
using overlay::Inside;
using overlay::Label;

const Color kShade{0, 0, 0, 0.6f}, kPanel{1, 0.97f, 0.92f, 1}, kInk{0.2f, 0.12f, 0.1f, 1}, kRed{0.85f, 0.22f, 0.16f, 1};
}  // namespace

HostServices HostServices::Load(const std::string& path, HostServices defaults) {
    HostServices s = std::move(defaults);
    const FileRead file = FileRead::Whole(path, kMaxBytes);
    if (file.found == FileRead::Found::Missing) return s;
    if (!file.Read()) {
        Log::Write(path + ": (file): cannot be read: " + file.why + "; using the default service values");
        return s;
    }
    nlohmann::json j;
    try {
        j = JsonText::Parse(file.text, path);
    } catch (const SceneError& e) {
        Log::Write(std::string(e.what()) + "; using the default service values");
        return s;
    }
    // Text such as [1] is valid JSON and gets past the parser, but holds no named values.
    if (!j.is_object()) {
        Log::Write(JsonText::Fault(path, "", "expected an object, found " + JsonText::Quote(j)).what() +
                   std::string("; using the default service values"));
        return s;
    }
    // Each value stands alone: a bad one keeps its default, the others are taken.
    auto take = [&](const char* key, std::string& out) {
        // A key that is absent keeps its default without a log line; only a value of the wrong
        // type is reported.
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) out = it->get<std::string>();
        else Log::Write(JsonText::Fault(path, key, "expected a string, found " + JsonText::Quote(*it)).what() +
                        ("; using \"" + JsonText::Cut(out) + "\""));
    };
    take("email", s.email);
    take("moreGame", s.moreGame);
    take("policy", s.policy);
    return s;
}

void DesktopHost::Call(const std::string& method) {
    if (method == "ShowPropAD") {
        // One ad at a time, as on a phone: a second tap during the ad is the same ad.
        if (adLeft_ <= 0) adLeft_ = kAdSeconds;
        // The ad covers the game, and whatever notice was up goes with it.
        noticeLeft_ = 0;
        notice_.clear();
    } else if (method == "GameExit") {
        // Only asks the question: quit_ is set later, in Filter, when the player answers yes.
        exitPrompt_ = true;
    } else if (method == "ShowShopAD") {
        // look_.edition is itself a catalogue key, so its text is looked up first and then filled
        // into the notice's.
        Notice(TextCatalogue::Say("host.ad_shop", {TextCatalogue::Say(look_.edition)}));
    } else if (method == "ShowPassAD") {
        Notice(TextCatalogue::Say("host.ad_level", {TextCatalogue::Say(look_.edition)}));
    } else if (method.starts_with("Show") && method.ends_with("EndAD")) {
        Notice(TextCatalogue::Say("host.ad_end", {TextCatalogue::Say(look_.edition)}));
    } else if (method == "MoreGame") {
        Notice(TextCatalogue::Say("host.more_games"));
    } else if (method == "Policy") {
        Notice(TextCatalogue::Say("host.policy"));
    } else {
        Log::Write("desktop host: no stand-in for " + method);
    }
}

// The answer goes to object `a`, method `b`, with the service value as its argument. The third
// string is not used.
void DesktopHost::Call(const std::string& method, const std::string& a, const std::string& b, const std::string&) {
    // The game names the object and the callback; the publisher decides the value.
    if (method == "SetEmail") HostMessages::Send(a, b, services_.email);
    else if (method == "SetMoreGame") HostMessages::Send(a, b, services_.moreGame);
    else if (method == "SetPolicy") HostMessages::Send(a, b, services_.policy);
    else Log::Write("desktop host: no stand-in for " + method);
}

void DesktopHost::Update(float realSeconds) {
    if (adLeft_ > 0) {
        adLeft_ -= realSeconds;
        if (adLeft_ <= 0) {
            // From here the outer test fails until another ad is requested, so one ad gives one
            // reward. Time past the end is not carried over.
            adLeft_ = 0;
            if (reward_.object.empty()) Log::Write("desktop host: the ad ended, but no one takes its reward");
            else HostMessages::Send(reward_.object, reward_.method, "");
        }
    }
    if (noticeLeft_ > 0) {
        noticeLeft_ -= realSeconds;
        if (noticeLeft_ <= 0) notice_.clear();
    }
}

// With 2.4 s of ad left the count shows 3 and turns to 2 after 2.4 - (3 - 1) = 0.4 s. At exactly 3
// s the answer is a full second. This must round as Overlay does, or a resting front end would
// wake at the wrong moment.
double DesktopHost::NextChange() const {
    double left = std::numeric_limits<double>::infinity();
    // The count shows whole seconds, rounded up.
    if (adLeft_ > 0) left = double(adLeft_) - (std::ceil(double(adLeft_)) - 1);
    if (noticeLeft_ > 0) left = std::min(left, double(noticeLeft_));
    return left;
}

InputFrame DesktopHost::Filter(const InputFrame& in) {
    // A notice alone is not modal: the game keeps its input beneath it.
    if (!Modal()) return in;
    // The prompt is answered even while an ad runs. A press outside both buttons leaves it up.
    if (exitPrompt_) {
        bool yes = false, no = false;
        if (in.pointerDown) {
            yes = Inside(in.pointer, kYesCenter, kButtonSize);
            no = Inside(in.pointer, kNoCenter, kButtonSize);
        }
        for (Key k : in.keysDown) {
            yes = yes || k == Key::Return || k == Key::Y;
            no = no || k == Key::Escape || k == Key::N;
        }
        // If one frame brings both answers, yes wins. Nothing here sets quit_ back.
        if (yes) quit_ = true;
        if (yes || no) exitPrompt_ = false;
    }
    // The game sees the pointer where it is but nothing pressed.
    InputFrame out;
    // Keys and presses held back here are dropped, not saved for when the game has its input
    // again.
    out.pointer = in.pointer;
    return out;
}

// Items are listed back to front: ad, prompt, notice. FrontendCore compares this list with the
// last one drawn to decide on a redraw, so it should differ only when the picture does.
std::vector<DrawItem> DesktopHost::Overlay() const {
    std::vector<DrawItem> out;
    if (adLeft_ > 0) {
        out.push_back(Fill(kCanvas * 0.5f, kCanvas, {0.08f, 0.05f, 0.03f, 0.9f}));
        out.push_back(Card({540, 900}, {860, 860}, look_.adCard, kPanel));
        out.push_back(Label(TextCatalogue::Say("host.ad_title"), {540, 600}, {760, 110}, 64, kRed));
        out.push_back(Label(TextCatalogue::Say("host.ad_body", {TextCatalogue::Say(look_.edition)}), {540, 860}, {700, 260}, 44, kInk));
        // Whole seconds keep the list equal between ticks, and rounding up means 0 is not shown
        // while the ad runs.
        const int secs = int(std::ceil(adLeft_));
        out.push_back(Label(TextCatalogue::Say("host.ad_countdown", {std::to_string(secs)}), {540, 1160}, {700, 90}, 52, kRed));
    }
    if (exitPrompt_) {
        out.push_back(Fill(kCanvas * 0.5f, kCanvas, kShade));
        out.push_back(Card({540, 960}, {800, 420}, look_.promptCard, kPanel));
        out.push_back(Label(TextCatalogue::Say("host.exit_ask"), {540, 860}, {700, 120}, 72, kInk));
        out.push_back(Card(kYesCenter, kButtonSize, look_.yesButton, kRed));
        out.push_back(Label(TextCatalogue::Say("host.yes"), kYesCenter, kButtonSize, 56, {1, 1, 1, 1}));
        out.push_back(Card(kNoCenter, kButtonSize, look_.noButton, {0.55f, 0.55f, 0.55f, 1}));
        out.push_back(Label(TextCatalogue::Say("host.no"), kNoCenter, kButtonSize, 56, {1, 1, 1, 1}));
    }
    if (!notice_.empty()) {
        out.push_back(Fill(kCanvas * 0.5f, kCanvas, {0, 0, 0, 0.45f}));
        out.push_back(Card(kNoticeCenter, kNoticeSize, look_.noticeCard, kPanel));
        // The text gets 820 x 160 of the 900 x 200 card, leaving margins of 40 at the sides and 20
        // above and below.
        out.push_back(Label(notice_, kNoticeCenter, kNoticeSize - Vec2{80, 40}, 44, kInk));
    }
    return out;
}

void DesktopHost::Notice(const std::string& text) {
    // A newer notice replaces the one showing and gets the full time; notices do not queue.
    notice_ = text;
    noticeLeft_ = kNoticeSeconds;
}

}  // namespace eng
