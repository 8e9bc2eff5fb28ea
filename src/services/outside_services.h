#pragma once
// The push, social and analytics providers the game uses: the desktop's own (local) ones,
// unless a test puts others in their place.
#include <string>

#include "services/analytics.h"
#include "services/push_service.h"
#include "services/social_service.h"

namespace services {

[[nodiscard]] PushService& Push();
[[nodiscard]] SocialService& Social();
[[nodiscard]] AnalyticsTracker& Analytics();
// The desktop push service (for `notify`), or null when another is in place.
[[nodiscard]] LocalPush* DesktopPush();

// The data directory: the push inbox is its "inbox" folder.
void SetDataDirectory(const std::string& dir);
[[nodiscard]] std::string InboxFolder();

// Puts other providers in place (null: the local one); they must outlive their use.
void OverrideServices(PushService* push, SocialService* social, AnalyticsTracker* analytics);
// Drops the providers, pending calls and the toast (tests).
void ResetServices();

}  // namespace services
