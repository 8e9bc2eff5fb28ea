#pragma once
// Sprites: named pictures with their world size. The pictures themselves come from a
// provider set by the game (its procedural art), painted at the scale the screen shows
// them at, so that a large window gets sharp pictures rather than stretched ones; each is
// painted on first use and kept while something holds it.
//
// When the scale in use changes (a resize), a sprite keeps its picture (drawn stretched) until
// its new one is painted: at once, or with background repainting on a worker thread while
// the game goes on. A sprite gets a new id whenever its picture changes, so caches keyed by
// the id and the screen's change detection see the new picture.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/image.h"

namespace engine {

struct Sprite {
    std::string name;
    SpriteImage picture;
    uint64_t id = 0;  // unique per sprite and picture, for texture caches and change detection
    // The world size, the same at every painting scale.
    [[nodiscard]] float WidthUnits() const { return picture.image.width / picture.pixelsPerUnit; }
    [[nodiscard]] float HeightUnits() const { return picture.image.height / picture.pixelsPerUnit; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprites {
  public:
    // Paints the picture of a name `scale` times its designed size each way (1: as designed).
    using Provider = std::function<SpriteImage(const std::string& name, float scale)>;
    static void SetProvider(Provider provider);
    // The sprite of that name, painted at the scale in use on first use.
    [[nodiscard]] static SpritePtr Get(const std::string& name);
    // The picture of `name` shown `unitsWide` world units across with its pivot at `pivotY`
    // (an interface picture placed in the world); cached and repainted like the others.
    [[nodiscard]] static SpritePtr GetResized(const std::string& name, float unitsWide, float pivotY);
    // A sprite made from a picture at run time (not cached by name, never repainted).
    [[nodiscard]] static SpritePtr Make(const std::string& name, SpriteImage picture);
    // Forgets every named sprite (and any repainting in hand).
    static void Clear();
    // The bytes of the cached pictures, by the first part of their names ("bg", "jewel", ...).
    [[nodiscard]] static std::map<std::string, size_t> PictureBytesByKind();

    // The painting scale for a screen showing `pixelsPerLayoutUnit` pixels to a unit of the
    // 480 x 800 layout: quarter steps from 1 to 4, so that dragging a window's edge repaints
    // a dozen times rather than at every pixel, and a screen at (or below) the layout's own
    // size gets the pictures as designed.
    [[nodiscard]] static float ScaleFor(float pixelsPerLayoutUnit);
    // The scale in use: what the last painter reported, or, before any did, what the screen's
    // size gives.
    [[nodiscard]] static float ScaleInUse();
    // A painter's report of the screen it paints. A new scale makes every named sprite's
    // picture old; each is repainted when it is next drawn (see Refresh).
    static void UseScale(float pixelsPerLayoutUnit);
    // For a sprite about to be drawn: when its picture is of another scale, paints the new one
    // now, or, with background repainting, asks the worker for it and keeps the old meanwhile.
    static void Refresh(const Sprite& sprite);
    // Puts the pictures the worker has finished on their sprites; how many. Runs before each
    // frame's draw list is built.
    static size_t TakeFinished();
    // Repaints after a change of scale on a worker thread (where there are threads; the web
    // build paints one picture a frame instead). Off by default, so that headless runs paint
    // in a fixed order.
    static void SetBackgroundRepaint(bool on);
    // Pictures asked for and not yet on their sprites.
    [[nodiscard]] static bool Repainting();
    // Lets go of the named sprites that nothing but this cache holds (the art of a scene that
    // has ended); gives the bytes freed.
    static size_t ReleaseUnused();
};

}  // namespace engine
