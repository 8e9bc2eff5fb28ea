#pragma once
// Which parts of the screen changed between two frames. The window redraws and sends only
// those rectangles, so a screen where little moves costs little.
#include <vector>

#include "platform/render_list.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // top-left origin
    [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] long long Area() const { return static_cast<long long>(w) * h; }
    [[nodiscard]] bool Intersects(const PixelRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// `r` in screen units as canvas pixels, `sx` and `sy` canvas pixels to the unit: grown to whole
// pixels so that it covers every pixel the area touches, and clipped to the canvas.
[[nodiscard]] PixelRect ScaleToCanvas(const PixelRect& r, float sx, float sy, int canvasWidth,
                                      int canvasHeight);

// The screen area an item can touch, rotation and text included, clipped to the screen.
[[nodiscard]] PixelRect ItemBounds(const DrawItem& item, int width, int height);

// The rectangles to redraw to turn `before` into `after` on a width x height screen: none when
// nothing changed, the whole screen when the background changed or most of it moved.
// The same, with each list's ItemHash values already worked out (one per item). With
// `changedItems`, it also gets the bounds of every item that came, went or changed (none when
// the whole screen changed for another reason: the background or the order of the items),
// which lie inside the rectangles and cover far less where the changes are scattered.
[[nodiscard]] std::vector<PixelRect> DirtyRegions(const DrawList& before,
                                                  const std::vector<uint64_t>& beforeHashes,
                                                  const DrawList& after,
                                                  const std::vector<uint64_t>& afterHashes, int width,
                                                  int height, std::vector<PixelRect>* changedItems = nullptr);

// Rectangles that cover every `tile` x `tile` square of a width x height area that one of
// `rects` touches, and nothing else, without overlapping: squares in a row are joined, and a
// run of rows with the same squares is one rectangle. Many scattered changes are cheaper
// redrawn this way than as the few large rectangles that hold them all.
[[nodiscard]] std::vector<PixelRect> TileCover(const std::vector<PixelRect>& rects, int width, int height,
                                               int tile);
[[nodiscard]] std::vector<PixelRect> DirtyRegions(const DrawList& before, const DrawList& after, int width,
                                                  int height);

}  // namespace engine
