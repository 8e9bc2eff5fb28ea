#include "synth/envelope.h"

#include <algorithm>
#include <cmath>

#include "synth/oscillator.h"

namespace synth {

Adsr::Adsr(const AdsrShape& shape, float gateSeconds)
    : shape_(shape),
      gateSamples_(std::max(1, static_cast<int>(gateSeconds * kRate))),
      releaseSamples_(std::max(1, static_cast<int>(shape.release * kRate))),
      attackSamples_(std::max(1, static_cast<int>(shape.attack * kRate))),
      // Exponential approach reaching ~95% of the way in `decay` seconds.
      decayCoeff_(std::exp(-3.0f / std::max(1.0f, shape.decay * kRate))) {}

float Adsr::Next() {
    if (pos_ < gateSamples_) {
        if (pos_ < attackSamples_) {
            level_ = static_cast<float>(pos_ + 1) / static_cast<float>(attackSamples_);
        } else {
            level_ = shape_.sustain + (level_ - shape_.sustain) * decayCoeff_;
        }
        // A gate shorter than the attack releases from wherever the ramp got to.
        releaseFrom_ = level_;
    } else {
        // Computed from the start of the release rather than stepped, so it lands on 0 exactly.
        const int left = TotalSamples() - 1 - pos_;
        level_ =
            left > 0 ? releaseFrom_ * static_cast<float>(left) / static_cast<float>(releaseSamples_) : 0.0f;
    }
    ++pos_;
    return level_;
}

}  // namespace synth
