#pragma once
// Packed clips as bytes for the cache on disk and back: synthesising and packing the effects
// and a music loop is most of a second of a core, reading them back a millisecond.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sample_pack.h"

namespace clips {

// The key a clip is kept under.
[[nodiscard]] std::string ClipCacheKey(const std::string& clipName);
[[nodiscard]] std::vector<uint8_t> PackedBytes(const engine::PackedSamples& packed);
// Nothing when the bytes are not packed samples (too short, no room for the unpacker's last
// eight-byte load).
[[nodiscard]] std::optional<engine::PackedSamples> PackedFromBytes(const std::vector<uint8_t>& bytes);

}  // namespace clips
