#pragma once
// Attack-decay-sustain-release envelope for one note. The attack and the release are
// straight ramps that start and end at exactly zero, so a note never clicks.

namespace synth {

struct AdsrShape {
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds to fall most of the way to sustain
    float sustain = 0.7f;   // level 0..1 while held
    float release = 0.1f;   // seconds from the note's end to silence
};

class Adsr {
  public:
    // gateSeconds: how long the note is held before it is released.
    Adsr(const AdsrShape& shape, float gateSeconds);
    // Level for the next sample.
    float Next();
    // Samples from note start until the release has reached zero.
    [[nodiscard]] int TotalSamples() const { return gateSamples_ + releaseSamples_; }

  private:
    AdsrShape shape_;
    int gateSamples_;
    int releaseSamples_;
    int attackSamples_;
    float decayCoeff_;
    int pos_ = 0;
    float level_ = 0.0f;
    float releaseFrom_ = 0.0f;
};

}  // namespace synth
