#pragma once
// A notification through the desktop's notification service (libnotify, loaded when first
// needed). Where there is no such service (no library, no notification daemon, headless runs
// and the browser) it fails quietly: false, with the reason in `whyNot`.
#include <string>

namespace engine {
bool ShowDesktopNotification(const std::string& title, const std::string& body, std::string& whyNot);
}
