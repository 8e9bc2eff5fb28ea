#include "synth/sequencer.h"

#include <cmath>
#include <map>
#include <tuple>

namespace synth {
namespace {

std::string CheckPart(const Song& song, const ParsedPart& parsed) {
    if (!parsed.error.empty()) return parsed.error;
    if (parsed.steps == 0) return "empty part";
    if (song.TotalSteps() % parsed.steps != 0) {
        return "part of " + std::to_string(parsed.steps) + " steps does not divide the song's " +
               std::to_string(song.TotalSteps());
    }
    return {};
}

// Rendered notes by (instrument, pitch, length in steps, velocity in hundredths).
// Grooves repeat the same notes over and over, so each distinct note is synthesised
// once and then only mixed.
using NoteKey = std::tuple<int, int, int, int>;

// The echo and room tails have died away (below -80 dB) well within this time, so feeding
// them only the loop's last seconds gives the same state as playing the loop forever.
constexpr float kPrimeSeconds = 4.0f;

}  // namespace

std::string CheckSong(const Song& song) {
    for (size_t i = 0; i < song.parts.size(); ++i) {
        std::string err = CheckPart(song, ParseSteps(song.parts[i].steps, song.StepsPerBar()));
        if (!err.empty()) return song.name + " part " + std::to_string(i) + ": " + err;
    }
    return {};
}

Stereo RenderSong(const Song& song) {
    const double stepSeconds = song.StepSeconds();
    const int frames = static_cast<int>(std::lround(song.TotalSteps() * stepSeconds * 44100.0));
    Stereo bus(frames);
    std::map<NoteKey, std::vector<float>> cache;
    auto frameOf = [&](int step) { return static_cast<int>(std::lround(step * stepSeconds * 44100.0)); };

    for (const Part& part : song.parts) {
        ParsedPart parsed = ParseSteps(part.steps, song.StepsPerBar());
        if (!CheckPart(song, parsed).empty()) continue;
        for (int start = 0; start < song.TotalSteps(); start += parsed.steps) {
            for (const NoteEvent& ev : parsed.events) {
                const int n = static_cast<int>(ev.notes.size());
                for (int k = 0; k < n; ++k) {
                    NoteKey key{static_cast<int>(part.instrument), static_cast<int>(ev.notes[k]), ev.length,
                                static_cast<int>(std::lround(ev.velocity * 100.0f))};
                    auto it = cache.find(key);
                    if (it == cache.end()) {
                        float gate = static_cast<float>(ev.length * stepSeconds);
                        it = cache.emplace(key, RenderNote(part.instrument, ev.notes[k], gate, ev.velocity))
                                 .first;
                    }
                    // Spread chord notes a little across the stereo field.
                    float spread =
                        n > 1 ? (static_cast<float>(k) / static_cast<float>(n - 1) - 0.5f) * 0.5f : 0.0f;
                    bus.AddMono(it->second, frameOf(start + ev.step), part.gain, part.pan + spread, true);
                }
            }
        }
    }
    if (song.echo.wet > 0.0f) ApplyEcho(bus, song.echo, kPrimeSeconds);
    if (song.reverb.wet > 0.0f) ApplyReverb(bus, song.reverb, kPrimeSeconds);
    SoftClip(bus, song.drive);
    return bus;
}

}  // namespace synth
