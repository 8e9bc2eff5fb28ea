/*
 * Produces waveform samples from a phase counted in cycles. Next shapes the current phase, then
 * advances it by hz / kRate and wraps it at 1, so pitch can change between calls without a phase
 * jump. Sine reads a shared interpolated table, while saw and square have their steps rounded by
 * PolyBlep.
 */
#include "synth/oscillator.h"

#include <array>
#include <cmath>

namespace synth {
namespace {

constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
        }
        return t;
    }();
    return table;
}

// Band-limited step correction around a discontinuity at phase 0 (t in cycles, dt step).
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float SineCycles(float phase) {
    const auto& table = SineTable();
    float pos = (phase - std::floor(phase)) * kTableSize;
    int i = static_cast<int>(pos);
    // A tiny negative phase can round to exactly 1 after the floor, giving pos = 4096; the clamp
    // keeps table[i + 1] in bounds.
    if (i >= kTableSize) i = kTableSize - 1;
    float frac = pos - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

float Oscillator::Next(float hz) {
    float dt = hz / kRate;
    if (dt < 0.0f) dt = 0.0f;
    // Below half a cycle, PolyBlep's two windows cannot overlap and one subtraction is enough to
    // wrap the phase.
    if (dt > 0.45f) dt = 0.45f;
    float t = phase_;
    float out = 0.0f;
    switch (wave_) {
        case Wave::kSine:
            out = SineCycles(t);
            break;
        case Wave::kTriangle:
            out = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
            break;
        case Wave::kSaw:
            out = 2.0f * t - 1.0f - PolyBlep(t, dt);
            break;
        case Wave::kSquare: {
            // Phase counted from the falling edge: at t = width_ it reaches 1 and wraps to 0,
            // where PolyBlep expects the step.
            float shifted = t + (1.0f - width_);
            if (shifted >= 1.0f) shifted -= 1.0f;
            out = (t < width_ ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(shifted, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
}

float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

}  // namespace synth
