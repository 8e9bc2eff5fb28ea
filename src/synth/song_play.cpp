// Level theme: G major, upbeat four-on-the-floor with a bouncing octave bass. The second
// half adds a bell arpeggio so the loop builds before it starts again.
#include "synth/songs.h"

namespace synth {

// Sixteen bars make 256 steps of about 0.117 s, a 30 s loop. Three steps come to 0.352 s, which
// the echo delay has to follow if bpm changes.
Song PlaySong() {
    Song song;
    song.name = "play";
    song.bpm = 128.0f;
    song.bars = 16;
    song.echo = {0.351f, 0.25f, 0.15f, 3000.0f};  // dotted eighth
    song.reverb = {0.7f, 0.4f, 0.12f};
    song.drive = 1.2f;

    // G | D | Em | C, four times.
    const std::string chords = Repeat(Hold("G3+B3+D4", 16) + "| " + Hold("F#3+A3+D4", 16) + "| " +
                                          Hold("E3+G3+B3", 16) + "| " + Hold("E3+G3+C4", 16) + "| ",
                                      4);

    // Only eight bars are written, so this 128-step part plays twice, the second time with the
    // arpeggio over it.
    const std::string melody =
        "B4 - D5 - G5 - - - F#5 - G5 - A5 - - - | "
        "F#5 - - - E5 - D5 - A4 - - - D5 - - - | "
        "E5 - G5 - B5 - - - A5 - G5 - F#5 - E5 - | "
        "G5 - - - - - - - . . E5 - D5 - - - | "
        "B4 - D5 - G5 - - - B5 - A5 - G5 - - - | "
        "A5 - - - F#5 - D5 - F#5 - A5 - D6 - - - | "
        "B5 - - - G5 - E5 - G5 - - - A5 - B5 - | "
        "C6 - - - B5 - A5 - G5 - - - - - . . | ";

    // The low note lasts two steps and its octave one, then a rest cuts it off for the bounce. The
    // fourth bar moves to D halfway, under the held C chord, leading back to G.
    const std::string bass = Repeat(
        "G2 - G3 . G2 - G3 . G2 - G3 . G2 - G3 . | D2 - D3 . D2 - D3 . D2 - D3 . D2 - D3 . | "
        "E2 - E3 . E2 - E3 . E2 - E3 . E2 - E3 . | C2 - C3 . C2 - C3 . D2 - D3 . D2 - D3 . | ",
        4);

    // The 128 leading rests belong to the pattern: they bring it to 256 steps. Without them the
    // arpeggio would be 128 steps long and sound in both halves.
    const std::string arp = Rest(128) + "| " +
                            Repeat(Repeat("G5 B5 D6 B5", 4) + "| " + Repeat("F#5 A5 D6 A5", 4) + "| " +
                                       Repeat("E5 G5 B5 G5", 4) + "| " + Repeat("E5 G5 C6 G5", 4) + "| ",
                                   2);

    // One-bar drum patterns repeat sixteen times. The open hat falls midway between the kicks, and
    // the ghost snare on the last step leads into the next bar.
    song.parts = {
        {Instrument::kPad, 0.4f, 0.0f, chords},
        {Instrument::kLead, 0.8f, 0.05f, melody},
        {Instrument::kBass, 0.75f, 0.0f, bass},
        {Instrument::kBell, 0.14f, -0.45f, arp},
        {Instrument::kKick, 0.8f, 0.0f, "X . . . x . . . X . . . x . . . |"},
        {Instrument::kSnare, 0.5f, 0.05f, ". . . . X . . . . . . . X . . o |"},
        {Instrument::kHat, 0.4f, 0.3f, "x . o . x . o . x . o . x . o . |"},
        {Instrument::kOpenHat, 0.18f, -0.3f, ". . x . . . x . . . x . . . x . |"},
    };
    return song;
}

}  // namespace synth
