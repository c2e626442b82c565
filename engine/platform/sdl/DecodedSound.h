#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A short sound decoded from the bytes of an Ogg Vorbis file into 16-bit
// samples. Decoding stops after `maxSeconds` of sound, and after kMostSamples
// samples whatever the file's rate claims, so however long a file plays,
// holding it never takes more than that: silence compresses so well that a
// few megabytes of Ogg hold hours.
struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved by channel
    int rate = 0;
    int channels = 0;
    bool cut = false;   // the file went on past maxFrames
    std::string error;  // why it cannot be decoded; "" when it was

    // A minute of 48 kHz stereo.
    static constexpr int64_t kMostSamples = int64_t(60) * 48000 * 2;

    // Decode `bytes` (the whole file). A stream whose rate or channels
    // change part-way ends there; a hole the decoder skips is skipped;
    // damage past the first sample makes the whole sound an error.
    static DecodedSound FromOgg(const std::string& bytes, double maxSeconds);
};

}  // namespace eng
