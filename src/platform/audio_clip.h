#pragma once
// A sound in memory: signed 16-bit stereo samples, interleaved, at kSampleRate.
// Sound effects and music are synthesised into clips at start-up.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<int16_t> samples;  // L, R, L, R, ...
    bool loop = false;
    [[nodiscard]] double Seconds() const { return static_cast<double>(samples.size()) / 2.0 / kSampleRate; }
};

}  // namespace engine
