/*
 * Renders one note or drum hit into a new mono buffer. RenderNote turns the MIDI number into hertz
 * and picks the voice. The pitched voices take their length from an Adsr, gate plus release, and
 * step sound and envelope together once per sample. The drums have lengths of their own and are
 * shaped by exponentials with a short closing fade. Oscillators, filters and noise are local to a
 * call, so notes share no state.
 */
#include "synth/instruments.h"

#include <algorithm>
#include <cmath>

#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/noise.h"
#include "synth/oscillator.h"

namespace synth {
namespace {

int Samples(float seconds) {
    // At least one sample, so a drum buffer is never empty.
    return std::max(1, static_cast<int>(seconds * kRate));
}

std::vector<float> Pluck(float hz, float gate, float vel) {
    Adsr env({0.004f, 0.35f, 0.12f, 0.25f}, gate);
    // Exactly as long as the envelope, whose last step is 0; one env.Next per sample keeps the two
    // aligned and the note ends in silence.
    std::vector<float> out(env.TotalSamples());
    Oscillator tri(Wave::kTriangle), sine(Wave::kSine);
    // The cutoff follows the pitch at six times the note, so low and high notes keep a similar
    // brightness.
    OnePole tone(hz * 6.0f);
    for (float& v : out)
        v = tone.LowPass(tri.Next(hz) * 0.7f + sine.Next(hz * 2.0f) * 0.2f) * env.Next() * vel;
    return out;
}

std::vector<float> Bell(float hz, float gate, float vel) {
    // With no sustain the bell simply decays, and the gate is raised to 0.5 s so that short notes
    // still ring: a gate of 0.12 s gives 0.5 s plus 0.4 s of release.
    Adsr env({0.002f, 0.6f, 0.0f, 0.4f}, std::max(gate, 0.5f));
    std::vector<float> out(env.TotalSamples());
    float pc = 0, pm = 0;
    // The modulator runs at 3.5 times the note; the ratio is not whole, so the overtones are
    // inharmonic, like a bell's.
    const float dc = hz / kRate, dm = hz * 3.5f / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        float e = env.Next();
        // The modulation index falls faster than the level: bright strike, pure ring.
        float index = 1.2f * e * e;
        // Phases count in cycles. At full level the modulator shifts the carrier by up to 1.2 *
        // 0.25 = 0.3 of a cycle.
        out[i] = SineCycles(pc + index * SineCycles(pm) * 0.25f) * e * vel;
        pc += dc;
        pm += dm;
        // Taking off a whole cycle leaves the sine unchanged and keeps the phase small, where a
        // float is precise.
        if (pc > 1.0f) pc -= 1.0f;
        if (pm > 1.0f) pm -= 1.0f;
    }
    return out;
}

std::vector<float> Lead(float hz, float gate, float vel) {
    Adsr env({0.01f, 0.2f, 0.6f, 0.12f}, gate);
    std::vector<float> out(env.TotalSamples());
    Oscillator sq(Wave::kSquare), vib(Wave::kSine);
    sq.SetWidth(0.3f);
    OnePole tone(3200.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        // Vibrato fades in after the first tenth of a second.
        float depth = std::min(1.0f, static_cast<float>(i) / (0.25f * kRate)) * 0.004f;
        // Depth climbs to 0.4% over the first quarter second; a 440 Hz note then swings by about
        // 1.8 Hz either way, 5.5 times a second.
        float f = hz * (1.0f + depth * vib.Next(5.5f));
        out[i] = tone.LowPass(sq.Next(f)) * env.Next() * vel * 0.5f;
    }
    return out;
}

std::vector<float> SawLead(float hz, float gate, float vel) {
    Adsr env({0.006f, 0.15f, 0.7f, 0.1f}, gate);
    std::vector<float> out(env.TotalSamples());
    Oscillator a(Wave::kSaw), b(Wave::kSaw, 0.37f);
    Biquad lp(Biquad::Kind::kLowPass, 4200.0f, 0.9f);
    // The saws sit 0.8% apart and beat against each other, about 3.5 times a second at 440 Hz,
    // which thickens the tone.
    for (float& v : out) v = lp.Process(a.Next(hz * 1.004f) + b.Next(hz * 0.996f)) * env.Next() * vel * 0.3f;
    return out;
}

std::vector<float> Pad(float hz, float gate, float vel) {
    Adsr env({0.25f, 0.5f, 0.8f, 0.6f}, gate);
    std::vector<float> out(env.TotalSamples());
    Oscillator a(Wave::kSaw), b(Wave::kSaw, 0.31f), c(Wave::kSaw, 0.73f);
    // Notes below 350 Hz get a cutoff of four times their pitch; above that it stays at 1400 Hz,
    // so high pads remain soft.
    Biquad lp(Biquad::Kind::kLowPass, std::min(1400.0f, hz * 4.0f), 0.7f);
    for (float& v : out) {
        float s = a.Next(hz * 0.995f) + b.Next(hz) + c.Next(hz * 1.006f);
        v = lp.Process(s) * env.Next() * vel * 0.18f;
    }
    return out;
}

std::vector<float> Bass(float hz, float gate, float vel) {
    Adsr env({0.004f, 0.2f, 0.6f, 0.06f}, gate);
    std::vector<float> out(env.TotalSamples());
    Oscillator saw(Wave::kSaw), sub(Wave::kSine);
    // Only a starting value: the loop sets the cutoff again at i = 0, before the first sample
    // passes.
    Biquad lp(Biquad::Kind::kLowPass, 600.0f, 1.0f);
    // The cutoff starts at 1450 Hz, is near 690 Hz after 60 ms and settles towards 250 Hz. It is
    // updated every 32 samples to save the exponential and the trigonometry in Set.
    for (size_t i = 0; i < out.size(); ++i) {
        // The filter opens on the attack and closes quickly: a rounded "pluck" of bass.
        if (i % 32 == 0) lp.Set(250.0f + 1200.0f * std::exp(-static_cast<float>(i) / (0.06f * kRate)), 1.0f);
        // The sine bypasses the filter, so the fundamental stays full once the cutoff has closed.
        out[i] = (lp.Process(saw.Next(hz)) * 0.6f + sub.Next(hz) * 0.5f) * env.Next() * vel;
    }
    return out;
}

std::vector<float> Growl(float hz, float gate, float vel) {
    Adsr env({0.003f, 0.12f, 0.75f, 0.05f}, gate);
    std::vector<float> out(env.TotalSamples());
    Oscillator saw(Wave::kSaw), sq(Wave::kSquare, 0.25f);
    Biquad lp(Biquad::Kind::kLowPass, 900.0f, 1.4f);
    for (float& v : out) {
        // The square sounds an octave below the saw. With both at a peak of 1 the sum is 3.74,
        // which the next step bends to 0.79.
        float s = (saw.Next(hz) + sq.Next(hz * 0.5f) * 0.7f) * 2.2f;
        s = s / (1.0f + std::fabs(s));  // drive into saturation for grit
        v = lp.Process(s) * env.Next() * vel * 0.8f;
    }
    return out;
}

std::vector<float> Kick(float vel) {
    std::vector<float> out(Samples(0.38f));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = 45.0f + 110.0f * std::exp(-t * 28.0f);
        // Summed step by step because the pitch drops from 155 towards 45 Hz; multiplying the
        // current pitch by t would bend the sweep.
        phase += hz / kRate;
        float amp = std::exp(-t * 9.0f) * std::min(1.0f, t * 2000.0f);
        float tail = 1.0f - static_cast<float>(i) / static_cast<float>(out.size());
        // The fade covers the last twentieth of the buffer, so the cut-off exponential does not
        // end in a click.
        out[i] = SineCycles(phase) * amp * std::min(1.0f, tail * 20.0f) * vel;
    }
    return out;
}

