// The browser has no desktop notification service here: the in-game toast is the alert.
#include "platform/desktop_notify.h"

namespace engine {
bool ShowDesktopNotification(const std::string&, const std::string&, std::string& whyNot) {
    whyNot = "no desktop notifications in the browser";
    return false;
}
}  // namespace engine
