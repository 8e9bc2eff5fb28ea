/*
 * Defines the shared player pointers and registers their reset to null.
 */
#include "sound/sound_session.h"

#include "platform/session.h"

SoundSession soundSession;

namespace {
const bool kRegistered = engine::Session::Register([] { soundSession = SoundSession{}; });
}  // namespace
