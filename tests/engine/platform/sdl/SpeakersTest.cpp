// The window's speakers decode a sound when it is first played, not at
// start; one the mixer cannot decode is named once in the log and stays
// silent while the rest play; a long one is held for a minute at most.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlSpeakers.h"

namespace {

namespace fs = std::filesystem;

// Drives eng::SdlSpeakers through real shipped sounds and files the tests write themselves, then
// judges it by three readings: Decoded(), HeldBytes() and the lines in eng::Log. The fixture gives
// each test its own folder and an emptied log, since the log is shared and the tests count its
// lines exactly. Small helpers copy, damage and write files, while SilentOgg builds long
// recordings too large to ship. A test writes its files first, fills or loads a catalogue, and
// then plays sounds by name.
const std::string kSounds = std::string(TT_TEST_DIR) + "/../assets/sounds/";

// A file that cannot be opened gives an empty string, so a caller has to check the size before
// cutting or changing the bytes.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line reads the file.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
size_t LinesHolding(const std::string& part) {
    return size_t(std::count_if(eng::Log::Lines().begin(), eng::Log::Lines().end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Mono silence at 22050 Hz lasting `seconds`, in the few bytes a long quiet
// recording takes: two seconds are encoded, then their steady silent packet
// is repeated to the length wanted.
std::string SilentOgg(double seconds) {
    // `seconds` has to exceed the two seconds encoded below: the end-of-stream mark is set only in
    // the loop that repeats the steady packet.
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, 1, 22050, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::string out;
    // Without `flush`, a page comes out only once libogg holds enough data for one; with it,
    // whatever is left is forced out. `out` collects each header and body in stream order.
    auto pages = [&](bool flush) {
        ogg_page og;
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<char*>(og.header), size_t(og.header_len));
            out.append(reinterpret_cast<char*>(og.body), size_t(og.body_len));
        }
    };
    ogg_packet head[3];
    vorbis_analysis_headerout(&vd, &vc, &head[0], &head[1], &head[2]);
    for (ogg_packet& p : head) ogg_stream_packetin(&os, &p);
    // Vorbis wants its audio to begin on a fresh page, so the three header packets are flushed out
    // before any sound goes in.
    pages(true);

    const int encoded = 2 * 22050;
    float** buffer = vorbis_analysis_buffer(&vd, encoded);
    std::memset(buffer[0], 0, sizeof(float) * encoded);
    // The encoder is not told that the input has ended, so its last packet is an ordinary one that
    // can be repeated, not a trimmed closing one.
    vorbis_analysis_wrote(&vd, encoded);
    struct Packet {
        std::string bytes;
        int64_t granule;
    };
    std::vector<Packet> packets;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet op;
        // The bytes are copied because op.packet points into the encoder's own memory, which the
        // next block reuses.
        while (vorbis_bitrate_flushpacket(&vd, &op))
            packets.push_back({std::string(reinterpret_cast<char*>(op.packet), size_t(op.bytes)), op.granulepos});
    }
    EXPECT_GT(packets.size(), 8u);
    const Packet steady = packets.back();
    // A granule position counts the samples finished so far, so the difference between two
    // neighbours is what one packet adds. The check below compares the last two differences, as
    // repeating a packet only keeps time if the step is constant.
    const int64_t step = steady.granule - packets[packets.size() - 2].granule;
    EXPECT_EQ(step, packets[packets.size() - 2].granule - packets[packets.size() - 3].granule) << "not a steady packet";
    const int64_t frames = int64_t(seconds * 22050);
    // Numbering goes on from 3 because the headers were packets 0, 1 and 2.
    int64_t granule = 0, number = 3;
    auto put = [&](const std::string& bytes, int64_t at, bool last) {
        ogg_packet op{};
        op.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
        op.bytes = long(bytes.size());
        op.granulepos = at;
        op.packetno = number++;
        op.e_o_s = last;
        ogg_stream_packetin(&os, &op);
        pages(false);
    };
    // The last packet is left out here, since the loop below puts it in as its first repeat.
    for (size_t i = 0; i + 1 < packets.size(); ++i) put(packets[i].bytes, granule = packets[i].granule, false);
    while (granule < frames) {
        // The length is rounded up to whole packets: 30 seconds is 661,500 frames, and the first
        // packet to reach that carries the end mark, so the sound may run over by less than one
        // step.
        granule += step;
        put(steady.bytes, granule, granule >= frames);
    }
    pages(true);
    // Cleared in the reverse order of setting up, because the block refers to the encoder state
    // and that state to `vi`.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A scratch folder for sound files, and the dummy audio driver: no sound card needed.
class Speakers : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and test name keep tests running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("tt-speakers-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
        eng::Log::Clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Speakers, DecodeEachSoundAtItsFirstPlayAndNameOneThatCannotBe) {
    const std::string broken = (dir / "broken.ogg").string();
    Write(broken, "OggS but nothing after it");
    eng::SoundCatalogue cat;
    cat.files = {{"button", kSounds + "button.ogg"},
                 {"pickup", kSounds + "pickup.ogg"},
                 {"music_light", kSounds + "music_light.ogg"},
                 {"broken", broken}};
    {
        // The inner scope destroys the speakers before the log is counted, so a line written while
        // closing would fail the test too.
        eng::SdlSpeakers speakers(cat, false);
        ASSERT_TRUE(speakers.Open()) << "the dummy audio driver should open";
        EXPECT_EQ(speakers.Decoded(), 0u) << "nothing is decoded before it is played";
        speakers.Play("button");
        EXPECT_EQ(speakers.Decoded(), 1u);
        EXPECT_GT(speakers.HeldBytes("button"), 1000u);
        speakers.Play("button");
        speakers.PlayMusic("music_light");
        EXPECT_EQ(speakers.Decoded(), 2u) << "a sound played again is not decoded again";
        speakers.Play("broken");
        speakers.Play("broken");
        EXPECT_EQ(speakers.HeldBytes("broken"), 0u);
        speakers.Play("not in the catalogue");
        speakers.Play("pickup");
        // The expected 4 is one for each catalogue entry played: button, music_light, broken and
        // pickup. The repeats and the unknown name must add nothing.
        EXPECT_EQ(speakers.Decoded(), 4u) << "a sound after a broken one still plays";
    }
    ASSERT_EQ(eng::Log::Lines().size(), 1u) << "the broken file is named once";
    EXPECT_NE(eng::Log::Lines()[0].find(broken), std::string::npos) << eng::Log::Lines()[0];
    EXPECT_NE(eng::Log::Lines()[0].find("\"broken\""), std::string::npos) << eng::Log::Lines()[0];
}

// A damaged voice clip among the catalogue's sounds: the catalogue keeps it
// aside, the speakers start and name it once, and it stays silent.
TEST_F(Speakers, ADamagedOrMissingSoundIsNamedOnceAtStartAndStaysSilent) {
    const std::string good = Bytes(kSounds + "voice_normal_3.ogg");
    ASSERT_GT(good.size(), 200u);
    Write(dir / "sounds" / "good.ogg", good);
    Write(dir / "sounds" / "cut.ogg", good.substr(0, good.size() / 2));
    std::string flipped = good;
    // One bit changes and the length stays the same, so only the content can give it away; Ogg
    // pages carry a checksum that covers it.
    flipped[flipped.size() * 2 / 3] ^= 0x20;
    Write(dir / "sounds" / "flipped.ogg", flipped);
    // gone.ogg is never written, which makes it the missing file among the three damaged entries.
    Write(dir / "sounds.json",
          R"({"voice_normal_0": "sounds/good.ogg", "voice_normal_1": "sounds/cut.ogg",
              "voice_normal_2": "sounds/flipped.ogg", "voice_normal_3": "sounds/gone.ogg"})");
    const eng::SoundCatalogue cat = eng::SoundCatalogue::Load(dir.string());
    EXPECT_EQ(cat.damaged.size(), 3u);
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muted" : "heard");
        // Each pass counts its own lines; without this the muted pass would find those of the
        // heard one as well, 2 where 1 is expected.
        eng::Log::Clear();
        eng::SdlSpeakers speakers(cat, mute);
        // Three rounds over all four clips show that playing a bad one again adds no line. Open()
        // is not called here, unlike in the other tests.
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i) speakers.Play("voice_normal_" + std::to_string(i));
        for (const char* file : {"cut.ogg", "flipped.ogg", "gone.ogg"})
            EXPECT_EQ(LinesHolding((dir / "sounds" / file).string() + ": sound \"voice_normal_"), 1u) << file;
        EXPECT_EQ(LinesHolding("stays silent"), 3u);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(speakers.HeldBytes("voice_normal_" + std::to_string(i)), 0u) << i;
        if (!mute) {
            EXPECT_GT(speakers.HeldBytes("voice_normal_0"), 1000u) << "the good clip still plays";
        }
    }
}

