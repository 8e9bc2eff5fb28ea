/*
 * Turns written step patterns into timed note events and builds such patterns from shorter
 * strings. ParseSteps reads tokens left to right, using the running step count as the clock, and
 * passes pitched names to ParseNoteName. Hold, Rest and Repeat end what they add with a space, so
 * their results can be joined without tokens fusing.
 */
#include "synth/pattern.h"

#include <sstream>

namespace synth {

// Writes midi only on success. "F#3" gives 5 + 1 semitones and octave 3, so 12 * 4 + 6 = 54.
bool ParseNoteName(const std::string& name, float& midi) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return false;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semis = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semis;
        ++i;
    } else if (name[i] == 'b') {
        --semis;
        ++i;
    }
    // Exactly one octave digit, 0 to 8, must remain. The length test comes first, so "C#" fails
    // before name[2] is examined.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    int octave = name[i] - '0';
    midi = static_cast<float>(12 * (octave + 1) + semis);
    return true;
}

ParsedPart ParseSteps(const std::string& steps, int stepsPerBar) {
    ParsedPart out;
    std::istringstream in(steps);
    std::string token;
    NoteEvent* open = nullptr;  // the event a "-" extends
    while (in >> token) {
        if (token == "|") {
            // A zero or negative stepsPerBar turns this check off. With 16, a bar line after 15
            // steps stops the parse, and the events read so far stay in the result.
            if (stepsPerBar > 0 && out.steps % stepsPerBar != 0) {
                out.error = "bar line at step " + std::to_string(out.steps);
                return out;
            }
            continue;
        }
        if (token == "-") {
            if (open == nullptr) {
                out.error = "hold without a note at step " + std::to_string(out.steps);
                return out;
            }
            ++open->length;
            ++out.steps;
            continue;
        }
        // A rest closes the note, so "C4 . -" is an error. A bar line does not, so a hold may
        // cross it.
        if (token == ".") {
            open = nullptr;
            ++out.steps;
            continue;
        }
        NoteEvent ev;
        ev.step = out.steps;
        if (token == "x" || token == "X" || token == "o") {
            ev.notes.push_back(60.0f);
            ev.velocity = token == "X" ? 1.0f : token == "x" ? 0.8f : 0.45f;
        } else {
            // The accent covers the whole chord: "C4+E4!" plays both notes at velocity 1.
            if (token.back() == '!') {
                ev.velocity = 1.0f;
                token.pop_back();
            }
            std::istringstream chord(token);
            std::string name;
            while (std::getline(chord, name, '+')) {
                float midi = 0;
                if (!ParseNoteName(name, midi)) {
                    out.error = "bad note '" + name + "' at step " + std::to_string(out.steps);
                    return out;
                }
                ev.notes.push_back(midi);
            }
        }
        out.events.push_back(ev);
        // Taken again after each push_back, since growth of the vector may move the events and
        // leave the old pointer dangling.
        open = &out.events.back();
        ++out.steps;
    }
    return out;
}

// The token itself is the first step: Hold("C4", 3) gives "C4 - - ".
std::string Hold(const std::string& token, int steps) {
    std::string s = token;
    for (int i = 1; i < steps; ++i) s += " -";
    return s + " ";
}

std::string Rest(int steps) {
    std::string s;
    for (int i = 0; i < steps; ++i) s += ". ";
    return s;
}

std::string Repeat(const std::string& pattern, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += pattern + " ";
    return s;
}

}  // namespace synth
