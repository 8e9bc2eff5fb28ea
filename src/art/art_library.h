#pragma once
// Every picture of the game, drawn on the CPU at start-up. Pictures are deterministic and
// never draw from the game's random generator.
//
// Board pictures: 96 pixels per world unit (one cell = 96 x 96 px), pivot at the centre.
//   "jewel/0".."jewel/6"  the ordinary kinds, 96x96, each its own colour and silhouette:
//                         0 red round, 1 orange cushion, 2 yellow diamond, 3 green emerald cut,
//                         4 blue teardrop, 5 purple triangle, 6 white six-point star
//   "jewel/8"             the colour jewel (rainbow sphere), 96x96
//   "jewel/99"            the star piece (golden five-point star), 96x96
//   "power/1".."power/4"  marks drawn over a jewel, transparent outside, 96x96:
//                         1 bomb ring with sparks, 2 row blast (horizontal arrows),
//                         3 column blast (vertical arrows), 4 time (clock badge, lower right)
//   "cell/0"              plain cell tile, 96x96
//   "cell/1".."cell/3"    layered cells with 1, 2, 3 slabs (also fine over a plain cell)
//   "cell/4"              lock overlay (chains and padlock), transparent background
//   "cell/5"              ice overlay (frosted pane)
//   "cell/6".."cell/9"    generic obstacle overlay (dashed glowing ring)
//   "ui/select"           glowing square frame for the selected jewel, 96x96
//   "fx/hint"             soft glow ring, 96x96
//   "fx/crash" 128x128, "fx/spark" 32x32, "fx/blast" 192x192, "fx/arrow_h" 96x32,
//   "fx/arrow_v" 32x96, "fx/bolt" 32x192 (pivot bottom centre), "fx/lockbreak",
//   "fx/icebreak", "fx/layerbreak" 96x96, "fx/timeplus" 64x64.
//   "fx/redglass", "fx/crackedglass" 480x800 screen overlays, 80 px per unit (like backgrounds).
//
// Board frame (96 px per unit, pivot centre). Each strip lies wholly OUTSIDE its cell, against
// the cell's side, and spans the side's full 96 px; its 16 px thickness runs from the cell edge
// (lighter) outward (darker). Corners are 16x16 squares.
//   "border/0" bottom strip 96x16   centre at cell centre + (0, -0.5 - 1/12) units
//   "border/1" top strip 96x16      + (0, +0.5 + 1/12)
//   "border/2" left strip 16x96     + (-0.5 - 1/12, 0)
//   "border/3" right strip 16x96    + (+0.5 + 1/12, 0)
//   "corner/0".."corner/3" outer corners (top-left, top-right, bottom-left, bottom-right of a
//     cell): the square diagonally outside that cell corner, where the two strips' ends meet;
//     a quarter disc of radius 16 centred on the cell corner. Centre at cell centre +
//     (-/+ (0.5 + 1/12), +/- (0.5 + 1/12)).
//   "corner/4".."corner/7" inner corners inside a hole: the square inside the hole at the
//     corner point P shared by the hole and its two cell neighbours, opaque, covering the
//     overlap of the two strips with a mitred joint. With the anchor of the frame builder
//     (P = anchor + (0.5, 0.5)): 4 (cells left and up) centre P + (+1/12, -1/12);
//     5 (right, up) P + (-1/12, -1/12); 6 (left, down) P + (+1/12, +1/12);
//     7 (right, down) P + (-1/12, +1/12). FramePieceOffset gives these offsets.
//
// Interface pictures: screen pixels (1 px per unit), pivot centre; reference screen 480x800.
//   "ui/panel" 400x300 (uniform 24 px border, 9-slice friendly), "ui/button" 180x64,
//   "ui/button_small" 64x64, "ui/icon_pause", "ui/icon_play", "ui/icon_home",
//   "ui/icon_restart", "ui/icon_next", "ui/icon_sound_on", "ui/icon_sound_off",
//   "ui/icon_music_on", "ui/icon_music_off", "ui/icon_video" 48x48 (white on transparent),
//   "ui/star_gold", "ui/star_empty" 64x64, "ui/bar_bg", "ui/bar_fill", "ui/bar_fill_boss"
//   300x24, "ui/clock" 40x40, "ui/logo" 200x200 gem emblem,
//   "map/button" 72x72 open level, "map/button_done" 72x72 level with stars,
//   "map/button_locked" 72x72, "map/starpoint" 48x64 (pivot bottom centre), "map/path_dot" 16x16.
//
// Backgrounds: 80 px per unit, pivot centre.
//   "bg/play0".."bg/play3" 480x800 (dusk mountains, crystal cave, night forest, sunset sea),
//   "bg/home", "bg/loading" 480x800, "bg/map" 480x1600 (tiles seamlessly top to bottom).
//
// Characters (80 px per unit), drawn in parts that the skeleton poses:
//   "char/<who>/body" 96x96 pivot (0.5, 4/96) at the feet, "char/<who>/head" 96x96 pivot
//   (0.5, 0.16875) at the chin, "char/<who>/arm" 32x64 pivot (0.5, 55/64) at the shoulder, for
//   who = player1, player2, boss1, boss2, boss3; "char/bubble/body" 112x112 pivot (0.5, 0.1);
//   "char/stage/normal1|normal2|boss1|boss2|boss3" 464x200 small backgrounds, pivot centre.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/image.h"

namespace art {

// Every name the library can draw.
const std::vector<std::string>& AllNames();

// Draws one picture; an unknown name gives a visible magenta placeholder and logs once.
// With a scale, the picture is painted that many times larger each way (for a large screen)
// with the same world size, pivot and shapes; scale 1 gives the pictures as listed above.
// Safe to call from several threads at once.
engine::SpriteImage Draw(const std::string& name, float scale = 1.0f);

// Where a frame piece's centre sits, in world units, relative to the frame builder's anchor
// cell centre (for "border/k" pass isCorner = false, for "corner/k" true).
struct Offset {
    float x = 0, y = 0;
};
Offset FramePieceOffset(bool isCorner, int index);

}  // namespace art
