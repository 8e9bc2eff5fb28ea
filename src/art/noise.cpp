/*
 * Turns integer coordinates and a seed into repeatable pseudo-random values and blends them into
 * smooth textures. Hash feeds Hash01, which gives ValueNoise its lattice corners, and Fbm stacks
 * ValueNoise at ever finer scales. NoiseGrid hashes its lattice in the constructor, so At only
 * reads and blends stored values.
 */
#include "art/noise.h"

#include <cmath>

namespace art {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1
    // instead of rounding up to it.
    return (Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

namespace {
int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder of a negative number is negative or zero in C++, so Wrap(-1, 8) needs the
    // correction to give 7.
    int m = v % period;
    return m < 0 ? m + period : m;
}
}  // namespace

float ValueNoise(float x, float y, float cell, uint32_t seed, int periodX, int periodY) {
    float fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Eases the blend so its slope is zero at lattice lines, which avoids visible creases between
    // cells.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int gx, int gy) {
        return Hash01(static_cast<uint32_t>(Wrap(gx, periodX)), static_cast<uint32_t>(Wrap(gy, periodY)),
                      seed);
    };
    float a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, float cell, uint32_t seed, int octaves, int periodX, int periodY) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, cell, seed + i * 131u, periodX, periodY);
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
        // Cells halve in size, so the period doubles to keep the same repeat distance in pixels.
        // Zero stays zero, meaning no repeat.
        periodX *= 2;
        periodY *= 2;
    }
    // Dividing by the summed weights, 0.875 for three octaves, restores the range. At least one
    // octave is required.
    return sum / norm;
}

NoiseGrid::NoiseGrid(int cellsX, int cellsY, float cell, uint32_t seed)
    : cellsX_(cellsX), cellsY_(cellsY), inv_(1.0f / cell), values_(static_cast<size_t>(cellsX) * cellsY) {
    for (int y = 0; y < cellsY; ++y)
        for (int x = 0; x < cellsX; ++x)
            values_[static_cast<size_t>(y) * cellsX + x] =
                Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
}

float NoiseGrid::At(float x, float y) const {
    float fx = x * inv_, fy = y * inv_;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Wrapping both neighbours joins the last column and row to the first; it needs positive cell
    // counts to keep the indices inside the table.
    int x0 = Wrap(ix, cellsX_), x1 = Wrap(ix + 1, cellsX_), y0 = Wrap(iy, cellsY_),
        y1 = Wrap(iy + 1, cellsY_);
    const float* r0 = &values_[static_cast<size_t>(y0) * cellsX_];
    const float* r1 = &values_[static_cast<size_t>(y1) * cellsX_];
    float a = r0[x0] + (r0[x1] - r0[x0]) * tx;
    float b = r1[x0] + (r1[x1] - r1[x0]) * tx;
    return a + (b - a) * ty;
}

}  // namespace art
