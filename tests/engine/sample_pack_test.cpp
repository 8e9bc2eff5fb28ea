// Samples packed for keeping come back exactly, whatever the signal (smooth, loud, noisy,
// the extremes that need the escape for long codes, lengths off the block size), and take
// far less room when the signal is music-like.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sample_pack.h"

using engine::PackedSamples;
using engine::PackSamples;
using engine::SampleUnpacker;
using engine::UnpackSamples;

namespace {

// One case of the round trip: a name for failure messages, a length in frames and a generator for
// each channel. The generators are plain function pointers, so they keep no state: a sample
// depends on its index and on the random source handed in, which the regular shapes ignore.
struct Signal {
    const char* what;
    size_t frames;
    int16_t (*left)(size_t i, std::mt19937& random);
    int16_t (*right)(size_t i, std::mt19937& random);
};

int16_t Sine(size_t i, std::mt19937&) {
    return static_cast<int16_t>(std::lround(12000.0 * std::sin(static_cast<double>(i) * 0.031)));
}
// The three tones peak at 7000 each, so their sum stays within 21000 and the cast to 16 bits
// cannot overflow.
int16_t Chord(size_t i, std::mt19937&) {
    const double t = static_cast<double>(i) / 44100.0;
    return static_cast<int16_t>(
        std::lround(7000.0 * (std::sin(t * 1382.3) + std::sin(t * 1741.6) + std::sin(t * 2073.4))));
}
// The source is shared by both channels, so noise on both sides gives two different sequences
// rather than one repeated.
int16_t Noise(size_t, std::mt19937& random) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
}
// Changes sides every two frames: frames 0 and 1 are 32767, frames 2 and 3 are -32768. The jump of
// 65535 does not fit in 16 bits, while the repeated frame between jumps has no difference at all.
int16_t Extremes(size_t i, std::mt19937&) {
    return (i / 2) % 2 == 0 ? int16_t{32767} : int16_t{-32768};
}
int16_t Silence(size_t, std::mt19937&) {
    return 0;
}
int16_t Step(size_t i, std::mt19937&) {
    return i < 700 ? int16_t{-30000} : int16_t{30000};
}

std::vector<int16_t> Interleave(const Signal& s) {
    // The fixed seed gives the same samples on every call, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<int16_t> out;
    for (size_t i = 0; i < s.frames; ++i) {
        // Left is drawn before right in statements of their own, which fixes the order in which
        // the two take random numbers.
        out.push_back(s.left(i, random));
        out.push_back(s.right(i, random));
    }
    return out;
}

TEST(SamplePack, EverySignalComesBackExactly) {
    const size_t block = PackedSamples::kBlockFrames;
    // The lengths sit around the block size: empty, shorter than a block, exactly four blocks, one
    // frame over three blocks and one frame short of two.
    const std::vector<Signal> signals = {
        {"nothing", 0, Silence, Silence},
        {"one frame", 1, Noise, Noise},
        {"two frames", 2, Extremes, Sine},
        {"silence", 3000, Silence, Silence},
        {"a sine on one side", 5000, Sine, Silence},
        {"a chord on both", 4 * block, Chord, Sine},
        {"noise", 3 * block + 1, Noise, Noise},
        {"the extremes, each sample against the last", block + 7, Extremes, Extremes},
        {"a step from bottom to top", 2 * block - 1, Step, Noise},
    };
    for (const Signal& s : signals) {
        const std::vector<int16_t> samples = Interleave(s);
        const PackedSamples packed = PackSamples(samples);
        EXPECT_EQ(packed.frames, s.frames) << s.what;
        EXPECT_EQ(UnpackSamples(packed), samples) << s.what;
    }
}

TEST(SamplePack, MusicLikeSignalsTakeFarLessRoomAndNoiseLittleMore) {
    const Signal chord{"chord", 20000, Chord, Chord}, noise{"noise", 20000, Noise, Noise};
    // Two channels of 20000 samples at 2 bytes are 80000 bytes, so the chord must pack below 60000
    // and the noise below 100000.
    const size_t raw = 20000 * 2 * sizeof(int16_t);
    EXPECT_LT(PackSamples(Interleave(chord)).Bytes(), raw * 3 / 4);
    // Noise cannot be packed; the codes must not grow it much either.
    EXPECT_LT(PackSamples(Interleave(noise)).Bytes(), raw * 5 / 4);
}

