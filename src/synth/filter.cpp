/*
 * Turns cutoff frequencies into filter coefficients and leaves the running state alone, so a
 * cutoff can move mid-sound.
 */
#include "synth/filter.h"

#include <algorithm>
#include <cmath>

#include "synth/oscillator.h"

namespace synth {

void OnePole::SetCutoff(float hz) {
    hz = std::clamp(hz, 1.0f, kRate * 0.45f);
    a_ = 1.0f - std::exp(-kTwoPi * hz / kRate);
}

void Biquad::Set(float hz, float q) {
    // Kept under half the sample rate, where the sine in alpha would reach zero.
    hz = std::clamp(hz, 10.0f, kRate * 0.45f);
    q = std::max(q, 0.1f);
    float w = kTwoPi * hz / kRate;
    float cw = std::cos(w);
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::kLowPass:
            b0 = (1.0f - cw) * 0.5f;
            b1 = 1.0f - cw;
            b2 = b0;
            break;
        case Kind::kHighPass:
            b0 = (1.0f + cw) * 0.5f;
            b1 = -(1.0f + cw);
            b2 = b0;
            break;
        case Kind::kBandPass:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here saves Process a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

}  // namespace synth
