/*
 * Defines the global services session and registers a callback that puts its pointers back to
 * null.
 */
#include "services/services_session.h"

#include "platform/session.h"

ServicesSession servicesSession;

namespace {
const bool kRegistered = engine::Session::Register([] { servicesSession = ServicesSession{}; });
}  // namespace
