#pragma once
// The voices the music is played on. Each renders one note into a mono buffer that
// already contains its release, so the sequencer only has to place and pan it.
#include <vector>

namespace synth {

enum class Instrument {
    kPluck,    // soft plucked triangle, the friendly menu melody
    kBell,     // two-operator FM bell for sparkles and arpeggios
    kLead,     // narrow square lead with vibrato
    kSawLead,  // bright detuned saws for the boss theme
    kPad,      // slow detuned saw chords under a low-pass
    kBass,     // round filtered saw bass
    kGrowl,    // driven, saturated bass for the boss
    kKick,
    kSnare,
    kHat,
    kOpenHat,
    kTom,
};

// midi: note number (drums use it only for tuning toms); gateSeconds: how long the note is
// held; velocity: 0..1.
std::vector<float> RenderNote(Instrument instrument, float midi, float gateSeconds, float velocity);

}  // namespace synth
