/*
 * Holds the shared play state and registers its reset to defaults.
 */
#include "board/play_session.h"

#include "platform/session.h"

PlaySession playSession;

namespace {
const bool kRegistered = engine::Session::Register([] { playSession = PlaySession{}; });
}  // namespace
