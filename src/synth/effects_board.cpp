// Effects heard on the board: removals, obstacles and powers.
#include <cmath>

#include "synth/effects.h"
#include "synth/noise.h"
#include "synth/space.h"
#include "synth/voices.h"

namespace synth {
namespace {

int At(float seconds) {
    return FramesFor(seconds);
}

}  // namespace

// Drops any fraction of a frame. Bus lengths and start offsets both go through here, so they round
// alike.
int FramesFor(float seconds) {
    return static_cast<int>(seconds * kRate);
}

Stereo JewelCrashEffect() {
    // The last ping starts at 36 ms and lasts 0.4 s, so it ends at 0.436 s, just inside the bus; a
    // longer ripple needs a longer bus.
    Stereo bus(FramesFor(0.45f));
    // E6 B6 E7 G#7: bright, consonant partials struck in a quick ripple.
    const float partials[] = {1318.5f, 1975.5f, 2637.0f, 3322.4f};
    for (int k = 0; k < 4; ++k) {
        // The pitch sags by 0.5% and the decay value climbs 11, 14, 17, 20, so the higher partials
        // die away first.
        Sweep ping{Wave::kSine, partials[k], partials[k] * 0.995f, 0.4f, 0.002f, 11.0f + 3.0f * k, 0.0f};
        // Starts fall at 0, 12, 24 and 36 ms and pans at -0.45, -0.15, 0.15 and 0.45, which moves
        // the ripple across the stereo field.
        bus.AddMono(RenderSweep(ping), At(0.012f * k), 0.35f, -0.45f + 0.3f * k);
    }
    bus.AddMono(RenderBurst({Biquad::Kind::kBandPass, 5000.0f, 3000.0f, 1.2f, 0.12f, 0.001f, 30.0f, 11}), 0,
                0.7f, 0.0f);
    bus.AddMono(RenderSweep({Wave::kSine, 320.0f, 160.0f, 0.09f, 0.002f, 30.0f, 0.0f}), 0, 0.4f, 0.0f);
    // Works on the finished mix in place; a layer added after this would stay dry.
    ApplyReverb(bus, {0.6f, 0.5f, 0.12f});
    return bus;
}

Stereo LockCrashEffect() {
    Stereo bus(FramesFor(0.55f));
    // Inharmonic partials give the clank of heavy metal rather than a note.
    bus.AddMono(RenderSweep({Wave::kSaw, 420.0f, 400.0f, 0.45f, 0.001f, 13.0f, 2400.0f}), 0, 0.35f, -0.1f);
    bus.AddMono(RenderSweep({Wave::kSquare, 633.0f, 620.0f, 0.35f, 0.001f, 18.0f, 2000.0f}), 0, 0.2f, 0.1f);
    // The two sines hold one pitch, since their start and end frequencies are equal, and ring on
    // under the rougher saw and square.
    bus.AddMono(RenderSweep({Wave::kSine, 1131.0f, 1131.0f, 0.5f, 0.001f, 9.0f, 0.0f}), 0, 0.3f, 0.0f);
    bus.AddMono(RenderSweep({Wave::kSine, 1712.0f, 1712.0f, 0.4f, 0.001f, 12.0f, 0.0f}), 0, 0.2f, 0.2f);
    bus.AddMono(RenderBurst({Biquad::Kind::kHighPass, 3000.0f, 3000.0f, 0.7f, 0.03f, 0.0005f, 80.0f, 21}), 0,
                0.6f, 0.0f);
    // The shackle rattles free a moment later.
    bus.AddMono(RenderSweep({Wave::kSine, 2480.0f, 2450.0f, 0.2f, 0.001f, 25.0f, 0.0f}), At(0.09f), 0.25f,
                0.4f);
    bus.AddMono(RenderSweep({Wave::kSine, 2950.0f, 2930.0f, 0.15f, 0.001f, 30.0f, 0.0f}), At(0.15f), 0.18f,
                -0.4f);
    ApplyReverb(bus, {0.55f, 0.4f, 0.1f});
    return bus;
}

Stereo IceCrashEffect() {
    Stereo bus(FramesFor(0.6f));
    // The seed is constant and the draws come in a fixed order (start, length, cutoff, pan), so
    // adding or moving one changes the grains that follow.
    Noise rnd(0x1CE);
    // Crackle: short bright grains scattered over the first quarter second, fading.
    for (int g = 0; g < 12; ++g) {
        // Grains sit about 18 ms apart and the jitter stays under 15 ms, so they keep their order;
        // the last starts between 0.202 and 0.217 s.
        float when = 0.22f * static_cast<float>(g) / 12.0f + rnd.Range(0.0f, 0.015f);
        float len = rnd.Range(0.015f, 0.045f);
        Burst grain{
            Biquad::Kind::kHighPass,       rnd.Range(3000.0f, 6000.0f), 2500.0f, 0.9f, len, 0.0005f, 90.0f,
            static_cast<uint32_t>(100 + g)};
        // Gain falls from 0.8 to 0.27 at the twelfth grain. With this slope more than 17 grains
        // would take it below zero and flip the sign of the late ones.
        bus.AddMono(RenderBurst(grain), At(when), 0.8f * (1.0f - 0.06f * g), rnd.Range(-0.7f, 0.7f));
    }
    const float pings[] = {3136.0f, 3951.0f, 4699.0f};  // G7 B7 D8: cold and glassy
    for (int k = 0; k < 3; ++k) {
        bus.AddMono(RenderSweep({Wave::kSine, pings[k], pings[k], 0.4f, 0.001f, 14.0f, 0.0f}), At(0.03f * k),
                    0.22f, -0.4f + 0.4f * k);
    }
    // Dull, falling noise puts some weight under the otherwise bright grains and pings.
    bus.AddMono(RenderBurst({Biquad::Kind::kLowPass, 1200.0f, 500.0f, 0.7f, 0.15f, 0.001f, 25.0f, 31}), 0,
                0.5f, 0.0f);
    ApplyReverb(bus, {0.7f, 0.2f, 0.18f});
    return bus;
}

Stereo FireEffect() {
    Stereo bus(FramesFor(0.6f));
    // A band of noise sweeping upwards, slightly different on each side for width.
    bus.AddMono(RenderBurst({Biquad::Kind::kBandPass, 350.0f, 5000.0f, 2.0f, 0.55f, 0.08f, 5.0f, 41}), 0,
                1.2f, -0.6f);
    bus.AddMono(RenderBurst({Biquad::Kind::kBandPass, 400.0f, 5500.0f, 2.0f, 0.55f, 0.08f, 5.0f, 42}), 0,
                1.2f, 0.6f);
    // The saw glides upwards together with the noise and lends the whoosh a pitch.
    bus.AddMono(RenderSweep({Wave::kSaw, 140.0f, 520.0f, 0.45f, 0.05f, 6.0f, 1400.0f}), 0, 0.25f, 0.0f);
    return bus;
}

Stereo GunEffect() {
    Stereo bus(FramesFor(0.3f));
    bus.AddMono(RenderSweep({Wave::kSquare, 1900.0f, 170.0f, 0.26f, 0.001f, 9.0f, 5000.0f}), 0, 0.35f, 0.0f);
    // Runs an octave below the square, 950 against 1900 Hz at the start, and falls with it to give
    // the zap body.
    bus.AddMono(RenderSweep({Wave::kSine, 950.0f, 90.0f, 0.28f, 0.001f, 8.0f, 0.0f}), 0, 0.45f, 0.0f);
    bus.AddMono(RenderBurst({Biquad::Kind::kHighPass, 4000.0f, 4000.0f, 0.7f, 0.025f, 0.0005f, 100.0f, 51}),
                0, 0.5f, 0.0f);
    ApplyEcho(bus, {0.07f, 0.3f, 0.3f, 4000.0f});
    return bus;
}

Stereo BoomEffect() {
    // The layers may add up to more than 1, because the bus is raw and the sound bank levels it
    // afterwards.
    Stereo bus(FramesFor(1.0f));
    bus.AddMono(RenderSweep({Wave::kSine, 115.0f, 32.0f, 0.8f, 0.002f, 4.5f, 0.0f}), 0, 0.9f, 0.0f);
    bus.AddMono(RenderBurst({Biquad::Kind::kLowPass, 2500.0f, 180.0f, 0.8f, 0.95f, 0.002f, 5.0f, 61}), 0,
                1.3f, -0.15f);
    // Almost the same rumble as the one before, with its own noise number and the opposite pan, so
    // the two sides differ a little.
    bus.AddMono(RenderBurst({Biquad::Kind::kLowPass, 2300.0f, 160.0f, 0.8f, 0.95f, 0.002f, 5.0f, 62}), 0,
                1.3f, 0.15f);
    bus.AddMono(RenderBurst({Biquad::Kind::kHighPass, 2000.0f, 2000.0f, 0.7f, 0.06f, 0.0005f, 45.0f, 63}), 0,
                0.6f, 0.0f);
    ApplyReverb(bus, {0.75f, 0.5f, 0.15f});
    return bus;
}

Stereo GlassBreakEffect() {
    Stereo bus(FramesFor(1.3f));
    Noise rnd(0x61A55);
    bus.AddMono(RenderBurst({Biquad::Kind::kHighPass, 1800.0f, 1800.0f, 0.7f, 0.12f, 0.0005f, 28.0f, 71}), 0,
                1.0f, 0.0f);
    bus.AddMono(RenderBurst({Biquad::Kind::kBandPass, 6000.0f, 4000.0f, 0.8f, 0.8f, 0.002f, 5.0f, 72}), 0,
                0.5f, 0.0f);
    // Shards: many thin pings at scattered pitches, thinning out as they fall.
    for (int k = 0; k < 22; ++k) {
        // The power of 1.5 stretches the gaps from about 6 ms at the start to 39 ms at the end.
        // The jitter reaches 20 ms, so early shards can swap places. The last one starts by 0.58 s
        // and ends by 1.08 s, which leaves the rest of the 1.3 s bus to the reverb.
        float when = 0.6f * std::pow(static_cast<float>(k) / 22.0f, 1.5f) + rnd.Range(0.0f, 0.02f);
        float hz = rnd.Range(2400.0f, 7200.0f);
        float decay = rnd.Range(9.0f, 26.0f);
        // Gain runs from 0.2 down to 0.074; it would turn negative beyond 34 shards.
        bus.AddMono(RenderSweep({Wave::kSine, hz, hz * 0.998f, 0.5f, 0.0008f, decay, 0.0f}), At(when),
                    0.2f * (1.0f - 0.03f * k), rnd.Range(-0.8f, 0.8f));
    }
    ApplyReverb(bus, {0.8f, 0.3f, 0.2f});
    return bus;
}

}  // namespace synth
