#pragma once
// The screen's backdrop (the scenery under what moves) kept as squares of 32 x 32 canvas
// pixels, each taken from the canvas the first time it is redrawn after the backdrop's items
// are fixed. Only the squares something moved over are held: a level at rest keeps the few
// around the characters and the hint, a played board the board, a still menu none, where a
// whole copy of the screen would hold every pixel (9.6 MiB at 1080 x 2340). Each square is one
// page of the memory reserved for them, so pages never written cost nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/compositor.h"

namespace engine {

class BackdropTiles {
  public:
    static constexpr int kTile = 32;  // canvas pixels a side: 4 KiB, one page
    // Holds nothing for a canvas of that size; the memory of earlier squares goes.
    void Reset(int width, int height);
    // Holds nothing and keeps no memory.
    void Free() { Reset(0, 0); }
    [[nodiscard]] int Columns() const { return cols_; }
    [[nodiscard]] int Rows() const { return rows_; }
    [[nodiscard]] bool Has(int col, int row) const { return held_[Index(col, row)] == kHeld; }
    // Whether square (col, row) is held and was taken of the items `sign` stands for.
    [[nodiscard]] bool Holds(int col, int row, uint64_t sign) const {
        return Has(col, row) && signs_[Index(col, row)] == sign;
    }
    // Whether square (col, row) was redrawn before without being taken (it is marked so now):
    // a square redrawn once (a panel that appears) is seldom redrawn again, one redrawn twice
    // is where things move.
    bool RedrawnBefore(int col, int row);
    // Takes square (col, row) from the canvas (the backdrop's items alone painted there).
    // `sign` stands for the items painted there (Holds checks it; 0 when the caller keeps none).
    void Take(const Canvas32& canvas, int col, int row, uint64_t sign = 0);
    // Copies the part of square (col, row) inside `clip` onto the canvas.
    void Put(Canvas32& canvas, int col, int row, const PixelRect& clip) const;
    // The squares `r` touches are no longer held (their items changed): taken again when next
    // redrawn, which is at once where the change shows.
    void Forget(const PixelRect& r);
    // The memory its squares have written so far (a square forgotten keeps its page).
    [[nodiscard]] size_t Bytes() const { return touched_ * kTileBytes; }
    // The grid squares `r` touches, in tile units, clipped to the grid; false when none.
    bool TilesOf(const PixelRect& r, int& c0, int& r0, int& c1, int& r1) const;

  private:
    static constexpr size_t kTilePixels = static_cast<size_t>(kTile) * kTile;
    static constexpr size_t kTileBytes = kTilePixels * sizeof(uint32_t);
    [[nodiscard]] size_t Index(int col, int row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
    }
    struct FreeMemory {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    // Reserved page-aligned at the first square taken; the system gives a page memory only
    // once it is written.
    std::unique_ptr<uint32_t[], FreeMemory> pixels_;
    static constexpr uint8_t kRedrawn = 1, kHeld = 2;
    std::vector<uint8_t> held_;  // by square: 0, kRedrawn or kHeld
    std::vector<uint8_t> written_;
    std::vector<uint64_t> signs_;  // by square: what it was taken of
    size_t touched_ = 0;
};

}  // namespace engine
