/*
 * Plain value types whose functions return new values and leave their operands unchanged. Affine
 * maps Vector2 points: Trs builds one from a move, a turn and a size, operator* chains two,
 * Inverse undoes one, and the scale and rotation readers recover its parts. Vector3 turns into a
 * Vector2 by dropping z and is built from one with z at 0.
 */
#pragma once
// Small vector and colour types shared by the engine layer and the game.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison, without tolerance: values reached by different arithmetic may
    // compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3&) const = default;
    [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    [[nodiscard]] static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A 2D affine transform: world = M * local. Rotation is about z, in degrees at the edges.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    [[nodiscard]] Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right operand acts first: a move by 10 times a scale by 2 takes 3 to 16, while the
    // reverse order gives 26.
    [[nodiscard]] Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] Affine Inverse() const {
        const float det = a * d - b * c;
        // A flattened transform (a scale of 0 on one axis) has no inverse; the identity comes back
        // instead of a division by zero.
        if (std::fabs(det) < 1e-12f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The move is undone through the inverted matrix: for scale 2 and move 10, ia is 0.5 and
        // the new tx is -5, so 16 returns to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Scales first, then turns, then moves: with size (2, 1) and 90 degrees, the point (1, 0)
    // lands at t + (0, 2), up to rounding.
    [[nodiscard]] static Affine Trs(Vector2 t, float degrees, Vector2 s) {
        if (degrees == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};  // most objects never turn
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // The length of the transformed x axis, so the sign is lost: a scale of -2 reads as 2.
    [[nodiscard]] float ScaleX() const { return std::sqrt(a * a + b * b); }
    [[nodiscard]] float ScaleY() const { return std::sqrt(c * c + d * d); }
    [[nodiscard]] float RotationDegrees() const {
        if (b == 0 && a > 0) return 0;
        return std::atan2(b, a) * 180.0f / 3.14159265358979f;
    }
};

}  // namespace engine
