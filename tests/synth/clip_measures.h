#pragma once
// Measurements on rendered clips shared by the sound tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio_clip.h"

namespace synth_test {

// One channel (0 left, 1 right) as plain ints.
inline std::vector<int> Channel(const engine::AudioClip& clip, int ch) {
    std::vector<int> out;
    out.reserve(clip.samples.size() / 2);
    for (size_t i = ch; i < clip.samples.size(); i += 2) out.push_back(clip.samples[i]);
    return out;
}

inline int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Largest absolute sample in frames [from, to) of both channels.
inline int PeakIn(const engine::AudioClip& clip, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = 2 * from; i < 2 * to && i < clip.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    }
    return peak;
}

inline double Rms(const std::vector<int>& x) {
    double sum = 0;
    for (int v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Zero crossings per second of one channel: a rough brightness / pitch measure.
inline double CrossingsPerSecond(const std::vector<int>& x) {
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
    return x.empty() ? 0.0 : crossings * engine::AudioClip::kSampleRate / static_cast<double>(x.size());
}

// The q-quantile (0..1) of values.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    size_t k = static_cast<size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[k];
}

}  // namespace synth_test
