/*
 * Renders finished audio clips by index. An effect index selects a table row whose function is
 * run, while a music index selects a Song that goes through RenderSong. Both paths then set the
 * peak level and convert the buffer to a clip. Clips are not cached here, so each call renders
 * again.
 */
#include "synth/sound_bank.h"

#include <array>

#include "synth/effects.h"
#include "synth/sequencer.h"
#include "synth/songs.h"

namespace synth {
namespace {

struct EffectEntry {
    const char* name;
    Stereo (*render)();
    float peak;  // loudness relative to the others: frequent sounds sit lower
};

// Order matters: it is the sound controller's clip index.
constexpr std::array<EffectEntry, 11> kEffects = {{
    {"Click", ClickEffect, 0.45f},
    {"JewelCrash", JewelCrashEffect, 0.6f},
    {"LockCrash", LockCrashEffect, 0.65f},
    {"IceCrash", IceCrashEffect, 0.6f},
    {"Win", WinEffect, 0.8f},
    {"Lose", LoseEffect, 0.75f},
    {"StarIn", StarInEffect, 0.7f},
    {"Fire", FireEffect, 0.7f},
    {"Gun", GunEffect, 0.55f},
    {"Boom", BoomEffect, 0.85f},
    {"GlassBreak", GlassBreakEffect, 0.8f},
}};

constexpr float kMusicPeak = 0.7f;  // music sits under the effects

}  // namespace

// Built once from kEffects, so names and MakeEffect share the same indexes; the reference stays
// valid after the call.
const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        n.reserve(kEffects.size());
        for (const auto& e : kEffects) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

engine::AudioClip MakeEffect(int index) {
    if (index < 0 || index >= static_cast<int>(kEffects.size())) return {};
    const EffectEntry& entry = kEffects[index];
    Stereo bus = entry.render();
    Normalise(bus, entry.peak);
    // Only one-shots get edge fades. On music they would dip the level at the join between the
    // loop's end and start.
    FadeEdges(bus, 0.002f, 0.03f);
    return ToClip(bus, entry.name, false);
}

// This order is kept by hand and must match the cases in MakeMusic.
const std::vector<std::string>& MusicNames() {
    static const std::vector<std::string> names = {"menu", "play", "boss"};
    return names;
}

engine::AudioClip MakeMusic(int index) {
    Song song;
    switch (index) {
        case 0:
            song = MenuSong();
            break;
        case 1:
            song = PlaySong();
            break;
        case 2:
            song = BossSong();
            break;
        default:
            // Leaves before RenderSong, so a bad index costs no rendering.
            return {};
    }
    Stereo bus = RenderSong(song);
    Normalise(bus, kMusicPeak);
    return ToClip(bus, song.name, true);
}

}  // namespace synth
