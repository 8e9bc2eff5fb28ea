// The sound mixer: channels add at their volumes and stay within 16 bits, loops run on with
// no gap across the device's buffers (packed clips too, with the very samples of the plain
// ones), one-shots end and free their channel, and a clip that is let go of stops wherever it
// plays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio_mix.h"

using engine::AudioClip;
using engine::AudioMix;

namespace {

// A clip whose left and right samples are the given values, frame by frame.
std::shared_ptr<const AudioClip> ClipOf(const std::vector<int16_t>& left, const std::vector<int16_t>& right,
                                        bool loop = false) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->loop = loop;
    for (size_t i = 0; i < left.size(); ++i) {
        clip->samples.push_back(left[i]);
        clip->samples.push_back(right[i]);
    }
    return clip;
}

std::vector<int16_t> MixFrames(AudioMix& mix, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 7);  // not silence: Mix must clear it
    mix.Mix(out.data(), frames);
    return out;
}

struct SumCase {
    const char* what;
    std::vector<int16_t> samples;  // one frame per channel, the same on both sides
    std::vector<float> volumes;
    int16_t expected;
};

TEST(AudioMix, ChannelsAddAtTheirVolumesAndAreHeldWithinSixteenBitsInChannelOrder) {
    const std::vector<SumCase> cases = {
        {"one channel at full volume", {1234}, {1.0f}, 1234},
        {"half volume halves", {1000}, {0.5f}, 500},
        {"scaling rounds towards zero on both sides", {-1001}, {0.5f}, -500},
        {"silent channel adds nothing", {20000, 300}, {0.0f, 1.0f}, 300},
        {"a volume above one is held at one", {1000}, {3.0f}, 1000},
        {"two loud channels are held at the top", {30000, 30000}, {1.0f, 1.0f}, 32767},
        {"and at the bottom", {-30000, -30000}, {1.0f, 1.0f}, -32768},
        // Each channel is held as it is added, so a third channel pulls down from the top.
        {"held channel by channel", {30000, 30000, -30000}, {1.0f, 1.0f, 1.0f}, 2767},
    };
    for (const SumCase& c : cases) {
        AudioMix mix;
        for (size_t ch = 0; ch < c.samples.size(); ++ch)
            mix.Play(static_cast<int>(ch), ClipOf({c.samples[ch]}, {c.samples[ch]}), c.volumes[ch], false);
        const auto out = MixFrames(mix, 2);
        EXPECT_EQ(out[0], c.expected) << c.what;
        EXPECT_EQ(out[1], c.expected) << c.what;
        EXPECT_EQ(out[2], 0) << c.what << ": a one-frame clip has ended";
    }
}

TEST(AudioMix, ALoopRunsOnWithoutAGapAcrossBuffersOfAnySize) {
    const std::vector<int16_t> left = {1, 2, 3, 4, 5}, right = {-1, -2, -3, -4, -5};
    for (int buffer : {1, 3, 4, 5, 7, 16}) {
        AudioMix mix;
        mix.Play(0, ClipOf(left, right, true), 1.0f, true);
        std::vector<int16_t> heard;
        while (heard.size() < 2 * 23) {
            const auto out = MixFrames(mix, buffer);
            heard.insert(heard.end(), out.begin(), out.end());
        }
        for (size_t f = 0; f < 23; ++f) {
            EXPECT_EQ(heard[2 * f], left[f % 5]) << "buffer " << buffer << ", frame " << f;
            EXPECT_EQ(heard[2 * f + 1], right[f % 5]) << "buffer " << buffer << ", frame " << f;
        }
        EXPECT_TRUE(mix.Playing(0));
    }
}

