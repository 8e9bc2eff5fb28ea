#pragma once
// Small 2D vector maths and signed-distance shapes used by every painter. Distances are in
// pixels, negative inside; pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5).
#include <cmath>
#include <vector>

namespace art {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec2 Normalize(Vec2 a) {
    float l = Length(a);
    return l > 0 ? a * (1.0f / l) : Vec2{0, 0};
}
inline Vec2 Polar(float radius, float angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}
inline Vec2 Rotate(Vec2 a, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Smoothstep(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

inline float SdCircle(Vec2 p, Vec2 c, float r) {
    return Length(p - c) - r;
}

// Box centred on c with half extents `half` and corners rounded by `radius`.
inline float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    float qx = std::fabs(p.x - c.x) - half.x + radius;
    float qy = std::fabs(p.y - c.y) - half.y + radius;
    float ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
    float inside = std::fmin(std::fmax(qx, qy), 0.0f);
    return std::sqrt(ox * ox + oy * oy) + inside - radius;
}

// Distance to the segment a-b (a capsule of radius r when r is subtracted).
inline float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float bb = Dot(ba, ba);
    float h = bb > 0 ? Clamp01(Dot(pa, ba) / bb) : 0;
    return Length(pa - ba * h);
}

// Ellipse approximation good enough for soft highlights.
inline float SdEllipse(Vec2 p, Vec2 c, Vec2 radii) {
    Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    float k = Length(q);
    return (k - 1.0f) * std::fmin(radii.x, radii.y);
}

// A closed polygon with an exact signed distance and the index of the nearest edge, which
// the jewel painter uses to pick a facet.
class Polygon {
  public:
    Polygon() = default;
    explicit Polygon(std::vector<Vec2> points);
    [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
    [[nodiscard]] float Sdf(Vec2 p, int* nearestEdge = nullptr, float* along = nullptr) const;
    [[nodiscard]] Polygon Transformed(Vec2 centre, float scale, float angle = 0, Vec2 move = {}) const;

    static Polygon Regular(Vec2 c, float radius, int sides, float startAngle);
    static Polygon Star(Vec2 c, float outer, float inner, int points, float startAngle);

  private:
    // Each side from the point before (`a`) to its point (`b`), with what every distance
    // works out for it, made once instead of at every pixel.
    struct Edge {
        Vec2 a, b, e;  // e = b - a
        float ee;      // Dot(e, e)
    };
    std::vector<Vec2> points_;
    std::vector<Edge> edges_;
};

// Corner box of a shape in whole pixels, clipped to the canvas by the painters.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline Box BoxAround(Vec2 c, float rx, float ry) {
    return {static_cast<int>(std::floor(c.x - rx)), static_cast<int>(std::floor(c.y - ry)),
            static_cast<int>(std::ceil(c.x + rx)), static_cast<int>(std::ceil(c.y + ry))};
}
inline Box BoxAround(Vec2 c, float r) {
    return BoxAround(c, r, r);
}
Box BoxOf(const Polygon& poly, float margin);

}  // namespace art