// Three hours of silence in a few megabytes would decode to half a gigabyte:
// decoding stops at the minute, and says so once.
TEST_F(Speakers, ALongSoundIsHeldForAMinuteAtMost) {
    const std::string file = (dir / "sounds" / "long.ogg").string();
    const std::string ogg = SilentOgg(3 * 3600);
    Write(file, ogg);
    EXPECT_LT(ogg.size(), size_t(12) << 20);
    EXPECT_EQ(eng::SoundCatalogue::CheckOgg(file), "") << "a long file is no damaged one";
    const std::string minute = (dir / "sounds" / "minute.ogg").string();
    // Despite its name, this file lasts 30 seconds, half the limit.
    Write(minute, SilentOgg(30));
    eng::SoundCatalogue cat;
    cat.files = {{"long", file}, {"half", minute}};
    eng::SdlSpeakers speakers(cat, false);
    ASSERT_TRUE(speakers.Open());
    speakers.Play("long");
    speakers.Play("long");
    speakers.Play("half");
    // The mixer runs at 22050 Hz mono, 16-bit: a minute is 60 * 22050 * 2 bytes.
    const size_t cap = size_t(eng::SdlSpeakers::kMaxSoundSeconds) * 22050 * 2;
    // At 60 seconds the cap is 2,646,000 bytes, against about 476 million for the whole three
    // hours.
    EXPECT_EQ(speakers.HeldBytes("long"), cap);
    const size_t half = speakers.HeldBytes("half");
    // Half the cap is 1,323,000 bytes. The 4096 bytes either way are 2048 samples, about 0.09 s,
    // which leaves room for the rounding to whole packets.
    EXPECT_GT(half, cap / 2 - 4096);
    EXPECT_LE(half, cap / 2 + 4096) << "a sound within the minute is held whole";
    // A single line means that neither the second play of "long" nor the shorter sound logged
    // anything.
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    EXPECT_NE(eng::Log::Lines()[0].find(file + ": sound \"long\" is longer than 60 s"), std::string::npos)
        << eng::Log::Lines()[0];
}

}  // namespace
