// The golden rim around the board's outline. Every piece shades by t, the distance from the
// nearest cell edge over the 16 px thickness (0 at the cell, 1 outside), so strips and
// corners join without seams. Grain repeats every 96 px so neighbouring strips line up.
#include <string>

#include "art/noise.h"
#include "art/painters.h"
#include "art/raster.h"

namespace art {

namespace {

constexpr int kThick = 16;

Color RimColour(float t, float along) {
    const Color dark = Hex(0x4a2606), mid = Hex(0xc48a26), light = Hex(0xffe7a0);
    float lit = 0.9f - 0.75f * t;
    lit += 0.25f * std::exp(-std::pow((t - 0.38f) / 0.09f, 2.0f));  // raised bead along the rim
    if (t < 0.1f) lit = 0.55f;                                      // dark seam against the cell
    if (t > 0.88f) lit *= 0.45f;                                    // dark outer lip
    float grain = ValueNoise(along, t * 40, 12, 31u, 8, 0) - 0.5f;
    return Ramp(dark, mid, light, Clamp01(lit + 0.12f * grain));
}

// Straight strip; `side` 0 bottom, 1 top, 2 left, 3 right of the cell.
engine::SpriteImage Strip(int side) {
    const bool horizontal = side < 2;
    Canvas c(horizontal ? 96 : kThick, horizontal ? kThick : 96);
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        for (int x = 0; x < c.PixelsWide(); ++x) {
            float fx = c.CentreX(x), fy = c.CentreY(y);
            float t = 0, along = horizontal ? fx : fy;
            switch (side) {
                case 0:
                    t = fy / kThick;
                    break;
                case 1:
                    t = 1 - fy / kThick;
                    break;
                case 2:
                    t = 1 - fx / kThick;
                    break;
                default:
                    t = fx / kThick;
                    break;
            }
            c.Put(x, y, RimColour(t, along), 1.0f);
        }
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

// Outer corner k (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right of a cell): a
// quarter disc centred on the cell's corner, which is the image corner nearest the cell.
engine::SpriteImage OuterCorner(int k) {
    Canvas c(kThick, kThick);
    const Vec2 pivot{(k == 0 || k == 2) ? static_cast<float>(kThick) : 0.0f,
                     (k == 0 || k == 1) ? static_cast<float>(kThick) : 0.0f};
    Fill(
        c, {0, 0, kThick, kThick}, [&](Vec2 p) { return SdCircle(p, pivot, kThick); },
        [&](Vec2 p, float) {
            float r = Length(p - pivot);
            float ang = std::atan2(std::fabs(p.y - pivot.y), std::fabs(p.x - pivot.x));
            return RimColour(Clamp01(r / kThick), ang * kThick);
        });
    return c.ToSprite(kBoardPixelsPerUnit);
}

// Inner corner k (4: cells left and up, 5: right and up, 6: left and down, 7: right and down):
// fills the square inside the hole where the two strips overlap, with a mitred joint.
engine::SpriteImage InnerCorner(int k) {
    Canvas c(kThick, kThick);
    const bool cellLeft = (k == 4 || k == 6), cellUp = (k == 4 || k == 5);
    for (int y = 0; y < c.PixelsHigh(); ++y) {
        for (int x = 0; x < c.PixelsWide(); ++x) {
            const float fx = c.CentreX(x), fy = c.CentreY(y);
            float dx = cellLeft ? fx : kThick - fx;
            float dy = cellUp ? fy : kThick - fy;
            float t = std::fmin(dx, dy) / kThick;
            float along = dx < dy ? fy : fx;
            c.Put(x, y, RimColour(t, along), 1.0f);
        }
    }
    return c.ToSprite(kBoardPixelsPerUnit);
}

}  // namespace

void AddFrameArt(ArtList& list) {
    for (int k = 0; k < 4; ++k) list.push_back({"border/" + std::to_string(k), [k] { return Strip(k); }});
    for (int k = 0; k < 4; ++k)
        list.push_back({"corner/" + std::to_string(k), [k] { return OuterCorner(k); }});
    for (int k = 4; k < 8; ++k)
        list.push_back({"corner/" + std::to_string(k), [k] { return InnerCorner(k); }});
}

}  // namespace art
