#pragma once
// The game's sound clips. They exist, named, from the start; their samples are synthesised in
// the background (on a worker thread, or one clip per frame where there are no threads) so
// that neither the first frame nor the first play of a sound waits for the synthesiser.
// The effects and the menu music are made at start; the other music tracks when they are
// asked for, and a track that is no longer played gives its samples back (a loop is several
// MiB), so only the tracks in use take memory. On the desktop the samples are kept packed
// without loss (see platform/sample_pack.h), which the mixer unpacks as it plays.
// Headless runs, which only record what was played, get named clips without samples and skip
// the synthesis.
#include <memory>
#include <vector>

#include "platform/audio_clip.h"

namespace engine {
class DiskCache;
}

namespace clips {
using ClipPtr = std::shared_ptr<const engine::AudioClip>;
// Whether clips get samples; decided before the first clip is asked for.
void SetSynthesise(bool on);
// Where clips a run of this build made before are read from, and new ones kept (the
// desktop's packed clips); set before Prepare. Without one, every clip is synthesised.
void UseCache(std::shared_ptr<engine::DiskCache> cache);
// Makes the clips and starts synthesising their samples (the lists below do it on first use).
void Prepare();
// The 11 effect clips in the sound controller's order.
const std::vector<ClipPtr>& Effects();
// The 3 music clips: menu, play, boss.
const std::vector<ClipPtr>& Music();
// Hands the samples synthesised since the last call to their clips (on the game's thread, so
// nothing plays a clip while it changes) and gives those clips; where there are no threads it
// synthesises the next clip first. A clip played before its samples are in is silent.
std::vector<ClipPtr> Collect();
// Asks for a clip's samples: a music track without them is synthesised in the background
// (Collect hands it over). Effects are always there.
void Want(const ClipPtr& clip);
// A music track that is not played any more gives its samples back; asked for again, it is
// synthesised again. The audio backend must have let go of it first.
void Release(const ClipPtr& clip);
// Waits until every clip asked for is synthesised; the next Collect hands them over (tools
// and tests).
void FinishAll();
// Stops the synthesis after the clip in hand (at exit).
void Stop();
}  // namespace clips
