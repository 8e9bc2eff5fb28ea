#pragma once
// A small tracker-style notation for the music. A part is a string of whitespace-separated
// steps (sixteenth notes by default):
//   C4  F#3  Bb2       a note (octave 4 holds middle C)
//   C4+E4+G4           several notes struck together
//   x  X  o            a drum hit: normal, accented, ghost
//   !                  suffix on a note: accented
//   -                  hold the previous note(s) one more step
//   .                  rest
//   |                  bar line; must fall on a whole bar, which catches miscounted bars
// A part shorter than the song repeats, so a one-bar drum groove fills the whole loop.
#include <string>
#include <vector>

#include "synth/instruments.h"
#include "synth/space.h"

namespace synth {

struct Part {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. +1 right
    std::string steps;
};

struct Song {
    std::string name;
    float bpm = 120.0f;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Part> parts;
    EchoSettings echo;
    ReverbSettings reverb;
    float drive = 1.0f;  // soft-clip drive on the master

    [[nodiscard]] int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
    [[nodiscard]] int TotalSteps() const { return StepsPerBar() * bars; }
    [[nodiscard]] double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
};

struct NoteEvent {
    int step = 0;              // first step
    int length = 1;            // steps held
    std::vector<float> notes;  // MIDI numbers; drum hits carry 60
    float velocity = 0.8f;
};

struct ParsedPart {
    std::vector<NoteEvent> events;
    int steps = 0;      // length of the written pattern
    std::string error;  // empty when the pattern is well formed
};

// Parses one part's steps; bar lines are checked against stepsPerBar.
ParsedPart ParseSteps(const std::string& steps, int stepsPerBar);

// Note name such as "C#4" or "Bb2" to a MIDI number; returns false if it is not one.
bool ParseNoteName(const std::string& name, float& midi);

// Helpers for writing patterns: a token held for n steps, n rests, a string repeated.
std::string Hold(const std::string& token, int steps);
std::string Rest(int steps);
std::string Repeat(const std::string& pattern, int times);

}  // namespace synth
