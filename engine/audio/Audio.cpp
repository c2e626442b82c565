/*
 * Decides what should be heard and passes it to the front end's speakers. Audio's static calls
 * share one AudioRun, installed through SetRun; they consult the switches and volumes in the
 * settings store and the names in the catalogue, then forward names, gains or buzzes. The wanted
 * music is remembered apart from what is heard, so muting does not lose it. SoundCatalogue
 * prepares the name table by walking each listed Ogg file page by page, and RecordingSpeakers
 * notes each request before handing it on.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/AssetSource.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/SceneError.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {

// The checksum of Ogg pages: CRC-32, polynomial 0x04c11db7, not reflected, no final xor.
uint32_t OggCrc(const unsigned char* data, size_t n) {
    // Built once, on the first call: entry i is the remainder of byte i after eight shifts, so the
    // loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

// Not owned: whoever calls SetRun must clear it before the AudioRun goes away.
AudioRun* currentRun = nullptr;
AudioRun* Run() { return currentRun; }

// The settings store "off" flags, so 0 means on, and a run without settings has everything on.
bool SwitchOn(const AudioRun& run, const char* key) { return !run.settings || run.settings->GetInt(key) == 0; }

// Names the catalogue lacks are an authoring slip: logged once, played never.
bool Known(AudioRun& run, const std::string& name) {
    // With no catalogue, or an empty one, there is nothing to check against and each name passes.
    if (!run.catalogue || run.catalogue->Empty() || run.catalogue->Has(name)) return true;
    if (std::find(run.unknown.begin(), run.unknown.end(), name) == run.unknown.end()) {
        run.unknown.push_back(name);
        Log::Write("sound: \"" + name + "\" is not in the sound catalogue");
    }
    return false;
}

// Brings the speakers in line with the run: gains first, then the wanted track, or "" when music
// is switched off. run.music itself is left alone, so switching music on again brings the track
// back.
void Hear(AudioRun& run) {
    if (!run.speakers) return;
    run.speakers->SetVolumes(Audio::Heard());
    run.speakers->PlayMusic(SwitchOn(run, Audio::kMusicOffKey) ? run.music : std::string());
}

const char* VolumeKey(Bus bus) {
    return bus == Bus::Music ? Audio::kMusicVolumeKey : bus == Bus::Voice ? Audio::kVoiceVolumeKey : Audio::kEffectsVolumeKey;
}

}  // namespace

// Walks the pages from the first byte to the last. Each must start where the one before ended, and
// the last must carry the end-of-stream flag, so a file cut exactly between two pages is caught as
// well.
std::string SoundCatalogue::CheckOgg(const std::string& file) {
    const auto read = Assets::Read(file);
    if (!read) return "missing or unreadable";
    const std::string& bytes = *read;
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 4 || bytes.compare(0, 4, "OggS") != 0) return "not an Ogg file";
    size_t at = 0;
    int pages = 0;
    bool ended = false;
    while (at < n) {
        if (ended) return "data after the end of the stream";
        // 27 bytes is the fixed part of a page header; its last byte, at 26, counts the segments.
        if (n - at < 27 || bytes.compare(at, 4, "OggS") != 0) return "damaged (page " + std::to_string(pages + 1) + ")";
        const size_t segments = d[at + 26];
        if (n - at < 27 + segments) return "cut short";
        size_t body = 0;
        // The body's length is the sum of the segment table: segments of 255, 255 and 10 make a
        // body of 520 and a page of 27 + 3 + 520 = 550 bytes.
        for (size_t s = 0; s < segments; ++s) body += d[at + 27 + s];
        const size_t size = 27 + segments + body;
        if (n - at < size) return "cut short";
        std::string page = bytes.substr(at, size);
        // The stored checksum is little-endian, whatever the byte order of the machine.
        const uint32_t stored = uint32_t(d[at + 22]) | uint32_t(d[at + 23]) << 8 | uint32_t(d[at + 24]) << 16 |
                                uint32_t(d[at + 25]) << 24;
        // The checksum is defined over the page with its own field zeroed, so the copy is blanked
        // before it is computed.
        std::fill(page.begin() + 22, page.begin() + 26, '\0');
        if (OggCrc(reinterpret_cast<const unsigned char*>(page.data()), page.size()) != stored)
            return "damaged (page " + std::to_string(pages + 1) + " fails its checksum)";
        // The first page must open with the Vorbis identification header; Ogg can carry other
        // codecs, and those are refused here.
        if (pages == 0 && (body < 7 || bytes.compare(at + 27 + segments, 7, "\x01vorbis") != 0))
            return "not an Ogg Vorbis file";
        ended = (d[at + 5] & 4) != 0;
        ++pages;
        at += size;
    }
    if (!ended) return "cut short";
    return "";
}

SoundCatalogue SoundCatalogue::Load(const std::string& assetsDir) {
    SoundCatalogue cat;
    const std::string path = assetsDir + "/sounds.json";
    const FileRead read = Assets::Fetch(path);
    // Only a missing file gives the empty catalogue; one that exists but cannot be read throws
    // below.
    if (read.found == FileRead::Found::Missing) return cat;
    if (!read.Read()) throw JsonText::Fault(path, "", "cannot be read: " + read.why);
    const nlohmann::json j = JsonText::Parse(read.text, path);
    if (!j.is_object()) throw JsonText::Fault(path, "", "expected an object of sound names to files, found " + JsonText::Quote(j));
    for (auto& [name, v] : j.items()) {
        if (!v.is_string()) throw JsonText::Fault(path, JsonText::Cut(name), "expected a file name, found " + JsonText::Quote(v));
        const std::string& named = v.get_ref<const std::string&>();
        const std::string file = (std::filesystem::path(assetsDir) / named).string();
        if (std::string why = CheckOgg(file); !why.empty()) {
            // A name of any length from the file is quoted cut.
            const std::string shown = (std::filesystem::path(assetsDir) / JsonText::Cut(named)).string();
            // A damaged sound still counts as known to Has, so asking for it is not logged as an
            // unknown name.
            cat.damaged[name] = shown + ": sound \"" + JsonText::Cut(name) + "\": " + why;
        } else {
            cat.files[name] = file;
        }
    }
    return cat;
}

void RecordingSpeakers::Play(const std::string& name) {
    // Recorded whether or not a next speaker exists, stamped with the game clock.
    played.push_back({name, Clock::time});
    if (next_) next_->Play(name);
}

void RecordingSpeakers::PlayMusic(const std::string& name) {
    music = name;
    if (next_) next_->PlayMusic(name);
}

void RecordingSpeakers::SetVolumes(const Volumes& v) {
    volumes = v;
    if (next_) next_->SetVolumes(v);
}

void RecordingSpeakers::Vibrate(int ms) {
    vibrations.push_back(ms);
    if (next_) next_->Vibrate(ms);
}

void Audio::Play(const std::string& name) {
    AudioRun* run = Run();
    if (!run || !SwitchOn(*run, kSoundOffKey) || !Known(*run, name)) return;
    if (run->speakers) run->speakers->Play(name);
}

int Audio::BlipPitch(uint32_t character, uint32_t scramble) {
    // A small integer hash: neighbouring characters land on unrelated pitches.
    uint32_t h = character * 0x9e3779b1u;
    // Zero leaves the hash to the character alone, which keeps its pitch the same from call to
    // call.
    if (scramble) h ^= (scramble + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0xc2b2ae35u;
    h ^= h >> 13;
    // The unsigned remainder lies in 0 to kVoicePitches - 1, the suffixes Blip appends: voice
    // "voice_a" at pitch 3 asks for "voice_a_3".
    return int(h % uint32_t(kVoicePitches));
}

void Audio::Blip(const std::string& voice, uint32_t character, uint32_t scramble) {
    Play(voice + "_" + std::to_string(BlipPitch(character, scramble)));
}

void Audio::Music(const std::string& name) {
    AudioRun* run = Run();
    // Asking for the track already wanted does nothing, so it does not start over.
    if (!run || run->music == name) return;
    // An unknown name leaves the earlier music playing; "" skips the check because it means
    // silence.
    if (!name.empty() && !Known(*run, name)) return;
    run->music = name;
    Hear(*run);
}

bool Audio::SoundOn() {
    AudioRun* run = Run();
    return run && SwitchOn(*run, kSoundOffKey);
}

bool Audio::MusicOn() {
    AudioRun* run = Run();
    return run && SwitchOn(*run, kMusicOffKey);
}

void Audio::SetSoundOn(bool on) {
    AudioRun* run = Run();
    if (!run || !run->settings) return;
    run->settings->SetInt(kSoundOffKey, on ? 0 : 1);
    // Sound effects and voice are muted through their gains, so sounds already playing are
    // affected too if the speakers apply gains as they mix.
    if (run->speakers) run->speakers->SetVolumes(Heard());
}

void Audio::SetMusicOn(bool on) {
    AudioRun* run = Run();
    if (!run || !run->settings) return;
    run->settings->SetInt(kMusicOffKey, on ? 0 : 1);
    Hear(*run);
}

bool Audio::VibrateOn() {
    AudioRun* run = Run();
    return run && SwitchOn(*run, kVibrateOffKey);
}

void Audio::SetVibrateOn(bool on) {
    AudioRun* run = Run();
    if (run && run->settings) run->settings->SetInt(kVibrateOffKey, on ? 0 : 1);
}

int Audio::Volume(Bus bus) {
    AudioRun* run = Run();
    if (!run || !run->settings) return 100;
    // Clamped on reading as well, since the stored value may lie outside the range.
    return std::clamp(int(run->settings->GetInt(VolumeKey(bus), 100)), 0, 100);
}

void Audio::SetVolume(Bus bus, int percent) {
    AudioRun* run = Run();
    if (!run || !run->settings) return;
    run->settings->SetInt(VolumeKey(bus), std::clamp(percent, 0, 100));
    if (run->speakers) run->speakers->SetVolumes(Heard());
}

Volumes Audio::Heard() {
    // Squares the percentage: 100 gives 1, 50 gives 2500 / 10000 = 0.25, and 0 gives silence.
    auto gain = [](int percent) { return float(percent * percent) / 10000.0f; };
    const bool sound = SoundOn(), music = MusicOn();
    return {sound ? gain(Volume(Bus::Effects)) : 0, sound ? gain(Volume(Bus::Voice)) : 0, music ? gain(Volume(Bus::Music)) : 0};
}

void Audio::TapVibrate() {
    AudioRun* run = Run();
    if (run && run->speakers && VibrateOn()) run->speakers->Vibrate(kTapVibrateMs);
}

void Audio::SetRun(AudioRun* run) {
    // Must be set before Heard below, which reads the switches and volumes through Run().
    currentRun = run;
    // The speakers start at the volumes the settings keep.
    if (run && run->speakers) run->speakers->SetVolumes(Heard());
}

}  // namespace eng
