#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "clip_measures.h"
#include "synth/sound_bank.h"

namespace {

using synth_test::Channel;
using synth_test::Quantile;

constexpr int kRate = engine::AudioClip::kSampleRate;

// Rendering a track takes tens of milliseconds; share them across the tests.
const engine::AudioClip& Track(int index) {
    static const std::vector<engine::AudioClip> tracks = {synth::MakeMusic(0), synth::MakeMusic(1),
                                                          synth::MakeMusic(2)};
    return tracks[index];
}

TEST(MusicBank, TracksAreMenuPlayAndBossInTheMusicControllerOrder) {
    EXPECT_EQ(synth::MusicNames(), (std::vector<std::string>{"menu", "play", "boss"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Track(i).name, synth::MusicNames()[i]);
}

TEST(MusicBank, OutOfRangeIndicesGiveAnEmptyUnnamedClip) {
    for (int index : {-1, 3}) {
        engine::AudioClip clip = synth::MakeMusic(index);
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_EQ(clip.name, "");
    }
}

class EachTrack : public ::testing::TestWithParam<int> {};

TEST_P(EachTrack, IsALoopOfSixteenToThirtyTwoSeconds) {
    const engine::AudioClip& clip = Track(GetParam());
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(clip.samples.size() % 2, 0u);
    EXPECT_GE(clip.Seconds(), 16.0);
    EXPECT_LE(clip.Seconds(), 32.0);
}

TEST_P(EachTrack, IsAudibleWithoutClipping) {
    const engine::AudioClip& clip = Track(GetParam());
    EXPECT_LT(synth_test::Peak(clip), 32000);
    for (int ch = 0; ch < 2; ++ch) EXPECT_GT(synth_test::Rms(Channel(clip, ch)), 1500.0);
}

// Played as a loop, the step from the last frame to the first must look like any other
// step in the track: both its size and its change of slope stay within what the music
// itself does nearly everywhere. A gross seam (an offset, a fade) fails this.
TEST_P(EachTrack, LoopJoinIsAsSmoothAsTheMusic) {
    const engine::AudioClip& clip = Track(GetParam());
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<int> x = Channel(clip, ch);
        const size_t n = x.size();
        ASSERT_GT(n, 3u);
        std::vector<double> steps, bends;
        for (size_t i = 1; i + 1 < n; ++i) {
            steps.push_back(std::abs(x[i + 1] - x[i]));
            bends.push_back(std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
        }
        const double joinStep = std::abs(x[0] - x[n - 1]);
        const double joinBend = std::abs(x[0] - 2 * x[n - 1] + x[n - 2]);
        EXPECT_LE(joinStep, Quantile(steps, 0.999)) << "channel " << ch;
        EXPECT_LE(joinBend, Quantile(bends, 0.999)) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, EachTrack, ::testing::Range(0, 3),
                         [](const auto& caseInfo) { return synth::MusicNames()[caseInfo.param]; });

// Energy in 10 ms frames, mixed to mono.
std::vector<double> FrameEnergy(const engine::AudioClip& clip) {
    const int frame = kRate / 100;
    std::vector<double> out;
    for (size_t start = 0; start + 2 * frame <= clip.samples.size(); start += 2 * frame) {
        double sum = 0;
        for (size_t i = start; i < start + 2 * frame; ++i) sum += double(clip.samples[i]) * clip.samples[i];
        out.push_back(std::sqrt(sum / (2 * frame)));
    }
    return out;
}

// Rises in loudness per second: drives up with faster, busier percussion.
double Attacks(const engine::AudioClip& clip) {
    std::vector<double> e = FrameEnergy(clip);
    double rise = 0;
    for (size_t i = 1; i < e.size(); ++i) rise += std::max(0.0, e[i] - e[i - 1]);
    return rise / clip.Seconds();
}

// Share of the energy below about 150 Hz: how heavy the bass and kick are.
double LowShare(const engine::AudioClip& clip) {
    const double a = 1.0 - std::exp(-2.0 * 3.14159265 * 150.0 / kRate);
    double low = 0, all = 0, z = 0;
    for (size_t i = 0; i < clip.samples.size(); i += 2) {
        double x = 0.5 * (clip.samples[i] + clip.samples[i + 1]);
        z += a * (x - z);
        low += z * z;
        all += x * x;
    }
    return low / all;
}

TEST(MusicBank, BossTrackIsBusierAndHeavierThanThePlayTrack) {
    const engine::AudioClip& play = Track(1);
    const engine::AudioClip& boss = Track(2);
    EXPECT_GT(Attacks(boss), 1.3 * Attacks(play));
    EXPECT_GT(LowShare(boss), 1.2 * LowShare(play));
    EXPECT_NE(boss.samples.size(), play.samples.size());
}

TEST(MusicBank, MenuTrackIsTheGentlest) {
    EXPECT_LT(Attacks(Track(0)), Attacks(Track(1)));
}

TEST(MusicBank, RendersTheSameEveryTime) {
    EXPECT_EQ(synth::MakeMusic(2).samples, Track(2).samples);
}

}  // namespace
