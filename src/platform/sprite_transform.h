#pragma once
// Turns part of a picture into exactly what a sprite looks like on screen: scaled to its drawn
// size, mirrored and rotated, with smooth (bilinear) sampling. Software drawing then only has
// to blend the result, which is much cheaper than scaling and rotating every frame.
#include <cstdint>
#include <memory>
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

// A part of a picture made ready for sampling: its texels premultiplied (0xAARRGGBB), its edge
// repeated one texel out on every side (tw = partW + 2 to the row). One block serves a picture
// drawn at any size: a background drawn straight while the window's size changes keeps its.
struct TexelBlock {
    std::vector<uint32_t> texels;
    int tw = 0, partW = 0, partH = 0;
    bool opaque = false;  // every texel has full alpha
    [[nodiscard]] size_t Bytes() const { return texels.capacity() * sizeof(uint32_t); }
};
// The block of `part` (cut to the picture); null when nothing of it is on the picture.
[[nodiscard]] std::shared_ptr<const TexelBlock> PrepareTexels(const Image& picture, SourceRect part);

// Samples a sprite's form as the compositor draws it: premultiplied 0xAARRGGBB pixels of
// `part` of `picture` in a w x h box, mirrored and turned as TransformSprite does it, with the
// same bilinear filter in fixed point on premultiplied texels (so within a level or two of
// Premultiply(TransformSprite(...)), and several times quicker). A form is its rows; a sprite
// drawn straight onto the canvas is the pieces of rows under the clip, the same pixels.
class FormSampler {
  public:
    FormSampler(const Image& picture, SourceRect part, int w, int h, float degrees, bool flipX);
    // The same from a block already prepared (null: an empty sampler).
    FormSampler(std::shared_ptr<const TexelBlock> texels, int w, int h, float degrees, bool flipX);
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
    // Neither turned nor mirrored by a turn: the form is the box itself, and its pixels can be
    // worked out a texel row at a time (UprightRows).
    [[nodiscard]] bool Upright() const { return s_ == 0 && c_ == 1; }
    // Every texel of the part has full alpha, so every pixel of the form has.
    [[nodiscard]] bool Opaque() const { return block_ && block_->opaque; }

  private:
    friend class UprightRows;
    friend class AcrossRows;
    // Where pixel 0 of `row` falls, and the step to the next pixel, in 16.16 fixed point: in
    // the unturned box (u, v) and in the padded part (sx, sy).
    struct RowStart {
        int64_t u, uStep, v, vStep, sx, sxStep, sy, syStep;
    };
    [[nodiscard]] RowStart StartOf(int row) const;

    std::shared_ptr<const TexelBlock> block_;
    const uint32_t* texels_ = nullptr;  // the block's, read for every pixel
    int tw_ = 0, partW_ = 0, partH_ = 0;
    int w_ = 0, h_ = 0, outW_ = 0, outH_ = 0;
    float c_ = 1, s_ = 0, scaleX_ = 1, scaleY_ = 1;
    bool flipX_ = false;
};

// a + (b - a) * t / 256 on all four channels of two premultiplied pixels, rounded; t is 0..256.
// Each channel is (a * (256 - t) + b * t + 128) / 256, which never carries into the next.
[[nodiscard]] inline uint32_t LerpTexels(uint32_t a, uint32_t b, uint32_t t) {
    const uint32_t u = 256 - t;
    const uint32_t rb = (((a & 0x00FF00FFu) * u + (b & 0x00FF00FFu) * t + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * u + ((b >> 8) & 0x00FF00FFu) * t + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// The size of what a w x h box turned `degrees` clockwise covers: the box itself when the turn
// is none, else its bounding rectangle in whole pixels. TransformSprite's result has this size.
void TurnedSize(int w, int h, float degrees, int& outW, int& outH);

}  // namespace engine
