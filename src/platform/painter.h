#pragma once
// Draws a frame's list onto a canvas with our compositor, the whole screen or only a part of
// it. Sprites are kept ready as they appear on screen (size, mirror, angle to the degree) and
// texts as rendered lines, so a frame where little changes only blends.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/compositor.h"
#include "platform/dirty_regions.h"
#include "platform/render_list.h"
#include "platform/text_layout.h"

namespace engine {

class Painter {
  public:
    // `maxCachedPixels` bounds the ready sprite forms kept between frames; the forms the
    // frame being painted uses always stay, even when they alone pass it.
    explicit Painter(size_t maxCachedPixels = kDefaultCachedPixels) : maxCachedPixels_(maxCachedPixels) {}
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();
    // Draws `list` (in screen units) scaled onto `canvas`; with `clip`, only that part of it.
    // With `from` above 0 the items before it are taken as already on the canvas.
    void Paint(const DrawList& list, Canvas32& canvas, const PixelRect* clip = nullptr, size_t from = 0);

    static constexpr size_t kDefaultCachedPixels = 24 * 1024 * 1024;  // about 96 MiB of ready forms

  private:
    struct Ready {
        ReadyImage image;
        uint64_t lastUsed = 0;
    };
    struct TextLine {
        std::string text;
        int px = 0;
        ReadyImage image;
    };
    const ReadyImage* SpriteForm(const DrawItem& it, float x, float y, float w, float h, int& atX, int& atY);
    void DrawText(const DrawItem& it, float sx, float sy, Canvas32& canvas, const PixelRect& clip);
    const ReadyImage& Line(const std::string& text, int px);
    void DropUnused(bool all);
    void StateMemory();

    size_t maxCachedPixels_;
    std::unordered_map<uint64_t, Ready> forms_;
    size_t formPixels_ = 0;
    size_t statedBytes_ = 0;  // what this painter last added to the memory report
    uint64_t paintCount_ = 0;
    std::list<TextLine> lines_;  // most recently used first
    // Texts laid out in their boxes, by text, size and box.
    std::unordered_map<std::string, FittedText> layouts_;
};

}  // namespace engine
