#pragma once
// Room and echo for the mix bus. Both can run "circularly" over a music loop: the loop is
// played through once to fill the delay lines, then again for the output, so the tail of
// the last bar rings on into the first and the loop has no seam.
#include "shell/synth/stereo_buffer.h"

namespace synth {

struct EchoSettings {
    float seconds = 0.3f;   // delay time
    float feedback = 0.35f; // share of each repeat fed back
    float wet = 0.25f;      // level of the echoes added to the dry signal
    float tone = 3000.0f;   // low-pass on the repeats, so they darken as they fade
};

// Ping-pong echo: repeats alternate between the channels.
void ApplyEcho(Stereo& bus, const EchoSettings& settings, bool circular);

struct ReverbSettings {
    float size = 0.8f;     // comb feedback, 0..0.95
    float damping = 0.3f;  // high-frequency loss per pass, 0..1
    float wet = 0.2f;
};

// Small Schroeder room: four parallel combs and two all-passes per channel.
void ApplyReverb(Stereo& bus, const ReverbSettings& settings, bool circular);

}  // namespace synth
