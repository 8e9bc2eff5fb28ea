#pragma once
// Phase-accumulating oscillators. Saw and square use PolyBLEP corrections so their edges
// do not alias into harsh whistles at high pitches.

namespace synth {

constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 6.28318530717958647692f;

enum class Wave { kSine, kTriangle, kSaw, kSquare };

// Fast table sine of a phase given in cycles (any real value).
float SineCycles(float phase);

class Oscillator {
  public:
    explicit Oscillator(Wave wave, float startPhase = 0.0f) : wave_(wave), phase_(startPhase) {}
    // One sample at the given frequency in Hz; the frequency may change every sample.
    float Next(float hz);
    // Pulse width for the square wave, 0.5 = square.
    void SetWidth(float width) { width_ = width; }

  private:
    Wave wave_;
    float phase_;
    float width_ = 0.5f;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);

}  // namespace synth
