#pragma once
// A sound in memory: signed 16-bit stereo samples, interleaved, at kSampleRate, either as
// they are or packed without loss (the sound bank packs what it keeps on the desktop).
// Sound effects and music are synthesised into clips at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sample_pack.h"

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<int16_t> samples;  // L, R, L, R, ...
    PackedSamples packed;          // or these, when `samples` is empty
    bool loop = false;
    [[nodiscard]] size_t Frames() const { return samples.empty() ? packed.frames : samples.size() / 2; }
    [[nodiscard]] bool HasSound() const { return Frames() > 0; }
    [[nodiscard]] double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

}  // namespace engine
