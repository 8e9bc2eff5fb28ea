#pragma once
// Sprites: named pictures with their world size. The pictures themselves come from a
// provider set by the game (its procedural art); each is drawn once and cached.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/image.h"

namespace engine {

struct Sprite {
    std::string name;
    SpriteImage picture;
    uint64_t id = 0;  // unique per sprite, for texture caches and change detection
    [[nodiscard]] float WidthUnits() const { return picture.image.width / picture.pixelsPerUnit; }
    [[nodiscard]] float HeightUnits() const { return picture.image.height / picture.pixelsPerUnit; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprites {
  public:
    using Provider = std::function<SpriteImage(const std::string&)>;
    static void SetProvider(Provider provider);
    // The sprite of that name, drawn on first use.
    [[nodiscard]] static SpritePtr Get(const std::string& name);
    // A sprite made from a picture at run time (not cached by name).
    [[nodiscard]] static SpritePtr Make(const std::string& name, SpriteImage picture);
    static void Clear();
    // The bytes of the cached pictures, by the first part of their names ("bg", "jewel", ...).
    [[nodiscard]] static std::map<std::string, size_t> PictureBytesByKind();
};

}  // namespace engine
