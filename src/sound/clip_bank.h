#pragma once
// The game's sound clips, synthesised on first use. Headless runs, which only record what
// was played, get named clips without samples and skip the synthesis.
#include <memory>
#include <vector>

#include "platform/audio_clip.h"

namespace clips {
using ClipPtr = std::shared_ptr<const engine::AudioClip>;
void SetSynthesise(bool on);
// The 11 effect clips in the sound controller's order.
const std::vector<ClipPtr>& Effects();
// The 3 music clips: menu, play, boss.
const std::vector<ClipPtr>& Music();
}  // namespace clips
