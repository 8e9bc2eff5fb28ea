#pragma once
// The game's pictures, painted by the art library or read back from a cache on disk where an
// earlier run of this very build painted them at the same scale: painting the play scene's
// pictures for a large screen is most of what the first seconds of a level cost, reading them
// a few milliseconds. The pictures read back are the painted ones byte for byte.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_cache.h"
#include "platform/image.h"
#include "platform/sprite.h"

namespace shell {

// The key a picture is kept under: its name and the exact scale it is painted at.
[[nodiscard]] std::string ArtCacheKey(const std::string& name, float scale);
// A picture as bytes and back; nothing when the bytes are not a picture.
[[nodiscard]] std::vector<uint8_t> PictureBytes(const engine::SpriteImage& picture);
[[nodiscard]] std::optional<engine::SpriteImage> PictureFromBytes(const std::vector<uint8_t>& bytes);

// Paints with the art library; with a cache, reads what it holds first and keeps what it
// paints. Safe to call from several threads at once, as the sprite workers do.
[[nodiscard]] engine::Sprites::Provider ArtProvider(std::shared_ptr<engine::DiskCache> cache);

}  // namespace shell
