#pragma once
// Faceted, shiny gem bodies shared by the jewels, the star piece and the logo emblem.
#include "art/canvas.h"
#include "art/geometry.h"

namespace art {

struct GemPalette {
    Color dark, mid, light;
};

struct GemCut {
    Polygon outline;     // silhouette
    Polygon facets;      // coarse polygon: each of its edges is one crown facet
    Vec2 centre;         // where the facets meet
    float round = 0;     // the silhouette is the outline grown by this many pixels
    float table = 0.5f;  // size of the flat top relative to the facet polygon
    float size = 42;     // rough radius, scales the highlight
};

// Drop shadow, body, facets, rim, gloss and one sparkle. `pearl` adds a soft iridescence.
void PaintGem(Canvas& c, const GemCut& cut, const GemPalette& pal, bool pearl = false);
// Rounded rectangle outline as a polygon with `steps` points per corner.
Polygon RoundedRectPolygon(Vec2 c, Vec2 half, float radius, int steps);
// A four-pointed twinkle, added as light.
void PaintTwinkle(Canvas& c, Vec2 at, float size, Color col);

}  // namespace art