TEST(AudioMix, OneShotsTakeFreeChannelsAfterTheMusicOnesAndFreeThemWhenDone) {
    AudioMix mix;
    const auto shot = ClipOf({100, 200, 300}, {100, 200, 300});
    EXPECT_EQ(mix.PlayOnFree(shot, 1.0f), AudioMix::kMusicChannels);
    EXPECT_EQ(mix.PlayOnFree(shot, 0.5f), AudioMix::kMusicChannels + 1);
    EXPECT_FALSE(mix.Playing(0));
    auto out = MixFrames(mix, 2);
    EXPECT_EQ(out[0], 150);
    EXPECT_EQ(out[2], 300);
    out = MixFrames(mix, 2);
    EXPECT_EQ(out[0], 450) << "the last frame of both";
    EXPECT_EQ(out[2], 0) << "then silence";
    EXPECT_FALSE(mix.Playing(AudioMix::kMusicChannels));
    // Every channel busy: the sound is left out instead of cutting another one short.
    const auto longShot = ClipOf(std::vector<int16_t>(100, 1), std::vector<int16_t>(100, 1));
    for (int i = AudioMix::kMusicChannels; i < AudioMix::kChannels; ++i)
        EXPECT_EQ(mix.PlayOnFree(longShot, 1.0f), i);
    EXPECT_EQ(mix.PlayOnFree(longShot, 1.0f), -1);
    EXPECT_EQ(mix.PlayOnFree(std::make_shared<AudioClip>(), 1.0f), -1) << "nothing to play";
}

TEST(AudioMix, ForgettingAClipStopsItWhereverItPlaysAndKeepsTheChannelsVolume) {
    AudioMix mix;
    const auto music = ClipOf({1000, 1000}, {1000, 1000}, true);
    const auto other = ClipOf({10, 10}, {10, 10}, true);
    mix.Play(0, music, 0.5f, true);
    mix.Play(1, other, 1.0f, true);
    mix.PlayOnFree(music, 1.0f);
    EXPECT_EQ(MixFrames(mix, 1)[0], 500 + 10 + 1000);
    mix.Forget(music.get());
    EXPECT_FALSE(mix.Playing(0));
    EXPECT_FALSE(mix.Playing(AudioMix::kMusicChannels));
    EXPECT_EQ(MixFrames(mix, 1)[0], 10);
    mix.Play(0, music, 0.5f, true);
    mix.SetVolume(0, 0.25f);
    EXPECT_EQ(MixFrames(mix, 1)[0], 250 + 10);
    mix.Halt(0);
    mix.Play(0, std::make_shared<AudioClip>(), 1.0f, true);
    EXPECT_FALSE(mix.Playing(0)) << "a clip without samples only silences the channel";
    EXPECT_EQ(MixFrames(mix, 1)[0], 10);
}

TEST(AudioMix, APackedClipPlaysTheSameSamplesAndLoopsOnWithoutAGap) {
    // Longer than two blocks, so the loop runs through block edges and the clip's end.
    const size_t frames = engine::PackedSamples::kBlockFrames * 2 + 37;
    std::vector<int16_t> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = static_cast<int16_t>((i * 37) % 2001 - 1000);
        right[i] = static_cast<int16_t>(5000 - (i * 11) % 9000);
    }
    const auto plain = ClipOf(left, right, true);
    auto packed = std::make_shared<AudioClip>(*plain);
    packed->packed = engine::PackSamples(packed->samples);
    packed->samples.clear();
    AudioMix a, b;
    a.Play(0, plain, 0.75f, true);
    b.Play(0, packed, 0.75f, true);
    size_t heard = 0;
    for (int buffer : {1000, 333, 2048, 7, 4000}) {
        const auto fromPlain = MixFrames(a, buffer), fromPacked = MixFrames(b, buffer);
        ASSERT_EQ(fromPacked, fromPlain) << "after " << heard << " frames";
        heard += static_cast<size_t>(buffer);
    }
    EXPECT_GT(heard, 2 * frames) << "went round the loop";
    // Played once, it ends as the plain clip does.
    a.Play(1, ClipOf(left, right), 1.0f, false);
    b.Play(
        1,
        [&] {
            auto once = std::make_shared<AudioClip>(*packed);
            once->loop = false;
            return once;
        }(),
        1.0f, false);
    a.Halt(0);
    b.Halt(0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(MixFrames(b, 1024), MixFrames(a, 1024)) << i;
    EXPECT_FALSE(b.Playing(1));
}

}  // namespace
