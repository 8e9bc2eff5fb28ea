/*
 * Keeps 32-pixel squares of a canvas and copies them back, so that what they show need not be
 * painted again. Reset lays out the grid and must come first. RedrawnBefore marks a square on its
 * first redraw, Take copies it in and makes it held, and Forget drops it back to merely redrawn.
 * Put reads what Take stored, so the square must be held by then.
 */
#include "platform/backdrop_tiles.h"

#include <algorithm>
#include <cstring>

namespace engine {

void BackdropTiles::Reset(int width, int height) {
    pixels_.reset();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so that a partial square covers the edge: width 1080 gives 34 columns, the last 24
    // pixels wide.
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    held_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
    written_.assign(held_.size(), 0);
    signs_.assign(held_.size(), 0);
    touched_ = 0;
}

void BackdropTiles::Take(const Canvas32& canvas, int col, int row, uint64_t sign) {
    if (!pixels_) {
        // Whole pages, aligned, so that each square is exactly one; nothing is written here.
        pixels_.reset(static_cast<uint32_t*>(std::aligned_alloc(kTileBytes, held_.size() * kTileBytes)));
        if (!pixels_) return;  // no memory: the squares are painted every time instead
    }
    const size_t i = Index(col, row);
    uint32_t* tile = pixels_.get() + i * kTilePixels;
    const int x0 = col * kTile, y0 = row * kTile;
    const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
    for (int y = 0; y < h; ++y)
        std::memcpy(tile + static_cast<size_t>(y) * kTile,
                    canvas.Data() + static_cast<size_t>(y0 + y) * static_cast<size_t>(canvas.width) + x0,
                    static_cast<size_t>(w) * sizeof(uint32_t));
    // Set only after the copy; when the allocation fails the square stays unheld.
    held_[i] = kHeld;
    signs_[i] = sign;
    // Forget leaves written_ alone, so a square taken again is not counted twice.
    if (!written_[i]) {
        written_[i] = 1;
        ++touched_;
    }
}

bool BackdropTiles::RedrawnBefore(int col, int row) {
    uint8_t& state = held_[Index(col, row)];
    const bool before = state == kRedrawn;
    // A held square stays held and answers false.
    if (state == 0) state = kRedrawn;
    return before;
}

void BackdropTiles::Put(Canvas32& canvas, int col, int row, const PixelRect& clip) const {
    const int tx = col * kTile, ty = row * kTile;
    const int x0 = std::max(tx, clip.x), x1 = std::min({tx + kTile, clip.x + clip.w, width_, canvas.width});
    const int y0 = std::max(ty, clip.y), y1 = std::min({ty + kTile, clip.y + clip.h, height_, canvas.height});
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t* tile = pixels_.get() + Index(col, row) * kTilePixels;
    for (int y = y0; y < y1; ++y)
        std::memcpy(canvas.Data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + x0,
                    tile + static_cast<size_t>(y - ty) * kTile + (x0 - tx),
                    static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
}

bool BackdropTiles::TilesOf(const PixelRect& r, int& c0, int& r0, int& c1, int& r1) const {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return false;
    c0 = x0 / kTile;
    r0 = y0 / kTile;
    // Last column, inclusive: a right edge at 64 ends in column 1, not 2.
    c1 = (x1 - 1) / kTile;
    r1 = (y1 - 1) / kTile;
    return true;
}

void BackdropTiles::Forget(const PixelRect& r) {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!TilesOf(r, c0, r0, c1, r1)) return;
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            uint8_t& state = held_[Index(col, row)];
            // Not back to 0, so the next RedrawnBefore answers true at once.
            if (state == kHeld) state = kRedrawn;
        }
}

}  // namespace engine
