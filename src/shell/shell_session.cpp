/*
 * Defines the shell's session state and registers a callback that resets it by assignment, so
 * references to its fields stay valid.
 */
#include "shell/shell_session.h"

#include "platform/session.h"

ShellSession shellSession;

namespace {
const bool kRegistered = engine::Session::Register([] { shellSession = ShellSession{}; });
}  // namespace
