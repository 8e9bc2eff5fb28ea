#pragma once
// A plain picture to draw charts on (filled rectangles and lines of text) and write as a PNG.
// Reports use it; the game's own screens draw through the backend instead.
#include <memory>
#include <string>

#include "platform/image.h"

namespace engine {

class PlotCanvas {
  public:
    // An opaque picture of w × h pixels; Ok() is false when it could not be made.
    PlotCanvas(int w, int h);
    ~PlotCanvas();
    PlotCanvas(const PlotCanvas&) = delete;
    PlotCanvas& operator=(const PlotCanvas&) = delete;

    [[nodiscard]] bool Ok() const;
    // Fills the rectangle with an opaque colour (the alpha of `c` is ignored).
    void Fill(int x, int y, int w, int h, Rgba c) const;
    // Whether Text can draw: false when the font is missing.
    [[nodiscard]] bool HasFont() const;
    // One line of text, its top-left corner at (x, y), blended over what is there.
    void Text(const std::string& text, int x, int y, Rgba c) const;
    bool SavePng(const std::string& path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
