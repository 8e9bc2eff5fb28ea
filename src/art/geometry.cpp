/*
 * Builds polygons and measures signed distances to them. The constructor prepares the edges once
 * and Sdf reads them for every sample, while Transformed, Regular and Star create new polygons
 * through that same constructor, so points and edges stay in step.
 */
#include "art/geometry.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace art {

Polygon::Polygon(std::vector<Vec2> points) : points_(std::move(points)) {
    const size_t n = points_.size();
    edges_.reserve(n);
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points_[j], b = points_[i];
        const Vec2 e = b - a;
        edges_.push_back({a, b, e, Dot(e, e)});
    }
}

// With no edges the result is a huge positive distance and the two outputs are left untouched. On
// a tie the edge met first wins.
float Polygon::Sdf(Vec2 p, int* nearestEdge, float* along) const {
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    const size_t n = edges_.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Edge& edge = edges_[i];
        const Vec2 a = edge.a, b = edge.b, e = edge.e, w = p - a;
        const float ee = edge.ee;
        // Where p falls along the side, clamped to it: beyond either end the quotient would
        // only be clamped, so it is worked out for the points beside the side alone.
        const float t = Dot(w, e);
        const float h = ee > 0 ? (t < 0 ? 0.0f : (t >= ee ? 1.0f : Clamp01(t / ee))) : 0;
        Vec2 d = w - e * h;
        float dd = Dot(d, d);
        if (dd < best) {
            best = dd;
            // j is the index of the edge's starting point, not its place in edges_; PaintGem
            // relies on this.
            if (nearestEdge) *nearestEdge = static_cast<int>(j);
            if (along) *along = h;
        }
        // Crossing test for inside/outside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
    }
    float dist = std::sqrt(best);
    return inside ? -dist : dist;
}

Polygon Polygon::Transformed(Vec2 centre, float scale, float angle, Vec2 move) const {
    std::vector<Vec2> out;
    out.reserve(points_.size());
    // Points are turned and scaled about `centre`, and `move` is added afterwards, unscaled.
    for (Vec2 q : points_) out.push_back(centre + move + Rotate(q - centre, angle) * scale);
    return Polygon(std::move(out));
}

Polygon Polygon::Regular(Vec2 c, float radius, int sides, float startAngle) {
    std::vector<Vec2> pts;
    if (sides > 0) pts.reserve(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) pts.push_back(c + Polar(radius, startAngle + 2 * kPi * i / sides));
    return Polygon(std::move(pts));
}

Polygon Polygon::Star(Vec2 c, float outer, float inner, int points, float startAngle) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + Polar(r, startAngle + kPi * i / points));
    }
    return Polygon(std::move(pts));
}

Box BoxOf(const Polygon& poly, float margin) {
    // An empty polygon keeps these starting values, which gives a box whose right side lies left
    // of its left side.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 q : poly.Points()) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
            static_cast<int>(std::ceil(x1 + margin)), static_cast<int>(std::ceil(y1 + margin))};
}

}  // namespace art
