/*
 * Renders the eleven sound effects by index and checks the finished clips: their names and order,
 * length, loudness, quiet edges and repeatability. The parameterised tests look at one effect at a
 * time, while the last test compares the effects with each other. An effect's index is its
 * identity here, so adding or moving one means changing the expected names and the ranges that end
 * at 11.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "clip_measures.h"
#include "synth/sound_bank.h"

namespace {

using synth_test::Channel;
using synth_test::CrossingsPerSecond;
using synth_test::Peak;
using synth_test::PeakIn;

constexpr int kRate = engine::AudioClip::kSampleRate;

TEST(EffectBank, NamesFollowTheSoundControllerClipOrder) {
    const std::vector<std::string> expected = {"Click", "JewelCrash", "LockCrash", "IceCrash",
                                               "Win",   "Lose",       "StarIn",    "Fire",
                                               "Gun",   "Boom",       "GlassBreak"};
    EXPECT_EQ(synth::EffectNames(), expected);
}

TEST(EffectBank, OutOfRangeIndicesGiveAnEmptyUnnamedClip) {
    for (int index : {-1, 11, 1000}) {
        engine::AudioClip clip = synth::MakeEffect(index);
        EXPECT_TRUE(clip.samples.empty()) << index;
        EXPECT_EQ(clip.name, "") << index;
    }
}

// Holds the effect whose index is the test parameter, rendered afresh before each test.
class EachEffect : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { clip_ = synth::MakeEffect(GetParam()); }
    engine::AudioClip clip_;
};

TEST_P(EachEffect, IsANamedStereoOneShotOfSuitableLength) {
    EXPECT_EQ(clip_.name, synth::EffectNames()[GetParam()]);
    EXPECT_FALSE(clip_.loop);
    // Samples are interleaved left and right, so an odd count would mean half a frame.
    ASSERT_EQ(clip_.samples.size() % 2, 0u);
    EXPECT_GE(clip_.Seconds(), 0.05);
    EXPECT_LE(clip_.Seconds(), 1.5);
}

TEST_P(EachEffect, IsAudibleWithoutClipping) {
    const int peak = Peak(clip_);
    EXPECT_LT(peak, 32000) << "too close to full scale";
    EXPECT_GT(peak, 6000) << "too quiet to hear over the music";
}

TEST_P(EachEffect, StartsAndEndsInSilence) {
    const size_t frames = clip_.samples.size() / 2;
    // The subtractions below are unsigned: a clip shorter than a millisecond (44 frames at 44100
    // Hz) would wrap round to a huge start frame, and PeakIn would then measure nothing and pass.
    ASSERT_GT(frames, 100u);
    // The very first and last frames are silent and the edges rise and fall gently.
    EXPECT_LE(PeakIn(clip_, 0, 1), 16);
    EXPECT_LE(PeakIn(clip_, frames - 1, frames), 16);
    EXPECT_LT(PeakIn(clip_, 0, kRate / 4000), Peak(clip_) / 4) << "first quarter millisecond";
    EXPECT_LT(PeakIn(clip_, frames - kRate / 1000, frames), Peak(clip_) / 10) << "last millisecond";
}

TEST_P(EachEffect, RendersTheSameEveryTime) {
    // The comparison is exact, so noise seeded differently on each render, or state left over from
    // the last one, fails here.
    EXPECT_EQ(synth::MakeEffect(GetParam()).samples, clip_.samples);
}

// The range leaves out its end, giving 0 to 10. The effect names become test names, so they must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllEffects, EachEffect, ::testing::Range(0, 11),
                         [](const auto& caseInfo) { return synth::EffectNames()[caseInfo.param]; });

// Every pair of effects must be told apart by length, brightness or loudness, so no two
// moments of play sound alike.
TEST(EffectBank, EffectsAreDistinct) {
    struct Features {
        double seconds, crossings, rms;
    };
    std::vector<Features> features;
    for (int i = 0; i < 11; ++i) {
        engine::AudioClip clip = synth::MakeEffect(i);
        std::vector<int> left = Channel(clip, 0);
        features.push_back({clip.Seconds(), CrossingsPerSecond(left), synth_test::Rms(left)});
    }
    // The ratio works in either order: 1.00 s and 1.06 s are apart at 1.05, 1.00 s and 1.04 s are
    // not.
    auto apart = [](double a, double b, double ratio) { return std::max(a, b) > std::min(a, b) * ratio; };
    for (int i = 0; i < 11; ++i) {
        for (int j = i + 1; j < 11; ++j) {
            const Features& a = features[i];
            const Features& b = features[j];
            EXPECT_TRUE(apart(a.seconds, b.seconds, 1.05) || apart(a.crossings, b.crossings, 1.15) ||
                        apart(a.rms, b.rms, 1.15))
                << synth::EffectNames()[i] << " vs " << synth::EffectNames()[j];
        }
    }
}

}  // namespace