std::vector<float> Snare(float vel) {
    std::vector<float> out(Samples(0.22f));
    // A constant seed, so hits differ only by vel.
    Noise noise(0x5A4E11u);
    Biquad bp(Biquad::Kind::kBandPass, 2200.0f, 0.7f);
    Oscillator body(Wave::kTriangle);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float attack = std::min(1.0f, t * 1500.0f);
        float tail = std::min(1.0f, (1.0f - static_cast<float>(i) / static_cast<float>(out.size())) * 15.0f);
        float n = bp.Process(noise.Next()) * 1.6f * std::exp(-t * 18.0f);
        // The drum body drops from 240 towards 185 Hz and dies faster than the noise, leaving the
        // rattle last.
        float b = body.Next(185.0f * (1.0f + 0.3f * std::exp(-t * 40.0f))) * 0.5f * std::exp(-t * 30.0f);
        out[i] = (n + b) * attack * tail * vel;
    }
    return out;
}

std::vector<float> Hat(float seconds, float vel) {
    std::vector<float> out(Samples(seconds));
    Noise noise(0x4A7u);
    Biquad hp(Biquad::Kind::kHighPass, 7500.0f, 0.8f);
    // Scaled to the length, so both hats fall to e^-5, under 1%, by their end: 100 per second for
    // 0.05 s, 20 for 0.25 s. The length must be above zero.
    const float decay = 5.0f / seconds;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float tail = std::min(1.0f, (1.0f - static_cast<float>(i) / static_cast<float>(out.size())) * 10.0f);
        out[i] =
            hp.Process(noise.Next()) * std::exp(-t * decay) * std::min(1.0f, t * 3000.0f) * tail * vel * 0.5f;
    }
    return out;
}

