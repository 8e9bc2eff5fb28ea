/*
 * Turns a painted picture into a flat block of bytes and back, and puts a lookup on disk in front
 * of the art library's drawing. The provider builds a key from name and scale, tries the stored
 * bytes first, and falls through to painting when nothing is stored or the bytes fail the checks.
 * The block is the raw memory of the head followed by the pixels, so writer and reader must keep
 * the same layout.
 */
#include "shell/art_cache.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "art/art_library.h"
#include "platform/log.h"

namespace shell {
namespace {

// Before the pixels: width, height, then pixels per unit, the pivot and the scale.
struct PictureHead {
    int32_t width, height;
    float pixelsPerUnit, pivotX, pivotY, scale;
};
// The head is copied as raw memory, so its six four-byte fields must fill it with no padding
// between them.
static_assert(sizeof(PictureHead) == 24);
static_assert(sizeof(engine::Rgba) == 4);

bool Known(const std::string& name) {
    static const std::unordered_set<std::string> names(art::AllNames().begin(), art::AllNames().end());
    return names.count(name) > 0;
}

}  // namespace

std::string ArtCacheKey(const std::string& name, float scale) {
    // The scale exactly, in hexadecimal floating point: two scales never share a key.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%a", static_cast<double>(scale));
    return "art/" + name + "@" + digits;
}

std::vector<uint8_t> PictureBytes(const engine::SpriteImage& picture) {
    const engine::Image& image = picture.image;
    const PictureHead head{image.width,    image.height,   picture.pixelsPerUnit,
                           picture.pivotX, picture.pivotY, picture.scale};
    // A picture of 2 by 3 pixels makes 24 bytes of head and 6 * 4 = 24 of pixels, 48 in all.
    const size_t pixelBytes = image.pixels.size() * sizeof(engine::Rgba);
    std::vector<uint8_t> bytes(sizeof head + pixelBytes);
    std::memcpy(bytes.data(), &head, sizeof head);
    if (pixelBytes > 0) std::memcpy(bytes.data() + sizeof head, image.pixels.data(), pixelBytes);
    return bytes;
}

std::optional<engine::SpriteImage> PictureFromBytes(const std::vector<uint8_t>& bytes) {
    PictureHead head;
    if (bytes.size() < sizeof head) return std::nullopt;
    std::memcpy(&head, bytes.data(), sizeof head);
    if (head.width < 0 || head.height < 0) return std::nullopt;
    // The sides are checked for sign first and then widened to 64 bits, so the product cannot
    // wrap, and a head that disagrees with the byte count is turned away before memory is set
    // aside for it.
    const uint64_t pixels = uint64_t(head.width) * uint64_t(head.height);
    if (bytes.size() - sizeof head != pixels * sizeof(engine::Rgba)) return std::nullopt;
    engine::SpriteImage picture;
    picture.image.width = head.width;
    picture.image.height = head.height;
    picture.image.pixels.resize(pixels);
    if (pixels > 0)
        std::memcpy(picture.image.pixels.data(), bytes.data() + sizeof head, bytes.size() - sizeof head);
    picture.pixelsPerUnit = head.pixelsPerUnit;
    picture.pivotX = head.pivotX;
    picture.pivotY = head.pivotY;
    picture.scale = head.scale;
    return picture;
}

engine::Sprites::Provider ArtProvider(std::shared_ptr<engine::DiskCache> cache) {
    if (!cache) return [](const std::string& name, float scale) { return art::Draw(name, scale); };
    return [cache = std::move(cache)](const std::string& name, float scale) {
        const std::string key = ArtCacheKey(name, scale);
        if (auto bytes = cache->Load(key)) {
            if (auto picture = PictureFromBytes(*bytes)) return std::move(*picture);
            engine::Log::Write("Cache: the picture kept for \"" + name + "\" is no picture; painted again");
        }
        // Reached on a miss and on unreadable bytes alike; a known name's picture is then stored
        // under the same key.
        engine::SpriteImage picture = art::Draw(name, scale);
        // An unknown name's placeholder is not kept, so that every run says it is missing.
        if (Known(name)) cache->Store(key, PictureBytes(picture));
        return picture;
    };
}

}  // namespace shell
