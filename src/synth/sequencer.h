#pragma once
// Plays a Song into a seamless stereo loop.
#include <string>

#include "synth/pattern.h"
#include "synth/stereo_buffer.h"

namespace synth {

// Empty when every part parses and its length divides the song; otherwise what is wrong.
std::string CheckSong(const Song& song);

// Renders exactly one loop. Notes that ring past the end wrap round to the start and the
// echo and room run circularly, so the last sample flows into the first. A part that
// fails CheckSong is left out.
Stereo RenderSong(const Song& song);

}  // namespace synth
