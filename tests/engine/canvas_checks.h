#pragma once
// Checks for the screen canvas's partial redraws: what it shows must be what a whole redraw of
// the same list would show.
#include <cstddef>
#include <cstdint>

#include "platform/render_list.h"
#include "platform/screen_canvas.h"

namespace enginetest {

// How many pixels of `partial` differ (in colour, alpha aside) from `list` drawn whole onto a
// fresh canvas of the same size.
inline int PixelsUnlikeAWholeRedraw(const engine::ScreenCanvas& partial, const engine::DrawList& list) {
    engine::ScreenCanvas whole;
    whole.Resize(partial.canvas().width, partial.canvas().height);
    whole.PaintWhole(list);
    int wrong = 0;
    for (size_t i = 0; i < whole.canvas().pixels.size(); ++i)
        wrong += (whole.canvas().pixels[i] & 0xFFFFFFu) != (partial.canvas().pixels[i] & 0xFFFFFFu);
    return wrong;
}

}  // namespace enginetest
