/*
 * Defines the one progress state and registers its reset to defaults.
 */
#include "progress/progress_session.h"

#include "platform/session.h"

ProgressSession progressSession;

namespace {
const bool kRegistered = engine::Session::Register([] { progressSession = ProgressSession{}; });
}  // namespace
