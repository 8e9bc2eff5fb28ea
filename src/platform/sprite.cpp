#include "platform/sprite.h"

#include <unordered_map>

namespace engine {
namespace {
struct Library {
    Sprites::Provider provider;
    std::unordered_map<std::string, SpritePtr> cache;
    uint64_t nextId = 1;
};
Library& Lib() {
    static Library lib;
    return lib;
}
SpriteImage Placeholder() {
    SpriteImage p;
    p.image = Image(16, 16);
    for (auto& px : p.image.pixels) px = Rgba{255, 0, 255, 255};
    p.pixelsPerUnit = 16;
    return p;
}
}  // namespace

void Sprites::SetProvider(Provider provider) {
    Lib().provider = std::move(provider);
}

SpritePtr Sprites::Make(const std::string& name, SpriteImage picture) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->picture = std::move(picture);
    s->id = Lib().nextId++;
    return s;
}

SpritePtr Sprites::Get(const std::string& name) {
    auto& lib = Lib();
    auto it = lib.cache.find(name);
    if (it != lib.cache.end()) return it->second;
    SpritePtr s = Make(name, lib.provider ? lib.provider(name) : Placeholder());
    lib.cache.emplace(name, s);
    return s;
}

void Sprites::Clear() {
    Lib().cache.clear();
}

std::map<std::string, size_t> Sprites::PictureBytesByKind() {
    std::map<std::string, size_t> bytes;
    for (const auto& [name, sprite] : Lib().cache)
        bytes[name.substr(0, name.find('/'))] += sprite->picture.image.pixels.size() * sizeof(Rgba);
    return bytes;
}

}  // namespace engine
