#pragma once
// The page's <canvas> and how our compositor's pixels reach it: putImageData of each changed
// rectangle (the default), or with ?upload=webgl in the address a WebGL 2 texture updated in
// place and drawn over the canvas. Both were measured; see the README's figures.
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/dirty_regions.h"

namespace engine {

class CanvasUpload {
  public:
    // Sizes the canvas to the window (see web_canvas.cpp) and writes its CSS size and its pixel
    // buffer's size to `size` (width, height, buffer width, buffer height).
    void Fit(const std::string& selector, double maxPixelRatio, int size[4]);
    // Copies one changed rectangle of `canvas`.
    void Send(const Canvas32& canvas, const PixelRect& rect);
    // Shows what was sent this frame.
    void Show(const Canvas32& canvas);

  private:
    bool webgl_ = false;
    std::vector<uint32_t> staging_;
};

}  // namespace engine
