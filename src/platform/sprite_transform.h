#pragma once
// Turns part of a picture into exactly what a sprite looks like on screen: scaled to its drawn
// size, mirrored and rotated, with smooth (bilinear) sampling. Software drawing then only has
// to blend the result, which is much cheaper than scaling and rotating every frame.
#include "platform/image.h"

namespace engine {

struct SourceRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// `part` of `picture` drawn into a w x h box, mirrored left-right when `flipX`, then turned
// `degrees` clockwise about the box's centre. A turned result is the size of the turned box's
// bounding rectangle, centred on the same point; corners outside the sprite are transparent.
[[nodiscard]] Image TransformSprite(const Image& picture, SourceRect part, int w, int h, float degrees,
                                    bool flipX);

// The size of what a w x h box turned `degrees` clockwise covers: the box itself when the turn
// is none, else its bounding rectangle in whole pixels. TransformSprite's result has this size.
void TurnedSize(int w, int h, float degrees, int& outW, int& outH);

}  // namespace engine
