#pragma once
// Draws a frame's list onto a canvas with our compositor, the whole screen or only a part of
// it. Sprites are kept ready as they appear on screen (size, mirror, angle to the degree) and
// texts as rendered lines, so a frame where little changes only blends.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/compositor.h"
#include "platform/dirty_regions.h"
#include "platform/render_list.h"
#include "platform/sprite_transform.h"
#include "platform/text_layout.h"

namespace engine {

class Painter {
  public:
    // `maxCachedPixels` bounds the ready sprite forms kept between frames; the forms the
    // frame being painted uses always stay, even when they alone pass it.
    explicit Painter(size_t maxCachedPixels = kDefaultCachedPixels) : maxCachedPixels_(maxCachedPixels) {}
    // A new bound, e.g. for a new screen size; it is applied as forms are made.
    void SetCacheLimit(size_t maxCachedPixels) { maxCachedPixels_ = maxCachedPixels; }
    // Bounds for a screen of that many pixels: room for the scenery and a board of sprites a
    // few times over, never below a small floor.
    [[nodiscard]] static size_t CacheLimitFor(size_t screenPixels) {
        return std::max<size_t>(kMinCachedPixels, screenPixels * kScreensCached);
    }
    // The list now on screen (kept by the caller while it is), whose forms a full cache keeps
    // even when a paint of part of the screen does not draw them; null for none.
    void SetOnScreen(const DrawList* list) { onScreen_ = list; }
    // The paints that follow, until the next call, are the parts of one frame. Without it
    // every paint counts as a frame of its own.
    void BeginFrame() {
        ++frame_;
        framed_ = true;
    }
    // Makes ahead the forms a paint of `list` onto a canvas of that size will draw (not those
    // of pictures drawn straight: too large for a form, or scrolled through), so that the
    // paint itself only blends: a new scene's first drawing is spread over two frames. Gives
    // how many it made.
    size_t PrepareForms(const DrawList& list, int canvasWidth, int canvasHeight);
    // How many forms have been made so far (each made once while it stays cached).
    [[nodiscard]] uint64_t FormsMade() const { return formsMade_; }
    // How many items its paints have drawn so far (an item once for each part of the screen
    // it is drawn in).
    [[nodiscard]] uint64_t ItemsDrawn() const { return itemsDrawn_; }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();
    // Draws `list` (in screen units) scaled onto `canvas`; with `clip`, only that part of it.
    // With `from` above 0 the items before it are taken as already drawn: on the canvas, or
    // in `under` (a backdrop of the canvas's size), copied from it unless a later item hides
    // the whole clip anyway.
    void Paint(const DrawList& list, Canvas32& canvas, const PixelRect* clip = nullptr, size_t from = 0,
               const Canvas32* under = nullptr);
    // The same with `under` putting what lies under the items from `from` on in the area it is
    // given (the clip), before they are drawn; it may paint with this painter.
    using Underlay = std::function<void(const PixelRect& area)>;
    void Paint(const DrawList& list, Canvas32& canvas, const PixelRect* clip, size_t from,
               const Underlay& under);

    // What decides the pixels `item` leaves on a canvas of `sx` x `sy` canvas pixels to the
    // screen unit, as one number: for a sprite, its form (picture, part, size in whole pixels,
    // whole degrees, mirror), the whole pixel it is drawn at and its tint in 8-bit steps; for
    // texts and rectangles, ItemHash. Two items with the same number leave the same pixels, so
    // a part that moved by less than the rounding (a body breathing by a fraction of a pixel,
    // a head turning by a fraction of a degree) is not drawn again.
    [[nodiscard]] static uint64_t CanvasLook(const DrawItem& item, float sx, float sy);
    [[nodiscard]] static std::vector<uint64_t> CanvasLooks(const DrawList& list, float sx, float sy);

    static constexpr size_t kDefaultCachedPixels = size_t{24} * 1024 * 1024;  // about 96 MiB of ready forms
    // A play screen's forms (backdrop, cells, jewels, frame, panels) come to about three
    // screens' worth of pixels; four leave room for what an effect adds.
    static constexpr size_t kScreensCached = 4;
    static constexpr size_t kMinCachedPixels = size_t{1536} * 1024;

