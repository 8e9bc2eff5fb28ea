/*
 * Follows written music from text to sound: note names become MIDI numbers, step strings become
 * timed events, songs are checked for fit, and the sequencer renders them to a stereo bus. Parsing
 * and checking report a mistake as a non-empty error string, so an empty string means success
 * throughout. The sequencer tests build tiny songs with echo and reverb turned off, so that what
 * they hear comes from the notes themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/pattern.h"
#include "synth/sequencer.h"
#include "synth/songs.h"

namespace {

TEST(NoteNames, ParseToMidiNumbers) {
    const struct {
        const char* name;
        // The number is 12 * (octave + 1) plus the semitone, so F#3 is 48 + 6 = 54. An accidental
        // does not change the octave: Cb4 is 60 - 1 = 59, the same pitch as B3.
        float midi;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C0", 12}, {"B8", 119}, {"Cb4", 59}};
    for (const auto& c : cases) {
        // No note has the number -1, so a parse that claims success without storing a result fails
        // the comparison.
        float midi = -1;
        EXPECT_TRUE(synth::ParseNoteName(c.name, midi)) << c.name;
        EXPECT_EQ(midi, c.midi) << c.name;
    }
}

TEST(NoteNames, RejectNonNotes) {
    // These cover a missing octave, a letter outside A to G, lower case, a second octave digit, an
    // octave above 8 and two accidentals at once.
    for (const char* bad : {"", "C", "H4", "c4", "C#", "C44", "C9", "x", "C#b4"}) {
        float midi = 0;
        EXPECT_FALSE(synth::ParseNoteName(bad, midi)) << bad;
    }
}

TEST(Steps, NotesHoldsRestsAndChordsBecomeEvents) {
    // With 8 steps to a bar, C4 and its two holds fill steps 0 to 2 and the chord falls on step 4
    // as one event with two notes. The rests and holds take up steps without making events, so 16
    // steps give 6 events.
    synth::ParsedPart p = synth::ParseSteps("C4 - - . E4+G4 x X o | D5! - . . . . . . |", 8);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.steps, 16);
    ASSERT_EQ(p.events.size(), 6u);
    EXPECT_EQ(p.events[0].step, 0);
    EXPECT_EQ(p.events[0].length, 3);
    EXPECT_EQ(p.events[1].step, 4);
    EXPECT_EQ(p.events[1].notes, (std::vector<float>{64, 67}));
    EXPECT_FLOAT_EQ(p.events[2].velocity, 0.8f);
    EXPECT_FLOAT_EQ(p.events[3].velocity, 1.0f);
    EXPECT_FLOAT_EQ(p.events[4].velocity, 0.45f);
    EXPECT_EQ(p.events[5].step, 8);
    EXPECT_EQ(p.events[5].notes, (std::vector<float>{74}));
    EXPECT_FLOAT_EQ(p.events[5].velocity, 1.0f);
    EXPECT_EQ(p.events[5].length, 2);
}

TEST(Steps, ReportsMistakes) {
    const struct {
        const char* steps;
        const char* why;
    } cases[] = {
        {"C4 - - | ", "bar line in the middle of a bar"},
        {"- C4 . . ", "hold with nothing to hold"},
        {". - . . ", "hold after a rest"},
        {"C4 Q2 . . ", "unknown note"},
    };
    // Only the presence of an error is checked, not its wording; the reason is printed when a case
    // fails.
    for (const auto& c : cases) EXPECT_NE(synth::ParseSteps(c.steps, 4).error, "") << c.why;
}

TEST(Steps, HelpersBuildTheTokensTheyDescribe) {
    // The length counts the struck step too: one note and four holds make 5.
    EXPECT_EQ(synth::ParseSteps(synth::Hold("C4", 5), 0).events.at(0).length, 5);
    EXPECT_EQ(synth::ParseSteps(synth::Rest(7), 0).steps, 7);
    EXPECT_EQ(synth::ParseSteps(synth::Repeat("x .", 3), 0).events.size(), 3u);
}

TEST(Songs, AllThreeAreWellFormed) {
    for (const synth::Song& song : {synth::MenuSong(), synth::PlaySong(), synth::BossSong()}) {
        EXPECT_EQ(synth::CheckSong(song), "");
        EXPECT_FALSE(song.parts.empty()) << song.name;
    }
}

TEST(Songs, CheckFindsAPartThatDoesNotFitTheLoop) {
    synth::Song song;
    song.name = "odd";
    song.bars = 2;
    song.parts = {{synth::Instrument::kKick, 1.0f, 0.0f, "x . . . . . . . . . . . . . . . . . . . . . . ."}};
    EXPECT_NE(synth::CheckSong(song), "");  // 24 steps do not divide 32
}

// A note struck on the very last step rings on: its tail must come round at the start.
TEST(Sequencer, TailsPastTheEndWrapToTheStart) {
    synth::Song song;
    song.name = "wrap";
    song.bpm = 240.0f;
    song.bars = 1;
    song.echo.wet = 0.0f;
    song.reverb.wet = 0.0f;
    song.parts = {{synth::Instrument::kPad, 1.0f, 0.0f, ". . . . . . . . . . . . . . . C4"}};
    synth::Stereo bus = synth::RenderSong(song);
    ASSERT_EQ(bus.Frames(), 44100);  // one bar of four beats at 240 bpm
    float head = 0;
    // The note starts on step 15 of 16, about frame 41344, so nothing is struck in these first
    // 2000 frames and sound here must be its wrapped tail.
    for (int i = 0; i < 2000; ++i) head = std::max(head, std::fabs(bus.left[i]));
    EXPECT_GT(head, 0.01f);
}

TEST(Sequencer, SkipsABrokenPartButKeepsTheRest) {
    synth::Song song;
    song.name = "mixed";
    song.bars = 1;
    song.reverb.wet = 0.0f;
    song.echo.wet = 0.0f;
    // This part breaks two rules, a bar line after only four steps and an unknown token, and must
    // not silence the valid part beside it.
    song.parts = {{synth::Instrument::kKick, 1.0f, 0.0f, "x . . . | . oops"},
                  {synth::Instrument::kKick, 1.0f, 0.0f, "x . . ."}};
    synth::Stereo bus = synth::RenderSong(song);
    float peak = 0;
    for (float v : bus.left) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
}

}  // namespace
