/*
 * Holds the frame clocks and registers a callback that resets them to defaults.
 */
#include "platform/platform_session.h"

#include "platform/session.h"

namespace engine {

PlatformSession platformSession;

namespace {
const bool kRegistered = Session::Register([] { platformSession = PlatformSession{}; });
}  // namespace

}  // namespace engine
