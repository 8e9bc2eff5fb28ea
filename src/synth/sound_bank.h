#pragma once
// Every sound the game plays, synthesised on demand. Effects are indexed in the order the
// sound controller keeps its clips; music in the order the music controller keeps its
// tracks: 0 menu, 1 play, 2 boss-level play.
#include <string>
#include <vector>

#include "platform/audio_clip.h"

namespace synth {

// Names of the effect clips in the order the sound controller indexes them.
const std::vector<std::string>& EffectNames();
// A one-shot effect; an index out of range gives an empty clip named "".
engine::AudioClip MakeEffect(int index);

// Names of the music tracks by index.
const std::vector<std::string>& MusicNames();
// A looping track (loop = true); an index out of range gives an empty clip named "".
engine::AudioClip MakeMusic(int index);

}  // namespace synth
