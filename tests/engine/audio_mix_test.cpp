// The sound mixer: channels add at their volumes and stay within 16 bits, loops run on with
// no gap across the device's buffers (packed clips too, with the very samples of the plain
// ones), one-shots end and free their channel, and a clip that is let go of stops wherever it
// plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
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

// Clips long and short, at volumes from silent to full, mixed in buffers of odd sizes so the
// channels' runs start and end anywhere: every sample is the rule's, channel by channel.
TEST(AudioMix, EverySampleFollowsTheVolumeAndHoldRulesWhereverARunStartsAndEnds) {
    std::mt19937 random(11);
    const std::vector<int> steps = {128, 127, 64, 37, 1, 0};  // volumes in the mixer's steps
    const std::vector<size_t> lengths = {2500, 1, 9, 16, 1027, 5};
    std::vector<std::vector<int16_t>> clips;
    AudioMix mix;
    for (size_t ch = 0; ch < steps.size(); ++ch) {
        std::vector<int16_t> left(lengths[ch]), right(lengths[ch]);
        // Loud enough that sums are held at both ends now and then.
        for (auto* side : {&left, &right})
            for (int16_t& x : *side)
                x = static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
        mix.Play(static_cast<int>(ch), ClipOf(left, right), static_cast<float>(steps[ch]) / 128.0f, false);
        clips.push_back(ClipOf(left, right)->samples);
    }
    std::vector<int16_t> heard;
    for (int buffer : {3, 1, 13, 8, 61, 500, 2048}) {
        const auto out = MixFrames(mix, buffer);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    ASSERT_GT(heard.size(), clips[0].size());
    for (size_t i = 0; i < heard.size(); ++i) {
        int sum = 0;
        for (size_t ch = 0; ch < clips.size(); ++ch)
            if (i < clips[ch].size()) sum = std::clamp(sum + clips[ch][i] * steps[ch] / 128, -32768, 32767);
        ASSERT_EQ(heard[i], sum) << "sample " << i;
    }
}

// The sound device is closed after a while of nothing heard, so the mixer tells whether a
// buffer held anything a player could hear.
TEST(AudioMix, TellsWhetherABufferHeldAnythingHeard) {
    const auto shot = ClipOf({5, 5, 5}, {5, 5, 5});
    const auto loop = ClipOf({1, 2}, {1, 2}, true);
    struct Case {
        const char* what;
        float musicVolume;  // < 0: no music
        float shotVolume;   // < 0: no one-shot
        int framesBefore;   // mixed before the buffer asked about
        bool heard;
    };
    const std::vector<Case> cases = {
        {"nothing playing", -1, -1, 0, false},
        {"music switched off", 0.0f, -1, 0, false},
        {"music playing", 0.5f, -1, 0, true},
        {"a silent one-shot", -1, 0.0f, 0, false},
        {"a one-shot", -1, 1.0f, 0, true},
        {"a one-shot's last frame", -1, 1.0f, 2, true},
        {"a one-shot that ended", -1, 1.0f, 3, false},
        {"silent music under a one-shot", 0.0f, 1.0f, 0, true},
    };
    for (const Case& c : cases) {
        AudioMix mix;
        if (c.musicVolume >= 0) mix.Play(0, loop, c.musicVolume, true);
        if (c.shotVolume >= 0) mix.PlayOnFree(shot, c.shotVolume);
        std::vector<int16_t> out(8);
        if (c.framesBefore > 0) mix.Mix(out.data(), c.framesBefore);
        EXPECT_EQ(mix.Mix(out.data(), 4), c.heard) << c.what;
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

// A packed loop played silent (the music switched off) passes its blocks over unread, and
// when its volume comes back it goes on from where it would have been, sample for sample as
// the plain clip; a silent one-shot ends when it would have.
TEST(AudioMix, ASilentPackedChannelKeepsItsPlaceAndIsHeardFromThereWhenItsVolumeComesBack) {
    const size_t frames = engine::PackedSamples::kBlockFrames * 3 + 100;
    std::vector<int16_t> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = static_cast<int16_t>((i * 53) % 3001 - 1500);
        right[i] = static_cast<int16_t>(static_cast<int>(i % 700) * 40 - 14000);
    }
    const auto plain = ClipOf(left, right, true);
    auto packedLoop = std::make_shared<AudioClip>(*plain);
    packedLoop->packed = engine::PackSamples(packedLoop->samples);
    packedLoop->samples.clear();
    // Silent for less than a block, over several blocks and round the loop's end; then heard
    // again from the middle of a block.
    for (int silentFrames : {500, 2500, 4300, 9000}) {
        AudioMix a, b;
        a.Play(0, plain, 0.0f, true);
        b.Play(0, packedLoop, 0.0f, true);
        for (int done = 0; done < silentFrames;) {
            const int buffer = std::min(777, silentFrames - done);
            ASSERT_EQ(MixFrames(b, buffer), std::vector<int16_t>(static_cast<size_t>(buffer) * 2, 0));
            MixFrames(a, buffer);
            done += buffer;
        }
        a.SetVolume(0, 1.0f);
        b.SetVolume(0, 1.0f);
        const auto fromPacked = MixFrames(b, 1500);
        ASSERT_EQ(fromPacked, MixFrames(a, 1500)) << "silent for " << silentFrames;
        const size_t at = static_cast<size_t>(silentFrames) % frames;
        EXPECT_EQ(fromPacked[0], left[at]) << "silent for " << silentFrames;
        EXPECT_EQ(fromPacked[1], right[at]) << "silent for " << silentFrames;
    }
    auto packedOnce = std::make_shared<AudioClip>(*packedLoop);
    packedOnce->loop = false;
    AudioMix mix;
    mix.Play(2, packedOnce, 0.0f, false);
    MixFrames(mix, static_cast<int>(frames) - 1);
    EXPECT_TRUE(mix.Playing(2)) << "one frame left";
    MixFrames(mix, 1);
    MixFrames(mix, 1);
    EXPECT_FALSE(mix.Playing(2));
}

}  // namespace
