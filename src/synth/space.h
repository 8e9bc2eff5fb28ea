#pragma once
// Room and echo for the mix bus. For a music loop they are first fed the end of the loop
// (long enough for the tail to have died away) to fill their delay lines, then the whole
// loop for the output, so the last bar rings on into the first and the loop has no seam.
#include "synth/stereo_buffer.h"

namespace synth {

struct EchoSettings {
    float seconds = 0.3f;    // delay time
    float feedback = 0.35f;  // share of each repeat fed back
    float wet = 0.25f;       // level of the echoes added to the dry signal
    float tone = 3000.0f;  // treble kept in the repeats (Hz-like, 8000 = bright), so they darken as they fade
};

// Ping-pong echo: repeats alternate between the channels.
// primeSeconds: how much of the loop's end to play through first; 0 for a one-shot.
void ApplyEcho(Stereo& bus, const EchoSettings& settings, float primeSeconds = 0.0f);

struct ReverbSettings {
    float size = 0.8f;     // comb feedback, 0..0.95
    float damping = 0.3f;  // how much treble is kept out of the room, 0..1
    float wet = 0.2f;
};

// Small Schroeder room: four parallel combs shared by both channels, then two all-passes
// per channel; fed through a
// low-pass so the tail is darker than the dry sound.
void ApplyReverb(Stereo& bus, const ReverbSettings& settings, float primeSeconds = 0.0f);

}  // namespace synth
