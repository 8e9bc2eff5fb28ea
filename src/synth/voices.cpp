/*
 * Renders mono effects sample by sample: an oscillator or seeded noise goes through a filter and
 * is then multiplied by the shared envelope. Both renderers glide by a constant frequency ratio,
 * so the start and end frequencies must be above zero. A buffer has at least one sample, even for
 * zero seconds.
 */
#include "synth/voices.h"

#include <algorithm>
#include <cmath>

#include "synth/noise.h"

namespace synth {
namespace {

// Level at sample i: linear attack, exponential decay, and a short linear close at the
// very end so the buffer always finishes on zero.
float Envelope(int i, int total, float attack, float decay) {
    float t = static_cast<float>(i) / kRate;
    float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    float d = std::exp(-std::max(0.0f, t - attack) * decay);
    // Falls to 0 at i = total - 1 over the last 4 ms; a shorter buffer never reaches full level.
    float close = std::min(1.0f, static_cast<float>(total - 1 - i) / (0.004f * kRate));
    return a * d * std::max(0.0f, close);
}

}  // namespace

std::vector<float> RenderSweep(const Sweep& s) {
    const int total = std::max(1, static_cast<int>(s.seconds * kRate));
    std::vector<float> out(total);
    Oscillator osc(s.wave);
    OnePole lp(s.cutoff > 0.0f ? s.cutoff : 1000.0f);
    // Halfway from 400 to 100 Hz this gives 200 Hz, equal steps in pitch.
    const float ratio = std::log(s.endHz / s.startHz);
    for (int i = 0; i < total; ++i) {
        float p = static_cast<float>(i) / static_cast<float>(total);
        float v = osc.Next(s.startHz * std::exp(ratio * p));
        if (s.cutoff > 0.0f) v = lp.LowPass(v);
        out[i] = v * Envelope(i, total, s.attack, s.decay);
    }
    return out;
}

std::vector<float> RenderBurst(const Burst& b) {
    const int total = std::max(1, static_cast<int>(b.seconds * kRate));
    std::vector<float> out(total);
    Noise noise(b.seed);
    Biquad filter(b.filter, b.startHz, b.q);
    const float ratio = std::log(b.endHz / b.startHz);
    for (int i = 0; i < total; ++i) {
        // The filter is retuned once per 16 samples, starting with sample 0, which saves an
        // exponential and a Set call on the others.
        if (i % 16 == 0) {
            float p = static_cast<float>(i) / static_cast<float>(total);
            filter.Set(b.startHz * std::exp(ratio * p), b.q);
        }
        out[i] = filter.Process(noise.Next()) * Envelope(i, total, b.attack, b.decay);
    }
    return out;
}

}  // namespace synth
