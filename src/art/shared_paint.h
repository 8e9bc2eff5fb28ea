#pragma once
// Motifs that more than one painter file uses.
#include "art/canvas.h"
#include "art/geometry.h"

namespace art {

// Clock face with a coloured rim (time power, interface clock, time badge).
void PaintClock(Canvas& c, Vec2 at, float radius, Color rim);
// Padlock of the given height centred on `at` (lock overlay, locked map button).
void PaintPadlock(Canvas& c, Vec2 at, float height, Color body);
// A five-point star with bevel; `filled` false gives the empty slot look.
void PaintStar(Canvas& c, Vec2 at, float outer, bool filled);
// Jagged crack lines from `origin`, for glass and ice.
void PaintCracks(Canvas& c, Vec2 origin, int branches, float length, float width, Color col, unsigned seed);

// "+" and "5" drawn from strokes in a box h tall whose top-left is `at`.
void PaintDigitStrokes(Canvas& c, char ch, Vec2 at, float h, float w, Color col);

}  // namespace art
