// Pictures through the cache on disk: a picture read back is the painted one to the bit, each
// scale and name has its own entry, another build's or a damaged file is never shown, and an
// unknown name's placeholder is not kept.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/quiet_log.h"
#include "../support/test_support.h"
#include "art/art_library.h"
#include "platform/log.h"
#include "shell/art_cache.h"

namespace fs = std::filesystem;

namespace {

// The program id the fixture's cache is opened with. The read-back test opens the same directory
// under another id and must find nothing usable there.
const std::string kProgram = "00112233445566778899";

// Compares every field exactly, floats included, because a cached picture must equal the painted
// one with no tolerance. The pixel counts are compared before memcmp so that it never reads past
// the shorter buffer, and an empty picture skips memcmp, whose pointers may then be null. The byte
// count takes four bytes a pixel.
bool SamePicture(const engine::SpriteImage& a, const engine::SpriteImage& b) {
    return a.image.width == b.image.width && a.image.height == b.image.height &&
           a.pixelsPerUnit == b.pixelsPerUnit && a.pivotX == b.pivotX && a.pivotY == b.pivotY &&
           a.scale == b.scale && a.image.pixels.size() == b.image.pixels.size() &&
           (a.image.pixels.empty() ||
            std::memcmp(a.image.pixels.data(), b.image.pixels.data(), a.image.pixels.size() * 4) == 0);
}

// A picture no painter makes: what a provider shows only if it read it from the cache.
engine::SpriteImage Marked(int w, int h) {
    engine::SpriteImage s;
    s.image = engine::Image(w, h);
    // The first channel follows the index, so pixels that were moved or dropped show up, and the
    // last one runs from 255 down to 249. Pixel 8 of a 7 by 3 picture is {8, 1, 2, 254}, since 8 %
    // 7 is 1.
    for (size_t i = 0; i < s.image.pixels.size(); ++i)
        s.image.pixels[i] = {static_cast<uint8_t>(i), 1, 2, static_cast<uint8_t>(255 - i % 7)};
    // Four different values, each exact in binary, so two fields swapped on the way through the
    // bytes would fail the comparison and rounding cannot.
    s.pixelsPerUnit = 12.5f;
    s.pivotX = 0.25f;
    s.pivotY = 0.75f;
    s.scale = 1.25f;
    return s;
}

// Each test gets its own directory and cache. The order of the members matters: cache_ is
// initialised from dir_, so dir_ has to be declared first, and it also outlives the fixture's hold
// on the cache.
class ArtCacheTest : public ::testing::Test {
  protected:
    testsupport::QuietLog quiet_;
    testsupport::TempDir dir_;
    std::shared_ptr<engine::DiskCache> cache_ =
        std::make_shared<engine::DiskCache>(dir_.Path().string(), kProgram);
};

TEST(ArtCacheKey, EachNameAndScaleHasItsOwnKey) {
    // The scales 1 and 1.0001 are there to catch a key that rounds the scale to a few decimals:
    // both would then name one entry and one picture would be shown for the other.
    const std::vector<std::string> keys = {
        shell::ArtCacheKey("jewel/0", 1),       shell::ArtCacheKey("jewel/0", 1.25f),
        shell::ArtCacheKey("jewel/0", 2.25f),   shell::ArtCacheKey("jewel/0", 0.25f),
        shell::ArtCacheKey("jewel/0", 1.0001f), shell::ArtCacheKey("jewel/1", 1),
        shell::ArtCacheKey("bg/play0", 2.25f),
    };
    // Starting j after i compares each pair once, 21 pairs for the 7 keys.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]);
    EXPECT_EQ(shell::ArtCacheKey("jewel/0", 2.25f), shell::ArtCacheKey("jewel/0", 2.25f));
}

TEST(PictureBytes, APictureReadsBackToTheBitAndOtherBytesAreNoPicture) {
    // The default-constructed picture is in the list because a picture without content must also
    // come back as a picture, not as a failure to read.
    for (const auto& picture :
         {Marked(7, 3), Marked(1, 1), art::Draw("jewel/2", 1.25f), engine::SpriteImage{}}) {
        const auto back = shell::PictureFromBytes(shell::PictureBytes(picture));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(SamePicture(*back, picture));
    }
    auto bytes = shell::PictureBytes(Marked(7, 3));
    EXPECT_FALSE(shell::PictureFromBytes({}).has_value());
    // Cut off after 20 bytes, then one byte short, then one byte too long: the length has to match
    // exactly in both directions.
    EXPECT_FALSE(
        shell::PictureFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)).has_value());
    EXPECT_FALSE(shell::PictureFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)).has_value());
    bytes.push_back(0);
    EXPECT_FALSE(shell::PictureFromBytes(bytes).has_value());
    // Only the first four bytes change, to -7, and the length stays that of a good picture, so it
    // takes a look at the value itself to refuse it.
    auto negative = shell::PictureBytes(Marked(7, 3));
    const int32_t minus = -7;
    std::memcpy(negative.data(), &minus, sizeof minus);
    EXPECT_FALSE(shell::PictureFromBytes(negative).has_value());
}

