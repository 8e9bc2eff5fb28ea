// Menu theme: C major, relaxed tempo, plucked melody over soft pads and a light groove.
#include "synth/songs.h"

namespace synth {

// Eight bars of 16 steps make 128 steps. At 96 bpm a step lasts 0.15625 s, so the loop runs 20 s.
Song MenuSong() {
    Song song;
    song.name = "menu";
    song.bpm = 96.0f;
    song.bars = 8;
    // Three steps last 0.469 s. The delay is not derived from bpm, so a new tempo needs a new
    // value here.
    song.echo = {0.47f, 0.3f, 0.22f, 2500.0f};  // dotted-eighth echo at this tempo
    song.reverb = {0.78f, 0.4f, 0.18f};
    song.drive = 1.1f;

    // C | Am | F | G | C | Em | F | G
    const std::string chords = Hold("C4+E4+G4", 16) + "| " + Hold("A3+C4+E4", 16) + "| " +
                               Hold("F3+A3+C4", 16) + "| " + Hold("G3+B3+D4", 16) + "| " +
                               Hold("C4+E4+G4", 16) + "| " + Hold("B3+E4+G4", 16) + "| " +
                               Hold("A3+C4+F4", 16) + "| " + Hold("G3+B3+D4", 16) + "| ";

    // Fills all 128 steps and so plays once per loop. Bar lines let ParseSteps catch a miscounted
    // bar.
    const std::string melody =
        "E5 - - - D5 - E5 - G5 - - - E5 - - - | "
        "C5 - - - E5 - - - A5 - - - G5 - - - | "
        "A5 - - - G5 - F5 - E5 - - - C5 - - - | "
        "D5 - - - - - - - . . B4 - D5 - - - | "
        "E5 - - - G5 - - - C6 - - - B5 - C6 - | "
        "B5 - - - G5 - - - E5 - - - G5 - - - | "
        "A5 - - - C6 - A5 - G5 - F5 - E5 - - - | "
        "D5 - - - - - - - B4 - - - . . . . | ";

    // Most bars hold a low note for eight steps, then move twice. The last one ends on B1, a
    // semitone below the C2 that restarts the loop.
    const std::string bass =
        "C2 - - - - - - - G2 - - - C3 - - - | A1 - - - - - - - E2 - - - A2 - - - | "
        "F1 - - - - - - - C2 - - - F2 - - - | G1 - - - - - - - D2 - - - G2 - - - | "
        "C2 - - - - - - - G2 - - - C3 - - - | E2 - - - - - - - B1 - - - E2 - - - | "
        "F1 - - - - - - - C2 - - - F2 - - - | G1 - - - - - - - D2 - - - B1 - - - | ";

    // Bell sparkle on the off-beats of every other bar.
    const std::string sparkle = ". . . . . . . . . . G6 . . . E6 . | " + Rest(16) + "| " +
                                ". . . . . . . . . . C7 . . . A6 . | " + Rest(16) + "| ";

    // Pattern lengths must divide 128, or RenderSong skips the part. The one-bar drums run eight
    // times and the four-bar sparkle twice. Each three-note pad chord is also spread to pans
    // -0.25, 0 and 0.25 around the part's own pan.
    song.parts = {
        {Instrument::kPad, 0.55f, 0.0f, chords},
        {Instrument::kPluck, 0.9f, 0.1f, melody},
        {Instrument::kBass, 0.7f, 0.0f, bass},
        {Instrument::kBell, 0.18f, 0.5f, sparkle},
        {Instrument::kKick, 0.5f, 0.0f, "x . . . . . . . x . . . . . . . |"},
        {Instrument::kHat, 0.35f, -0.3f, ". . x . . . x . . . x . . . x o |"},
        {Instrument::kSnare, 0.25f, 0.1f, ". . . . x . . . . . . . x . . . |"},
    };
    return song;
}

}  // namespace synth
