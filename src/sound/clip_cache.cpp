#include "sound/clip_cache.h"

#include <algorithm>
#include <cstring>

namespace clips {
namespace {
// The unpacker reads each code with one eight-byte load and packed samples end with this many
// zero bytes for it.
constexpr size_t kPadBytes = 8;
}  // namespace

std::string ClipCacheKey(const std::string& clipName) {
    return "sound/" + clipName;
}

std::vector<uint8_t> PackedBytes(const engine::PackedSamples& packed) {
    const uint64_t frames = packed.frames;
    std::vector<uint8_t> bytes(sizeof frames + packed.bytes.size());
    std::memcpy(bytes.data(), &frames, sizeof frames);
    std::copy(packed.bytes.begin(), packed.bytes.end(), bytes.begin() + sizeof frames);
    return bytes;
}

std::optional<engine::PackedSamples> PackedFromBytes(const std::vector<uint8_t>& bytes) {
    uint64_t frames = 0;
    if (bytes.size() < sizeof frames + kPadBytes) return std::nullopt;
    std::memcpy(&frames, bytes.data(), sizeof frames);
    if (frames == 0 || !std::all_of(bytes.end() - kPadBytes, bytes.end(), [](uint8_t b) { return b == 0; }))
        return std::nullopt;
    engine::PackedSamples packed;
    packed.frames = static_cast<size_t>(frames);
    packed.bytes.assign(bytes.begin() + sizeof frames, bytes.end());
    return packed;
}

}  // namespace clips
