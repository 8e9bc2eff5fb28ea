// Effects heard around play: taps, the star's arrival and the end of a level.
#include "synth/effects.h"
#include "synth/instruments.h"
#include "synth/space.h"
#include "synth/voices.h"

namespace synth {

Stereo ClickEffect() {
    Stereo bus(FramesFor(0.07f));
    bus.AddMono(RenderSweep({Wave::kSine, 2100.0f, 1300.0f, 0.06f, 0.001f, 55.0f, 0.0f}), 0, 0.6f, 0.0f);
    bus.AddMono(RenderSweep({Wave::kTriangle, 1050.0f, 700.0f, 0.05f, 0.001f, 70.0f, 3000.0f}), 0, 0.3f,
                0.0f);
    return bus;
}

Stereo WinEffect() {
    Stereo bus(FramesFor(1.5f));
    // C5 E5 G5 C6 run up, landing on a ringing C major chord.
    const float run[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int k = 0; k < 4; ++k) {
        const float pan = -0.4f + 0.27f * k;
        bus.AddMono(RenderNote(Instrument::kBell, run[k], 0.12f, 0.8f), FramesFor(0.09f * k), 0.5f, pan);
        bus.AddMono(RenderNote(Instrument::kLead, run[k], 0.08f, 0.6f), FramesFor(0.09f * k), 0.35f, pan);
    }
    for (float note : {84.0f, 88.0f, 91.0f}) {
        bus.AddMono(RenderNote(Instrument::kBell, note, 0.6f, 0.8f), FramesFor(0.38f), 0.4f,
                    (note - 88.0f) * 0.1f);
        bus.AddMono(RenderNote(Instrument::kLead, note - 12.0f, 0.5f, 0.5f), FramesFor(0.38f), 0.2f, 0.0f);
    }
    ApplyReverb(bus, {0.82f, 0.35f, 0.3f});
    return bus;
}

Stereo LoseEffect() {
    Stereo bus(FramesFor(1.4f));
    // G4, F#4, F4 sagging down, then a long E4 that droops further.
    const float steps[][3] = {{392.0f, 385.0f, 0.0f}, {370.0f, 363.0f, 0.24f}, {349.2f, 342.0f, 0.48f}};
    for (const auto& s : steps) {
        bus.AddMono(RenderSweep({Wave::kTriangle, s[0], s[1], 0.24f, 0.015f, 3.0f, 0.0f}), FramesFor(s[2]),
                    0.5f, 0.0f);
        bus.AddMono(RenderSweep({Wave::kSquare, s[0], s[1], 0.24f, 0.015f, 3.0f, 900.0f}), FramesFor(s[2]),
                    0.25f, 0.0f);
    }
    bus.AddMono(RenderSweep({Wave::kTriangle, 329.6f, 280.0f, 0.8f, 0.015f, 2.5f, 0.0f}), FramesFor(0.72f),
                0.55f, 0.0f);
    bus.AddMono(RenderSweep({Wave::kSquare, 329.6f, 280.0f, 0.8f, 0.015f, 2.5f, 800.0f}), FramesFor(0.72f),
                0.28f, 0.0f);
    ApplyReverb(bus, {0.7f, 0.5f, 0.2f});
    return bus;
}

Stereo StarInEffect() {
    Stereo bus(FramesFor(1.1f));
    bus.AddMono(RenderSweep({Wave::kSine, 600.0f, 2400.0f, 0.55f, 0.2f, 4.0f, 0.0f}), 0, 0.25f, 0.0f);
    // G major pentatonic sparkle climbing and hopping between the speakers.
    const float notes[] = {79.0f, 81.0f, 83.0f, 86.0f, 88.0f, 91.0f, 93.0f};
    for (int k = 0; k < 7; ++k) {
        bus.AddMono(RenderNote(Instrument::kBell, notes[k], 0.1f, 0.7f), FramesFor(0.06f * k), 0.35f,
                    k % 2 == 0 ? -0.5f : 0.5f);
    }
    ApplyEcho(bus, {0.12f, 0.35f, 0.3f, 6000.0f});
    ApplyReverb(bus, {0.8f, 0.25f, 0.3f});
    return bus;
}

}  // namespace synth
