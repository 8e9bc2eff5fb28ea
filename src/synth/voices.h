#pragma once
// Building blocks for sound effects: swept tones and filtered noise bursts. Each returns
// a mono buffer that rises from and falls back to silence.
#include <cstdint>
#include <vector>

#include "synth/filter.h"
#include "synth/oscillator.h"

namespace synth {

struct Sweep {
    Wave wave = Wave::kSine;
    float startHz = 440.0f;
    float endHz = 440.0f;  // pitch glides exponentially from start to end
    float seconds = 0.2f;
    float attack = 0.003f;  // seconds
    float decay = 10.0f;    // exponential decay rate per second after the attack
    float cutoff = 0.0f;    // optional one-pole low-pass, 0 = off
};
std::vector<float> RenderSweep(const Sweep& sweep);

struct Burst {
    Biquad::Kind filter = Biquad::Kind::kBandPass;
    float startHz = 1000.0f;  // filter centre glides from start to end
    float endHz = 1000.0f;
    float q = 1.0f;
    float seconds = 0.2f;
    float attack = 0.002f;
    float decay = 10.0f;
    uint32_t seed = 1;
};
std::vector<float> RenderBurst(const Burst& burst);

}  // namespace synth
