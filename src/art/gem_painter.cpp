/*
 * Paints shaded gems and twinkles from signed distances, and builds rounded rectangles as
 * polygons. PaintGem works from back to front: shadow, body, gloss, then a twinkle. For each point
 * of the body it compares the distance to a shrunken copy of the facet polygon to choose between
 * flat top and sloping crown, and on the crown the nearest edge decides the facet.
 */
#include "art/gem_painter.h"

#include "art/raster.h"

namespace art {

namespace {
const Vec2 kLight = Normalize({-0.55f, -0.85f});  // light from the upper left
}

// Each corner gets steps + 1 points because both ends of its quarter turn are included, so 4 steps
// give 20 points in all. steps must be at least 1, as the angle is divided by it.
Polygon RoundedRectPolygon(Vec2 c, Vec2 half, float radius, int steps) {
    std::vector<Vec2> pts;
    const Vec2 corners[4] = {{half.x - radius, half.y - radius},
                             {-(half.x - radius), half.y - radius},
                             {-(half.x - radius), -(half.y - radius)},
                             {half.x - radius, -(half.y - radius)}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= steps; ++i) {
            float a = kPi * 0.5f * (k + static_cast<float>(i) / steps);
            pts.push_back(c + corners[k] + Polar(radius, a));
        }
    }
    return Polygon(std::move(pts));
}

void PaintTwinkle(Canvas& c, Vec2 at, float size, Color col) {
    Box box = BoxAround(at, size + 2);
    Glow(
        c, box,
        [=](Vec2 p) {
            Vec2 q = p - at;
            float ax = std::fabs(q.x), ay = std::fabs(q.y);
            // Thin cross whose arms taper to points.
            float arm = std::fmin(ax + ay * 6.0f, ay + ax * 6.0f) - size;
            // The arm value climbs up to about six times faster than a true distance, so it is
            // scaled down before being joined with the small round core.
            return std::fmin(arm * 0.25f, Length(q) - size * 0.18f);
        },
        col, size * 0.35f, 1.0f);
}

void PaintGem(Canvas& c, const GemCut& cut, const GemPalette& pal, bool pearl) {
    const float r = cut.round;
    auto body = [&](Vec2 p) { return cut.outline.Sdf(p) - r; };
    Box box = BoxOf(cut.outline, r + 8);
    const Polygon table = cut.facets.Transformed(cut.centre, cut.table);
    const auto& fp = cut.facets.Points();

    // Soft drop shadow under the gem.
    Fill(
        c, box,
        [&](Vec2 p) {
            return body(p - Vec2{1.5f, 3.0f});
        },
        [](Vec2, float) {
            return Color{0.02f, 0.02f, 0.08f, 0.45f};
        },
        6.0f);

    Fill(c, box, body, [&](Vec2 p, float d) {
        float td = table.Sdf(p);
        Color col;
        if (td < 0) {
            // The flat top: a gentle diagonal gradient with a brighter upper-left.
            Vec2 q = (p - cut.centre) * (1.0f / cut.size);
            float t = 0.62f + 0.45f * Dot(q, kLight);
            col = Ramp(pal.dark, pal.mid, pal.light, Clamp01(t * 0.9f));
        } else {
            int e = 0;
            float h = 0;
            (void)cut.facets.Sdf(p, &e, &h);
            // Sdf reports an edge by the index of its starting point, so the edge runs from fp[e]
            // to the next point, wrapping at the end.
            Vec2 a = fp[e], b = fp[(e + 1) % fp.size()];
            Vec2 n = Normalize(Vec2{b.y - a.y, a.x - b.x});
            // Flipping the normal away from the centre makes the shading independent of the
            // polygon's winding.
            if (Dot(n, (a + b) * 0.5f - cut.centre) < 0) n = n * -1.0f;
            // The terms add up to between 0 and 1, so no clamp is needed. The last one splits each
            // facet into a lighter and a darker half.
            float lit = 0.5f + 0.42f * Dot(n, kLight) + (h < 0.5f ? 0.08f : -0.08f);
            col = Ramp(pal.dark, pal.mid, pal.light, lit);
        }
        if (pearl) {
            float ang = std::atan2(p.y - cut.centre.y, p.x - cut.centre.x);
            col = Mix(col, Hsv(ang / (2 * kPi) + 0.3f, 0.35f, 1.0f), 0.18f);
        }
        // Thin bright line where the table meets the crown, dark rim at the silhouette.
        if (std::fabs(td) < 1.0f) col = Mix(col, pal.light, 0.45f * (1 - std::fabs(td)));
        if (d > -2.5f) col = Mix(col, Mix(pal.dark, Color{0, 0, 0, 1}, 0.4f), 0.7f * (1 + d / 2.5f));
        col.a = 1;
        return col;
    });

    // Gloss: a soft white lens on the upper-left, kept inside the body.
    Vec2 gc = cut.centre + Vec2{-0.3f, -0.42f} * cut.size;
    Vec2 gr{cut.size * 0.38f, cut.size * 0.2f};
    Fill(
        c, BoxAround(gc, gr.x + 4, gr.y + 4),
        [&](Vec2 p) { return SdEllipse(Rotate(p - gc, 0.55f) + gc, gc, gr); },
        [&](Vec2 p, float) {
            return Color{1, 1, 1, 0.55f * Coverage(body(p) + 3.0f, 3.0f)};
        },
        5.0f);
    PaintTwinkle(c, cut.centre + Vec2{-0.42f, -0.3f} * cut.size, cut.size * 0.26f, Color{1, 1, 1, 0.9f});
}

}  // namespace art
