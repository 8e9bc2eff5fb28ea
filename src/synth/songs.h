#pragma once
// The game's three music loops, written as note data.
#include "synth/pattern.h"

namespace synth {

Song MenuSong();  // light and friendly, for the home screen and the map
Song PlaySong();  // upbeat, for ordinary levels
Song BossSong();  // minor, faster and heavier, for boss levels

}  // namespace synth