TEST(SamplePack, TheUnpackerGoesBlockByBlockAndStartsAgainAtTheTop) {
    const Signal s{"chord", 2 * PackedSamples::kBlockFrames + 10, Chord, Sine};
    const std::vector<int16_t> samples = Interleave(s);
    const PackedSamples packed = PackSamples(samples);
    SampleUnpacker reader(&packed);
    std::vector<int16_t> block(PackedSamples::kBlockFrames * 2);
    EXPECT_EQ(reader.NextBlock(block.data()), PackedSamples::kBlockFrames);
    EXPECT_EQ(reader.NextBlock(block.data()), PackedSamples::kBlockFrames);
    EXPECT_EQ(reader.NextBlock(block.data()), 10u);
    // Ten frames are 20 interleaved values, so only the start of the buffer is compared, against
    // the tail of the samples.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 20, samples.end() - 20));
    EXPECT_EQ(reader.NextBlock(block.data()), 0u) << "the end";
    reader.Restart();
    EXPECT_EQ(reader.NextBlock(block.data()), PackedSamples::kBlockFrames);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), samples.begin()));
    EXPECT_EQ(SampleUnpacker().NextBlock(block.data()), 0u) << "nothing to read";
    // A block passed over unread leaves the next one exactly where it was.
    reader.Restart();
    EXPECT_EQ(reader.SkipBlock(), PackedSamples::kBlockFrames);
    EXPECT_EQ(reader.NextBlock(block.data()), PackedSamples::kBlockFrames);
    // The skipped block held two values per frame, hence the offset of twice the block's frames.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), samples.begin() + 2 * PackedSamples::kBlockFrames));
    EXPECT_EQ(reader.SkipBlock(), 10u);
    EXPECT_EQ(reader.SkipBlock(), 0u) << "the end";
    EXPECT_EQ(SampleUnpacker().SkipBlock(), 0u) << "nothing to pass over";
}

// Damaged bytes (cut short, or with bits flipped) never make the unpacker read past them
// (the sanitizer build checks each load): it stops, and the blocks before the damage come
// back whole.
TEST(SamplePack, DamagedBytesStopTheUnpackerWithoutReadingPastThemAndKeepTheBlocksBefore) {
    const size_t block = PackedSamples::kBlockFrames;
    const std::vector<int16_t> samples = Interleave({"chord", 5 * block + 3, Chord, Noise});
    const PackedSamples whole = PackSamples(samples);
    std::mt19937 random(3);
    for (size_t cut :
         {size_t{0}, size_t{3}, whole.bytes.size() / 3, whole.bytes.size() - 9, whole.bytes.size() - 1}) {
        PackedSamples damaged = whole;
        damaged.bytes.resize(cut);
        // Gives up the spare capacity, so that a read past the cut leaves the allocation, where a
        // sanitizer can see it.
        damaged.bytes.shrink_to_fit();
        const std::vector<int16_t> back = UnpackSamples(damaged);
        // Even cut data must unpack to the full length; this also keeps the comparison below
        // within the result.
        ASSERT_EQ(back.size(), samples.size()) << "cut at " << cut;
        // Blocks take about the same room: those well before the cut are whole.
        const size_t sure = cut * 9 / 10 * whole.frames / whole.bytes.size() / block * block;
        // The estimate takes nine tenths of the cut, scales it to frames and rounds down to whole
        // blocks. A cut at a third gives 0.3 of about five blocks, so one block is compared; a cut
        // at 0 compares nothing.
        EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + static_cast<long>(sure * 2), back.begin()))
            << "cut at " << cut;
    }
    for (int round = 0; round < 200; ++round) {
        PackedSamples damaged = whole;
        const size_t at = std::uniform_int_distribution<size_t>(0, whole.bytes.size() - 1)(random);
        // Flips a single bit; the round picks which, so 200 rounds try each of the eight positions
        // 25 times.
        damaged.bytes[at] ^= static_cast<uint8_t>(1u << (round % 8));
        SampleUnpacker reader(&damaged);
        std::vector<int16_t> out(block * 2);
        size_t read = 0;
        for (size_t n; (n = reader.NextBlock(out.data())) > 0;) read += n;
        // A flipped bit may still decode to other values, so only the number of frames is held to
        // a limit, not their content.
        EXPECT_LE(read, damaged.frames);
    }
}

}  // namespace
