/*
 * Checks the synth's building blocks by running them at 44100 samples a second and measuring what
 * comes out, with no stored waveforms to compare against. MeasuredHz reduces an oscillator to a
 * count of crossings and Gain reduces a filter to its settled peak, and the tests hold those
 * numbers to tolerances. Oscillators, envelopes, filters and noise sources carry state from call
 * to call, so each measurement builds its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/noise.h"
#include "synth/oscillator.h"
#include "synth/stereo_buffer.h"

namespace {

// Upward zero crossings in one second of the oscillator: its frequency.
int MeasuredHz(synth::Wave wave, float hz) {
    synth::Oscillator osc(wave, 0.25f);
    float prev = osc.Next(hz);
    int ups = 0;
    for (int i = 1; i < 44100; ++i) {
        float v = osc.Next(hz);
        // A sample of exactly zero counts as non-negative, so a wave that lands on zero is counted
        // once, not twice.
        ups += prev < 0.0f && v >= 0.0f;
        prev = v;
    }
    return ups;
}

TEST(Oscillator, EveryWaveRunsAtItsFrequencyAndStaysInRange) {
    for (synth::Wave wave :
         {synth::Wave::kSine, synth::Wave::kTriangle, synth::Wave::kSaw, synth::Wave::kSquare}) {
        for (float hz : {55.0f, 440.0f, 3000.0f}) {
            EXPECT_NEAR(MeasuredHz(wave, hz), hz, 2.0f) << static_cast<int>(wave) << " at " << hz;
        }
        synth::Oscillator osc(wave);
        for (int i = 0; i < 44100; ++i) {
            float v = osc.Next(5000.0f);
            ASSERT_LE(std::fabs(v), 1.3f);
        }
    }
}

TEST(Oscillator, MidiNotesAreEqualTempered) {
    EXPECT_FLOAT_EQ(synth::MidiToHz(69), 440.0f);
    EXPECT_NEAR(synth::MidiToHz(60), 261.63f, 0.01f);
    EXPECT_NEAR(synth::MidiToHz(81), 880.0f, 0.01f);
}

TEST(Envelope, RisesHoldsAndFallsToExactSilence) {
    synth::Adsr env({0.01f, 0.05f, 0.5f, 0.1f}, 0.3f);
    const int total = env.TotalSamples();
    // The gate and the release are cut to whole samples separately: 13230 + 4410 = 17640.
    EXPECT_EQ(total, static_cast<int>(0.3f * 44100) + static_cast<int>(0.1f * 44100));
    std::vector<float> level(total);
    for (float& v : level) v = env.Next();
    EXPECT_LT(level[0], 0.01f);
    EXPECT_NEAR(level[441], 1.0f, 0.02f);                              // top of the attack
    EXPECT_NEAR(level[static_cast<int>(0.29f * 44100)], 0.5f, 0.01f);  // sustaining
    EXPECT_EQ(level[total - 1], 0.0f);
    // The attack climbs about 1/441 = 0.0023 a sample, so a step above 0.01 is a jump that could
    // be heard as a click.
    for (int i = 1; i < total; ++i) ASSERT_LE(std::fabs(level[i] - level[i - 1]), 0.01f) << i;
}

TEST(Envelope, AGateShorterThanTheAttackStillEndsSilent) {
    // The gate closes a fifth of the way up the attack, near 0.2, and the release has to fall from
    // there; starting it from the 0.8 sustain level would break the 0.3 limit below.
    synth::Adsr env({0.05f, 0.1f, 0.8f, 0.02f}, 0.01f);
    float last = 1.0f, top = 0.0f;
    for (int i = 0; i < env.TotalSamples(); ++i) top = std::max(top, last = env.Next());
    EXPECT_EQ(last, 0.0f);
    EXPECT_LT(top, 0.3f);
}

TEST(Noise, IsRepeatableForASeedAndDiffersBetweenSeeds) {
    synth::Noise a(7), b(7), c(8);
    int same = 0;
    for (int i = 0; i < 1000; ++i) {
        float va = a.Next();
        ASSERT_EQ(va, b.Next());
        same += va == c.Next();
        ASSERT_GE(va, -1.0f);
        ASSERT_LT(va, 1.0f);
    }
    // Different streams may still agree on a value by chance, so a few matches in 1000 are
    // allowed.
    EXPECT_LT(same, 5);
}

// Steady-state gain of a filter for a sine at hz.
float Gain(synth::Biquad::Kind kind, float cutoff, float hz) {
    synth::Biquad f(kind, cutoff, 0.707f);
    synth::Oscillator osc(synth::Wave::kSine);
    float peak = 0;
    for (int i = 0; i < 44100; ++i) {
        float y = f.Process(osc.Next(hz));
        // The first half second is left out because the filter starts from rest and its transient
        // could hide the steady peak.
        if (i > 22050) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(Biquad, PassesAndStopsTheRightBands) {
    using K = synth::Biquad::Kind;
    const struct {
        K kind;
        float hz;
        float lo, hi;
    } cases[] = {
        {K::kLowPass, 100, 0.95f, 1.05f},   {K::kLowPass, 10000, 0.0f, 0.05f},
        {K::kHighPass, 100, 0.0f, 0.05f},   {K::kHighPass, 10000, 0.95f, 1.05f},
        {K::kBandPass, 1000, 0.95f, 1.05f}, {K::kBandPass, 50, 0.0f, 0.1f},
    };
    // The cutoff is 1000 Hz throughout. A second-order band-pass at 50 Hz still lets through about
    // 1 / sqrt(1 + (0.707 * 19.95)^2) = 0.07, hence its looser limit of 0.1.
    for (const auto& c : cases) {
        float g = Gain(c.kind, 1000.0f, c.hz);
        EXPECT_GE(g, c.lo) << static_cast<int>(c.kind) << " at " << c.hz;
        EXPECT_LE(g, c.hi) << static_cast<int>(c.kind) << " at " << c.hz;
    }
}

TEST(Mix, EqualPowerPanAndWrapAround) {
    float l = 0, r = 0;
    synth::PanGains(0.0f, l, r);
    EXPECT_NEAR(l * l + r * r, 1.0f, 1e-5f);
    EXPECT_NEAR(l, r, 1e-6f);
    synth::PanGains(-1.0f, l, r);
    EXPECT_NEAR(r, 0.0f, 1e-6f);

    synth::Stereo bus(10);
    // Four samples from frame 8 of a 10-frame bus land on 8, 9, 0 and 1, so frame 2 must stay
    // untouched.
    bus.AddMono({1, 1, 1, 1}, 8, 1.0f, 1.0f, true);
    EXPECT_NEAR(bus.right[9], 1.0f, 1e-6f);
    EXPECT_NEAR(bus.right[0], 1.0f, 1e-6f);
    EXPECT_NEAR(bus.right[1], 1.0f, 1e-6f);
    EXPECT_EQ(bus.right[2], 0.0f);

    synth::Stereo once(10);
    once.AddMono({1, 1, 1, 1}, 8, 1.0f, 1.0f, false);
    EXPECT_EQ(once.right[0], 0.0f);
}

TEST(Mix, SoftClipIsGentleWhenQuietAndBoundedWhenLoud) {
    synth::Stereo bus(3);
    bus.left = {0.05f, 2.0f, -50.0f};
    synth::SoftClip(bus, 1.0f);
    EXPECT_NEAR(bus.left[0], 0.05f, 0.001f);
    EXPECT_LE(bus.left[1], 1.0f);
    EXPECT_GT(bus.left[1], 0.9f);
    EXPECT_GE(bus.left[2], -1.0f);
}

}  // namespace
