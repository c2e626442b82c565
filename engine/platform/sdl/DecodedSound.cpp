#include "engine/platform/sdl/DecodedSound.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace eng {
namespace {

// The file's bytes as vorbisfile reads them.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
};

size_t Read(void* into, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    const size_t n = std::min(size * count, r->bytes.size() - r->at);
    std::memcpy(into, r->bytes.data() + r->at, n);
    r->at += n;
    return size ? n / size : 0;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->at) : ogg_int64_t(r->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(r->bytes.size())) return -1;
    r->at = size_t(to);
    return 0;
}

long Tell(void* source) { return long(static_cast<Reader*>(source)->at); }

constexpr int kBigEndian = std::endian::native == std::endian::big;

}  // namespace

DecodedSound DecodedSound::FromOgg(const std::string& bytes, double maxSeconds) {
    DecodedSound d;
    Reader reader{bytes};
    OggVorbis_File vf;
    const ov_callbacks io{Read, Seek, nullptr, Tell};
    if (const int code = ov_open_callbacks(&reader, &vf, nullptr, 0, io); code != 0) {
        d.error = "not an Ogg Vorbis stream (" + std::to_string(code) + ")";
        return d;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    d.rate = int(info->rate);
    d.channels = info->channels;
    if (d.rate <= 0 || d.channels <= 0) {
        ov_clear(&vf);
        d.error = "no sample rate or no channels";
        return d;
    }
    const int64_t maxFrames = std::min(int64_t(maxSeconds * d.rate), kMostSamples / d.channels);
    // What the file says it holds, up to the cap, so a short sound is read
    // into one allocation; the file may lie, so the cap is kept below too.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) d.samples.reserve(size_t(std::min<int64_t>(total, maxFrames)) * size_t(d.channels));
    const size_t cap = size_t(maxFrames) * size_t(d.channels);
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&vf, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            // Half a damaged sound is no better than none.
            d.error = "damaged Vorbis data (" + std::to_string(got) + ")";
            d.samples.clear();
            break;
        }
        if (got == 0) break;
        // A chained stream in another format would be played at the wrong speed.
        const vorbis_info* now = ov_info(&vf, section);
        if (now->rate != d.rate || now->channels != d.channels) break;
        const size_t samples = size_t(got) / 2;
        const size_t room = cap - d.samples.size();
        const auto* from = reinterpret_cast<const int16_t*>(buffer);
        d.samples.insert(d.samples.end(), from, from + std::min(samples, room));
        if (samples >= room) {
            // Ended exactly at the cap, or went on past it.
            d.cut = samples > room || ov_read(&vf, buffer, sizeof buffer, kBigEndian, 2, 1, &section) > 0;
            break;
        }
    }
    ov_clear(&vf);
    return d;
}

}  // namespace eng
