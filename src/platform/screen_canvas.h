#pragma once
// The screen as our compositor draws it, shared by the desktop window and the browser: a
// canvas the size of the output (the screen, or on a high-density display several canvas
// pixels to each screen unit), the last frame's list (to find what changed) and a backdrop
// of the first items of the list while they stay the same. A backend sends only the
// rectangles an update returns.
#include <memory>
#include <vector>

#include "platform/backdrop_tiles.h"
#include "platform/compositor.h"
#include "platform/dirty_regions.h"
#include "platform/painter.h"
#include "platform/render_list.h"

namespace engine {

class ScreenCanvas {
  public:
    // A new output size; the next update redraws everything.
    void Resize(int width, int height);
    // The same, drawn straight into `memory` (width x height pixels, rows width apart, such as
    // a window's own), which must stay alive until the next resize.
    void ResizeInto(uint32_t* memory, int width, int height);
    // The output lost its pixels (a window uncovered): the next update redraws everything.
    void Invalidate() { full_ = true; }
    [[nodiscard]] bool NeedsWholeRedraw() const { return full_ || !haveLast_; }
    // How many of the list's first items the kept backdrop holds (0: none).
    [[nodiscard]] size_t BackdropItems() const { return backdropHashes_.size(); }
    // The memory the backdrop's squares hold.
    [[nodiscard]] size_t BackdropBytes() const { return backdrop_.Bytes(); }
    // Draws what changed since the last list and keeps `list`; returns the redrawn rectangles
    // (none when nothing on screen changed).
    std::vector<PixelRect> Update(DrawList&& list);
    // Makes the sprite forms a drawing of `list` at this size will draw (see Painter).
    size_t PrepareForms(const DrawList& list) {
        return painter_->PrepareForms(list, canvas_.width, canvas_.height);
    }
    // Draws `list` whole (a screenshot) and keeps it as the last frame.
    void PaintWhole(const DrawList& list);
    [[nodiscard]] const Canvas32& canvas() const { return canvas_; }
    [[nodiscard]] Canvas32& canvas() { return canvas_; }
    [[nodiscard]] const Painter& painter() const { return *painter_; }

  private:
    void Resized();
    [[nodiscard]] std::vector<uint64_t> Looks(const DrawList& list) const;
    [[nodiscard]] std::vector<PixelRect> CanvasRegions(std::vector<PixelRect> regions) const;
    // Canvas rows the picture moves down (up when below 0) when `list` shows the last one's
    // world scrolled by whole pixels; 0 when it is no such scroll.
    [[nodiscard]] int ScrollRows(const DrawList& list) const;
    // Draws a scrolled list: the rows that stay are moved, and only the rows uncovered and what
    // else changed (the items that stay on the screen while the world scrolls under them, items
    // that came or went) are drawn again. Returns the whole canvas (every pixel moved).
    std::vector<PixelRect> Scroll(DrawList&& list, std::vector<uint64_t>&& hashes, int rows);
    // Paints `painted` (canvas rectangles) of `list` onto `target`, from the backdrop's `from`
    // items on (0: all of them); `take` lets the backdrop keep squares redrawn again.
    void PaintParts(const DrawList& list, Canvas32& target, const std::vector<PixelRect>& painted,
                    size_t from, bool take);
    // The changed rectangles of `list` against `before`, and the squares to paint for them.
    void ChangedParts(const DrawList& before, const std::vector<uint64_t>& beforeHashes, const DrawList& list,
                      const std::vector<uint64_t>& hashes, std::vector<PixelRect>& regions,
                      std::vector<PixelRect>& painted) const;
    // The last list's `painted` rectangles under its veil, item `veil` (see below): what lies
    // under the veil is brought up to date on its own canvas, from the backdrop's `from` items
    // on, then the veil and what is over it are blended on a copy of that.
    void PaintVeiled(size_t veil, size_t from, const std::vector<PixelRect>& painted, const DrawList& before,
                     const std::vector<uint64_t>& beforeHashes, bool beforeVeiled);
    void DropVeil();
    size_t BackdropFor(const DrawList& list, const std::vector<uint64_t>& hashes, bool wholeRedraw);
    size_t MakeBackdrop(const DrawList& list, const std::vector<uint64_t>& hashes, size_t length);
    bool MendBackdrop(const DrawList& list, const std::vector<uint64_t>& hashes);
    void CountSteady(const std::vector<uint64_t>& hashes);
    [[nodiscard]] size_t DepthUnder(const PixelRect& square) const;
    void FillUnder(Canvas32& target, const PixelRect& square, bool take, size_t depth, size_t from);

    Canvas32 canvas_;
    std::unique_ptr<Painter> painter_ = std::make_unique<Painter>();
    DrawList last_;
    std::vector<uint64_t> lastHashes_;
    bool haveLast_ = false;
    bool full_ = true;
    static constexpr int kBackdropAfterFrames = 10;
    static constexpr int kTile = BackdropTiles::kTile;  // canvas pixels a side of the squares redrawn
    BackdropTiles backdrop_;
    std::vector<uint64_t> backdropHashes_;
    DrawList backdropList_;          // the items it was drawn with
    std::vector<int> steadyRuns_;    // by place in the list: updates it has looked the same
    std::vector<PixelRect> bounds_;  // the last list's items on the canvas
    std::vector<size_t> unsteady_;   // past the backdrop's items, those that changed lately
    DrawList underList_;             // the first underDepth_ items of the last list
    size_t underDepth_ = 0;
    size_t steadyLength_ = 0;
    int steadyFrames_ = 0;
    size_t backdropLength_ = 0;  // how many items the last backdrop held
    bool newSize_ = false;       // resized since the last update
    bool resizedLast_ = false;   // the last update was the first at a new size
    // A veil is a translucent picture over the whole screen whose colour changes frame by
    // frame (the red flash of a match): every pixel it covers changes, but what lies under it
    // mostly does not. While one shows, what lies under it is kept on a canvas of its own and
    // painted only where it changed, and each frame is that canvas with the veil and the items
    // over it blended on, instead of every layer of the screen drawn again.
    Canvas32 underVeil_;
    DrawList underVeilList_;  // the items under the veil it shows
    std::vector<uint64_t> underVeilHashes_;
    bool veiled_ = false;  // underVeil_ holds what lies under the last frame's veil
    uint64_t veilHash_ = 0;
    int veilStill_ = 0;  // frames the veil has held still
    static constexpr int kVeilStillFrames = 30;
    int framesUnveiled_ = 0;
    static constexpr int kKeepUnderVeilFrames = 120;

  public:
    // The index of the list's veil: its topmost sprite covering the whole screen, translucent
    // and upright; the list's size when there is none.
    [[nodiscard]] static size_t VeilOf(const DrawList& list);
    // Whether the item is drawn with no alpha at all, so leaves every pixel as it is.
    [[nodiscard]] static bool Unseen(const DrawItem& item);
    // Whether what lies under a veil is being kept (for tests and the memory report).
    [[nodiscard]] bool KeepsUnderVeil() const { return veiled_; }
};

}  // namespace engine
