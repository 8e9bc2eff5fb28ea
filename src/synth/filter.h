#pragma once
// Simple filters: a one-pole low/high-pass for gentle tone shaping and a biquad
// (low-pass, high-pass, band-pass) whose cutoff may move every sample for sweeps.

namespace synth {

class OnePole {
  public:
    explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz);
    float LowPass(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }
    float HighPass(float x) { return x - LowPass(x); }

  private:
    float a_ = 0.0f;
    float z_ = 0.0f;
};

class Biquad {
  public:
    enum class Kind { kLowPass, kHighPass, kBandPass };
    Biquad(Kind kind, float hz, float q) : kind_(kind) { Set(hz, q); }
    // Recomputes the coefficients; cheap enough to call every few samples.
    void Set(float hz, float q);
    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

}  // namespace synth
