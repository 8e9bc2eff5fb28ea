// Boss theme: A harmonic minor, fast, with a driven galloping bass, sixteenth hats, a heavy
// kick pattern and a tom fill that throws the loop back to the top.
#include "synth/songs.h"

namespace synth {

Song BossSong() {
    Song song;
    song.name = "boss";
    song.bpm = 152.0f;
    song.bars = 16;
    song.echo = {0.296f, 0.2f, 0.1f, 2200.0f};  // dotted eighth
    song.reverb = {0.82f, 0.3f, 0.16f};
    song.drive = 1.6f;

    // Am | F | G | E, four times; E major borrows G# from harmonic minor for the tension.
    const std::string chords = Repeat(Hold("A3+C4+E4", 16) + "| " + Hold("F3+A3+C4", 16) + "| " +
                                          Hold("G3+B3+D4", 16) + "| " + Hold("G#3+B3+E4", 16) + "| ",
                                      4);

    const std::string melody =
        "A4 - - - C5 - E5 - A5 - - - G#5 - A5 - | "
        "F5 - - - E5 - C5 - A4 - - - C5 - - - | "
        "D5 - - - B4 - D5 - G5 - - - F5 - D5 - | "
        "E5 - - - G#4 - B4 - E5 - - - - - - - | "
        "E5 - A5 - C6 - B5 - A5 - E5 - C5 - E5 - | "
        "F5 - A5 - C6 - A5 - F5 - - - E5 - F5 - | "
        "G5 - - - F5 - E5 - D5 - - - B4 - D5 - | "
        "E5 - - - - - - - G#5 - - - B5 - - - | ";

    // Gallop: long-short-short on every beat.
    const std::string bass = Repeat(
        "A1 - A1 A1 A1 - A1 A1 A1 - A1 A1 A2 - A1 A1 | F1 - F1 F1 F1 - F1 F1 F1 - F1 F1 F2 - F1 F1 | "
        "G1 - G1 G1 G1 - G1 G1 G1 - G1 G1 G2 - G1 G1 | E1 - E1 E1 E1 - E1 E1 E2 - E1 E1 E2 - E2 E1 | ",
        4);

    const std::string toms = Rest(15 * 16) + "| " + "A3 . F3 . D3 . A3 F3 D3 A2 D3 A2 . . . . | ";

    song.parts = {
        {Instrument::kPad, 0.35f, 0.0f, chords},
        {Instrument::kSawLead, 0.75f, 0.0f, melody},
        {Instrument::kGrowl, 0.85f, 0.0f, bass},
        {Instrument::kKick, 1.0f, 0.0f, "X . . x X . . . X . . x X . x . |"},
        {Instrument::kSnare, 0.7f, 0.05f, ". . . . X . . . . . . . X . . x |"},
        {Instrument::kHat, 0.35f, 0.35f, "X o x o X o x o X o x o X o x o |"},
        {Instrument::kTom, 0.7f, -0.2f, toms},
    };
    return song;
}

}  // namespace synth
