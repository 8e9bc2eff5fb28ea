/*
 * Hands out the push, social and analytics providers from one registry, making each local one at
 * its first request unless an override is set. The data directory lives there too and feeds the
 * push inbox. AdmobGA, a single scene object, takes its tracker from here and starts the session.
 */
#include "services/outside_services.h"

#include <memory>

#include "platform/engine.h"
#include "services/event_log.h"
#include "services/service_clock.h"
#include "services/toast.h"

namespace services {
namespace {
// The local providers are owned here; the overrides are borrowed pointers and are never deleted.
struct Registry {
    std::unique_ptr<LocalPush> push;
    std::unique_ptr<LocalSocial> social;
    std::unique_ptr<LocalAnalytics> analytics;
    PushService* pushOverride = nullptr;
    SocialService* socialOverride = nullptr;
    AnalyticsTracker* analyticsOverride = nullptr;
    std::string dataDir;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void LocalAnalytics::StartSession() {
    RecordEvent("analytics_session_start", {});
}

PushService& Push() {
    if (R().pushOverride) return *R().pushOverride;
    if (!R().push) {
        R().push = std::make_unique<LocalPush>();
        // Picks up a data directory that was set before the service existed; SetDataDirectory
        // covers the opposite order.
        R().push->SetInbox(InboxFolder());
    }
    return *R().push;
}

SocialService& Social() {
    if (R().socialOverride) return *R().socialOverride;
    if (!R().social) R().social = std::make_unique<LocalSocial>();
    return *R().social;
}

AnalyticsTracker& Analytics() {
    if (R().analyticsOverride) return *R().analyticsOverride;
    if (!R().analytics) R().analytics = std::make_unique<LocalAnalytics>();
    return *R().analytics;
}

LocalPush* DesktopPush() {
    if (R().pushOverride) return nullptr;
    (void)Push();
    return R().push.get();
}

void SetDataDirectory(const std::string& dir) {
    R().dataDir = dir;
    if (R().push) R().push->SetInbox(InboxFolder());
}

std::string InboxFolder() {
    // A directory "data" gives "data/inbox"; an empty one gives an empty path, which turns the
    // inbox off.
    return R().dataDir.empty() ? std::string() : R().dataDir + "/inbox";
}

void OverrideServices(PushService* push, SocialService* social, AnalyticsTracker* analytics) {
    R().pushOverride = push;
    R().socialOverride = social;
    R().analyticsOverride = analytics;
}

void ResetServices() {
    const std::string dir = R().dataDir;
    R() = Registry{};
    R().dataDir = dir;
    // A started LocalPush leaves a queued Poll that holds its pointer, and the registry reset has
    // just destroyed that object, so the queue has to go as well.
    ResetServiceClock();
    HideToast();
}

}  // namespace services

void AdmobGA::Awake() {
    // The first to wake becomes the instance, and a later one destroys its own game object. Only
    // an object without a parent is asked to survive scene loads.
    if (!instance) {
        instance = this;
        if (gameObject()->parent() == nullptr) engine::TheEngine().DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        engine::Destroy(gameObject());
    }
}

void AdmobGA::Start() {
    if (instance != this) return;
    // A tracker assigned before Start is kept.
    if (!GA) GA = &services::Analytics();
    GA->StartSession();
}

void AdmobGA::OnDestroy() {
    // Only the holder clears the pointer, so a duplicate going away leaves the real instance in
    // place.
    if (instance == this) instance = nullptr;
}
