#pragma once
// Deterministic texture noise for the art. It has its own hash so that drawing never touches
// the game's seeded random generator.
#include <cstdint>
#include <vector>

namespace art {

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// Uniform in [0, 1) from the hash.
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Smooth value noise on a lattice of `cell` pixels; it repeats every `periodX` / `periodY`
// cells (0 = no repeat), which lets strips and the map tile seamlessly.
float ValueNoise(float x, float y, float cell, uint32_t seed, int periodX = 0, int periodY = 0);
// Sum of octaves of value noise, roughly in [0, 1].
float Fbm(float x, float y, float cell, uint32_t seed, int octaves, int periodX = 0, int periodY = 0);

// Value noise with its lattice computed once: much cheaper per pixel for large pictures.
// It repeats every cellsX by cellsY lattice cells.
class NoiseGrid {
  public:
    NoiseGrid(int cellsX, int cellsY, float cell, uint32_t seed);
    [[nodiscard]] float At(float x, float y) const;

  private:
    int cellsX_, cellsY_;
    float inv_;
    std::vector<float> values_;
};

// A tiny sequence of pseudo-random numbers for scattering shapes.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    float Next() { return Hash01(state_++, 0x9e37u); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    uint32_t state_;
};

}  // namespace art
