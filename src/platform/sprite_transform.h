#pragma once
// Turns part of a picture into exactly what a sprite looks like on screen: scaled to its drawn
// size, mirrored and rotated, with smooth (bilinear) sampling. Software drawing then only has
// to blend the result, which is much cheaper than scaling and rotating every frame.
#include <cstdint>
#include <vector>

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

// Samples a sprite's form as the compositor draws it: premultiplied 0xAARRGGBB pixels of
// `part` of `picture` in a w x h box, mirrored and turned as TransformSprite does it, with the
// same bilinear filter in fixed point on premultiplied texels (so within a level or two of
// Premultiply(TransformSprite(...)), and several times quicker). A form is its rows; a sprite
// drawn straight onto the canvas is the pieces of rows under the clip, the same pixels.
class FormSampler {
  public:
    FormSampler(const Image& picture, SourceRect part, int w, int h, float degrees, bool flipX);
    [[nodiscard]] bool Empty() const { return outW_ <= 0 || outH_ <= 0; }
    // The form's size (TurnedSize of the box).
    [[nodiscard]] int Width() const { return outW_; }
    [[nodiscard]] int Height() const { return outH_; }
    // Pixels `from` .. `to` - 1 of row `row` (both inside the form) into `out`; clear outside
    // the turned box.
    void Row(int row, int from, int to, uint32_t* out) const;
    // The first and one past the last pixel of `row` that can be inside the turned box, within
    // `from` .. `to` (a pixel of slack either side; Row clears what is outside).
    void Span(int row, int& from, int& to) const;

  private:
    std::vector<uint32_t> texels_;  // the part, premultiplied, its edge repeated one texel out
    int tw_ = 0, partW_ = 0, partH_ = 0;
    int w_ = 0, h_ = 0, outW_ = 0, outH_ = 0;
    float c_ = 1, s_ = 0, scaleX_ = 1, scaleY_ = 1;
    bool flipX_ = false;
};

// The size of what a w x h box turned `degrees` clockwise covers: the box itself when the turn
// is none, else its bounding rectangle in whole pixels. TransformSprite's result has this size.
void TurnedSize(int w, int h, float degrees, int& outW, int& outH);

}  // namespace engine
