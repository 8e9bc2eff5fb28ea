#pragma once
// The analytics tracker and the persistent object that starts it.
#include "platform/game_object.h"
#include "services/services_session.h"

namespace services {

class AnalyticsTracker {
  public:
    virtual ~AnalyticsTracker() = default;
    virtual void StartSession() = 0;
};

// The desktop's tracker: the session start goes into the events table.
class LocalAnalytics final : public AnalyticsTracker {
  public:
    void StartSession() override;
};

}  // namespace services

// The analytics starter: kept across scenes like the other persistent controllers (the first
// one made stays); it asks its tracker `GA` (set by the scene, else the platform's) to begin
// tracking when it begins.
class AdmobGA : public engine::Script<AdmobGA> {
  public:
    static inline AdmobGA*& instance = servicesSession.analytics;
    services::AnalyticsTracker* GA = nullptr;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
