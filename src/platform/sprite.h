#pragma once
// Sprites: named pictures with their world size. The pictures themselves come from a
// provider set by the game (its procedural art), painted at the scale the screen shows
// them at, so that a large window gets sharp pictures rather than stretched ones, and kept
// while something holds them.
//
// A named sprite starts with a sketch: its picture painted at a quarter of its size, which
// gives its world size and pivot for almost nothing. The picture at the scale in use is
// painted when the sprite is first drawn, so pictures a scene holds but never shows (three
// of the four play backgrounds, the boss scenery of an ordinary level) cost no memory. When
// the scale in use changes (a resize), a sprite keeps its picture (drawn stretched) until the
// new one is painted. Painting happens at once, or, with background repainting, on a worker
// thread while the game goes on (except for small pictures and the first drawing of a scene,
// which are painted at once so that a scene starts sharp). A sprite gets a new id whenever
// its picture changes, so caches keyed by the id and the screen's change detection see it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // With background repainting it is called from two worker threads at once (and from the
    // game's thread): it must be safe to call concurrently.
    using Provider = std::function<SpriteImage(const std::string& name, float scale)>;
    static void SetProvider(Provider provider);
    // The sprite of that name (a sketch until it is first drawn).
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
    // For a sprite about to be drawn: when its picture is of another scale (or a sketch),
    // paints the new one now, or, with background repainting, asks the worker for it and
    // keeps the old meanwhile. One needed now that the worker was asked for is taken from it
    // when painted there already, and otherwise taken off its queue: never painted twice.
    static void Refresh(const Sprite& sprite);
    // While on (the first drawing of a scene), pictures are painted at once even with
    // background repainting.
    static void PaintAtOnce(bool on);
    // With background repainting, asks the worker for the picture of `sprite` at the scale in
    // use when it shows another (a sketch), whatever its size: a window's new scene waits for
    // the pictures of its first drawing this way instead of painting them all in one frame.
    // These go before the pictures painted ahead. False when there is nothing to paint, or no
    // worker to paint it.
    static bool Request(const Sprite& sprite);
    // With background repainting, asks the worker for every small picture (see Refresh) that
    // something holds and that is still a sketch: the effects and marks a new scene shows
    // later, so that their first showing paints nothing. How many it asked for.
    static size_t RequestHeldSketches();
    // Which held pictures RequestHeldSketches asks for (null, the default: all of them). The
    // game leaves out those a scene shows from its start or never, which would only take
    // memory once painted.
    using AheadFilter = std::function<bool(const std::string& name)>;
    static void SetPaintAhead(AheadFilter worthIt);
    // In which order RequestHeldSketches asks for them: lower ranks first (what a scene shows
    // soonest, such as the jewels its board deals in its first second), names in their own
    // order among equal ranks. Null, the default: every name ranks the same.
    using AheadOrder = std::function<int(const std::string& name)>;
    static void SetPaintAheadOrder(AheadOrder rank);
    // The pictures waiting for a worker, in the order the workers will take them (those in
    // a worker's hand are not among them).
    [[nodiscard]] static std::vector<std::string> Queued();
    // How many pictures the workers are painting now: taken off the queue and not yet among
    // the finished ones.
    [[nodiscard]] static int InWorkersHands();
    // The scale of a sketch.
    static constexpr float kSketchScale = 0.25f;
    // Puts the pictures the worker has finished on their sprites, all together once it has
    // finished every one asked for; how many. Runs before each frame's draw list is built.
    static size_t TakeFinished();
    // Puts the pictures of `wanted` the worker has finished on their sprites at once, whatever
    // else it still paints; true when none of them waits for the worker any more (a new scene's
    // first drawing waits for its own pictures only, not for the effects it shows later).
    static bool TakeFinishedOf(const std::vector<SpritePtr>& wanted);
    // Repaints after a change of scale on a worker thread (where there are threads; the web
    // build paints one picture a frame instead). Off by default, so that headless runs paint
    // in a fixed order.
    static void SetBackgroundRepaint(bool on);
    // Pictures asked for and not yet on their sprites.
    [[nodiscard]] static bool Repainting();
    // Lets go of the named sprites that nothing but this cache holds (the art of a scene that
    // has ended); gives the bytes freed.
    static size_t ReleaseUnused();
    // Called now and then (about once a second) with the sprites on screen: a large picture
    // that was off the screen at two calls in a row goes back to its sketch (a loading panel
    // hidden for good, a pop-up closed), and its forms with it; shown again, it is painted at
    // once, so it never shows as a sketch. Gives the bytes freed.
    static size_t RestUnshown(const std::vector<const Sprite*>& onScreen);
    // For a painter that has made a form holding all of a large named picture at its own size
    // (a background drawn as painted): the picture's pixels go, its size and id stay, so the
    // form is still found. A painter that needs another form first calls RepaintDropped.
    // Gives the bytes freed (0 for a small or unnamed picture, which keeps its pixels).
    static size_t DropPixels(const Sprite& sprite);
    [[nodiscard]] static bool PixelsDropped(const Sprite& sprite) {
        return sprite.picture.image.pixels.empty() && !sprite.picture.image.Empty();
    }
    // Paints a picture whose pixels were dropped again, at once (it gets a new id).
    static void RepaintDropped(const Sprite& sprite);
    // Pictures of at least this many pixels rest when off the screen; smaller ones stay.
    static constexpr size_t kRestPixels = size_t{256} * 256;
    // Counts the times pictures went or were replaced: caches of forms made from pictures
    // drop theirs of pictures gone when it moves.
    [[nodiscard]] static uint64_t PicturesChanged();
};

}  // namespace engine