std::vector<float> Tom(float hz, float vel) {
    std::vector<float> out(Samples(0.32f));
    float phase = 0.0f;
    Noise noise(0x70Au);
    OnePole lp(1500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Starts at one and a half times the note and settles onto it.
        phase += hz * (1.0f + 0.5f * std::exp(-t * 20.0f)) / kRate;
        float tail = std::min(1.0f, (1.0f - static_cast<float>(i) / static_cast<float>(out.size())) * 15.0f);
        float amp = std::exp(-t * 11.0f) * std::min(1.0f, t * 2000.0f) * tail;
        out[i] = (SineCycles(phase) + lp.LowPass(noise.Next()) * 0.3f * std::exp(-t * 40.0f)) * amp * vel;
    }
    return out;
}

}  // namespace

// The drums ignore gate, and all but the tom ignore midi too. Pitched notes outlast the gate by
// their release, so callers need room for the tail.
std::vector<float> RenderNote(Instrument instrument, float midi, float gate, float vel) {
    const float hz = MidiToHz(midi);
    switch (instrument) {
        case Instrument::kPluck:
            return Pluck(hz, gate, vel);
        case Instrument::kBell:
            return Bell(hz, gate, vel);
        case Instrument::kLead:
            return Lead(hz, gate, vel);
        case Instrument::kSawLead:
            return SawLead(hz, gate, vel);
        case Instrument::kPad:
            return Pad(hz, gate, vel);
        case Instrument::kBass:
            return Bass(hz, gate, vel);
        case Instrument::kGrowl:
            return Growl(hz, gate, vel);
        case Instrument::kKick:
            return Kick(vel);
        case Instrument::kSnare:
            return Snare(vel);
        case Instrument::kHat:
            return Hat(0.05f, vel);
        case Instrument::kOpenHat:
            return Hat(0.25f, vel);
        case Instrument::kTom:
            return Tom(hz, vel);
    }
    // Reached only by a value outside the enum, which gives an empty buffer.
    return {};
}

}  // namespace synth
