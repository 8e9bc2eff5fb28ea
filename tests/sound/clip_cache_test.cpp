// Clips through the cache on disk: the bank keeps what it synthesises, reads it back instead of
// synthesising it again, and makes a clip again when its file is damaged or not a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "../support/test_support.h"
#include "platform/disk_cache.h"
#include "platform/log.h"
#include "platform/sample_pack.h"
#include "sound/clip_bank.h"
#include "sound/clip_cache.h"
#include "synth/sound_bank.h"

namespace {

std::vector<int16_t> Tone(size_t frames) {
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::lround(9000 * std::sin(0.01 * i)));
    return s;
}

TEST(ClipCacheBytes, PackedSamplesReadBackTheSameAndOtherBytesAreNoClip) {
    const auto packed = engine::PackSamples(Tone(3000));
    const auto back = clips::PackedFromBytes(clips::PackedBytes(packed));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->frames, packed.frames);
    EXPECT_EQ(back->bytes, packed.bytes);
    EXPECT_EQ(engine::UnpackSamples(*back), Tone(3000));

    auto bytes = clips::PackedBytes(packed);
    EXPECT_FALSE(clips::PackedFromBytes({}).has_value());
    EXPECT_FALSE(clips::PackedFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)).has_value());
    auto unpadded = bytes;
    unpadded.back() = 1;  // the unpacker's last load would read past the codes
    EXPECT_FALSE(clips::PackedFromBytes(unpadded).has_value());
    auto silent = bytes;
    std::fill(silent.begin(), silent.begin() + 8, 0);  // no frames
    EXPECT_FALSE(clips::PackedFromBytes(silent).has_value());
    EXPECT_NE(clips::ClipCacheKey("menu"), clips::ClipCacheKey("play"));
}

// The boss track is made only when asked for, so it shows each way through the cache.
TEST(ClipCache, TheBankKeepsWhatItMakesAndReadsItBack) {
    engine::Log::SetQuiet(true);
    testsupport::TempDir dir;
    auto cache = std::make_shared<engine::DiskCache>(dir.Path().string(), "aabbccddeeff00112233");
    clips::SetSynthesise(true);
    clips::FinishAll();
    (void)clips::Collect();
    clips::UseCache(cache);
    const auto& boss = clips::Music()[2];
    const std::string key = clips::ClipCacheKey(boss->name);
    auto remake = [&] {
        clips::Release(boss);
        clips::Want(boss);
        clips::FinishAll();
        (void)clips::Collect();
        return engine::UnpackSamples(boss->packed);
    };
    const auto made = synth::MakeMusic(2).samples;
    EXPECT_EQ(remake(), made);
    const auto kept = cache->Load(key);
    ASSERT_TRUE(kept.has_value()) << "kept when made";
    EXPECT_EQ(engine::UnpackSamples(*clips::PackedFromBytes(*kept)), made);

    // What the cache holds is what the bank hands over, not a new synthesis.
    ASSERT_TRUE(cache->Store(key, clips::PackedBytes(engine::PackSamples(Tone(2048)))));
    EXPECT_EQ(remake(), Tone(2048));

    // A damaged file, and a whole one that is no clip, are made again and replaced.
    {
        std::fstream f(cache->PathOf(key), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-20, std::ios::end);
        f.put('\x33');
    }
    EXPECT_EQ(remake(), made);
    ASSERT_TRUE(cache->Store(key, {1, 2, 3}));
    EXPECT_EQ(remake(), made);
    EXPECT_EQ(engine::UnpackSamples(*clips::PackedFromBytes(*cache->Load(key))), made);

    clips::UseCache(nullptr);
    clips::Release(boss);
    engine::Log::SetQuiet(false);
}

}  // namespace