TEST_F(ArtCacheTest, APaintedPictureIsKeptAndReadBackTheSameAtItsOwnScaleOnly) {
    const auto draw = shell::ArtProvider(cache_);
    for (const std::string name : {"jewel/4", "cell/3", "ui/button"}) {
        SCOPED_TRACE(name);
        const engine::SpriteImage painted = art::Draw(name, 1.5f);
        // The first call has nothing to read and must paint, the Load proves that it stored an
        // entry, and the second call can use that entry. Equal pictures alone cannot tell reading
        // from painting again, which is why a marked picture is stored further down.
        EXPECT_TRUE(SamePicture(draw(name, 1.5f), painted)) << "painted and kept";
        EXPECT_TRUE(cache_->Load(shell::ArtCacheKey(name, 1.5f)).has_value());
        EXPECT_TRUE(SamePicture(draw(name, 1.5f), painted)) << "read back";
    }
    // A hit is really read from the file: what the cache holds is what is shown, for that name
    // and scale alone.
    ASSERT_TRUE(cache_->Store(shell::ArtCacheKey("jewel/4", 1.5f), shell::PictureBytes(Marked(5, 4))));
    EXPECT_TRUE(SamePicture(draw("jewel/4", 1.5f), Marked(5, 4)));
    // The marked picture sits under 1.5 only, so the painted one at 1.75 shows that the scale
    // takes part in the lookup.
    EXPECT_TRUE(SamePicture(draw("jewel/4", 1.75f), art::Draw("jewel/4", 1.75f)));
    EXPECT_TRUE(SamePicture(draw("jewel/4", 0.25f), art::Draw("jewel/4", 0.25f)))
        << "a sketch has its own entry";
    // Another build reads nothing of it.
    const auto rebuilt =
        shell::ArtProvider(std::make_shared<engine::DiskCache>(dir_.Path().string(), "99887766554433221100"));
    // This directory was last given the marked picture for the same name and scale, so getting the
    // painted one means that entry was not used.
    EXPECT_TRUE(SamePicture(rebuilt("jewel/4", 1.5f), art::Draw("jewel/4", 1.5f)));
}

TEST_F(ArtCacheTest, ADamagedOrWrongFileIsPaintedAgainAndReplaced) {
    const auto draw = shell::ArtProvider(cache_);
    const engine::SpriteImage painted = art::Draw("power/1", 2.0f);
    (void)draw("power/1", 2.0f);
    const std::string path = cache_->PathOf(shell::ArtCacheKey("power/1", 2.0f));
    {
        // Opening with both in and out keeps the file's contents, where out alone would empty it.
        // The block closes the stream, so the changed byte is written before the next draw reads
        // the file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte ten from the end and leaves the length alone, so a check of the
        // file's size could not notice the damage.
        f.seekp(-10, std::ios::end);
        f.put('\x5a');
    }
    EXPECT_TRUE(SamePicture(draw("power/1", 2.0f), painted));
    EXPECT_FALSE(engine::Log::TakeRecent().empty()) << "the damaged file is logged";
    // Reads the entry past the provider: a match here means that the file was rewritten, not
    // merely that the right picture was shown.
    EXPECT_TRUE(
        SamePicture(*shell::PictureFromBytes(*cache_->Load(shell::ArtCacheKey("power/1", 2.0f))), painted))
        << "and replaced";
    // Whole and checked, but not a picture.
    ASSERT_TRUE(cache_->Store(shell::ArtCacheKey("power/1", 2.0f), {1, 2, 3}));
    // The cache accepts any bytes, so these three load without complaint and it is
    // PictureFromBytes that turns them down.
    EXPECT_TRUE(SamePicture(draw("power/1", 2.0f), painted));
    bool said = false;
    for (const auto& line : engine::Log::TakeRecent())
        said = said || line.find("no picture") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(shell::PictureFromBytes(*cache_->Load(shell::ArtCacheKey("power/1", 2.0f))).has_value());
}

TEST_F(ArtCacheTest, AnUnknownNamesPlaceholderIsNotKept) {
    const auto draw = shell::ArtProvider(cache_);
    const engine::SpriteImage shown = draw("no/such-picture", 1.0f);
    EXPECT_TRUE(SamePicture(shown, art::Draw("no/such-picture", 1.0f)));
    // An empty Load would not by itself rule out a file that is there but refused, so the path is
    // checked as well.
    EXPECT_FALSE(cache_->Load(shell::ArtCacheKey("no/such-picture", 1.0f)).has_value());
    EXPECT_FALSE(fs::exists(cache_->PathOf(shell::ArtCacheKey("no/such-picture", 1.0f))));
}

}  // namespace