  private:
    struct Ready {
        ReadyImage image;
        uint64_t lastUsed = 0;
        uint64_t paints = 0;  // how many paints drew it
        uint64_t lastFrame = 0;
        uint64_t frames = 0;  // how many frames drew it
    };
    struct TextLine {
        std::string text;
        int px = 0;
        ReadyImage image;
    };
    // Which form an item drawn w x h canvas pixels needs, and its cache key.
    struct Form {
        SourceRect part;
        int iw = 0, ih = 0, degrees = 0;
        uint64_t key = 0;
        // False: nothing to draw, or (unless `anySize`) too large for a form.
        bool Of(const DrawItem& it, float w, float h, bool anySize = false);
    };
    // The item's form, or null: nothing to draw, or (with `direct` set) a form not worth
    // keeping or a picture `tooLarge` for a form, to be drawn straight onto the canvas
    // with `direct` at (atX, atY).
    // Paint with an underlay, which is `underCanvas` copied when it is one.
    void PaintOver(const DrawList& list, Canvas32& canvas, const PixelRect* clip, size_t from,
                   const Underlay& under, const Canvas32* underCanvas);
    const ReadyImage* SpriteForm(const DrawItem& it, float x, float y, float w, float h, int& atX, int& atY,
                                 Form* direct, bool tooLarge = false);
    void DrawText(const DrawItem& it, float sx, float sy, Canvas32& canvas, const PixelRect& clip);
    const ReadyImage& Line(const std::string& text, int px);
    const FormSampler& Sampler(const DrawItem& it, const Form& f);
    // Drops forms until they hold `limit` pixels (never those of this paint or on screen).
    void MakeRoom(size_t limit);
    [[nodiscard]] std::unordered_set<uint64_t> FormsOnScreen() const;
    void DropUnused();
    void StateMemory();

    size_t maxCachedPixels_;
    std::unordered_map<uint64_t, Ready> forms_;
    size_t formPixels_ = 0;
    size_t statedBytes_ = 0;
    uint64_t formsMade_ = 0;
    uint64_t itemsDrawn_ = 0;
    uint64_t picturesChanged_ = 0;  // Sprites::PicturesChanged() when the forms were last sorted
    const DrawList* onScreen_ = nullptr;
    float lastScaleX_ = 1, lastScaleY_ = 1;  // canvas pixels to the screen unit, last paint  // what this
                                             // painter last added to the memory report
    uint64_t paintCount_ = 0;
    uint64_t frame_ = 0;
    bool framed_ = false;
    // Forms drawn straight onto the canvas, by key, with the frame they were last asked for
    // and where: one asked for again in a later frame (steady) or at another place in the same
    // frame (shared by several items) gets a form.
    struct DirectSeen {
        uint64_t frame = 0;
        int x = 0, y = 0;
    };
    std::unordered_map<uint64_t, DirectSeen> directSeen_;
    std::unordered_map<uint64_t, FormSampler> samplers_;  // of this frame's straight drawing
    // The texels of pictures too large for a form, by sprite and part, with the frame they were
    // last drawn in; they go once unused for kKeepBlockFrames or when their picture does, unless
    // they hold all that is left of a picture on screen.
    struct Block {
        std::shared_ptr<const TexelBlock> texels;
        uint64_t frame = 0;
        std::unique_ptr<AcrossRows> across;  // for the last size and columns drawn
        uint64_t acrossKey = 0;
        uint64_t spriteId = 0;
        bool holdsPicture = false;      // the picture's own pixels went: these are all of it
        bool acrossWhileDrawn = false;  // the rows go soon after it is no longer drawn
    };
    Block& BlockOf(const DrawItem& it, const Form& f);
    std::shared_ptr<const TexelBlock> TexelsFor(const DrawItem& it, const Form& f);
    [[nodiscard]] std::shared_ptr<const TexelBlock> HeldTexels(const DrawItem& it, const Form& f) const;
    void KeepOnlyTexels(const DrawItem& it, const Form& f);
    [[nodiscard]] std::unordered_set<uint64_t> SpritesOnScreen() const;
    // With `whileDrawn`, the rows go once the picture has not been drawn for kOneOffFrames.
    AcrossRows* KeptRows(const DrawItem& it, const Form& f, int atX, int canvasWidth,
                         bool whileDrawn = false);
    std::unordered_map<uint64_t, Block> blocks_;
    static constexpr uint64_t kKeepBlockFrames = 300;
    static constexpr uint64_t kOneOffFrames = 30;  // how long a form drawn in one frame stays
    // By sprite: how often its forms (of a new size or turn) were new when asked for, a
    // running average that weighs the last few most; above kDirectAbove new forms are drawn
    // straight, and above kKeepTexelsAbove its texels are kept for the forms it still makes.
    std::unordered_map<uint64_t, float> formMisses_;
    static constexpr float kMissWeight = 0.2f, kDirectAbove = 0.6f, kKeepTexelsAbove = 0.3f;
    // Frames a sprite's only form is drawn in before its large picture's pixels go.
    static constexpr uint64_t kSteadyFrames = 3;
    void DropPixelsOfOnlyForm(const DrawItem& it, const Form& f);
    std::unordered_set<std::string> repaintedAfterDrop_;  // sprites painted again after their pixels went
    uint64_t samplersFrame_ = 0;
    std::list<TextLine> lines_;  // most recently used first
    // Texts laid out in their boxes, by text, size and box.
    std::unordered_map<std::string, FittedText> layouts_;
};

}  // namespace engine
