#pragma once
// The notification and social-event controller: registers the push handlers at start, reports
// the application's activation to the social service at creation and on every return to the
// game, and sends the map's app event.
#include <string>

#include "platform/game_object.h"
#include "services/push_service.h"
#include "services/services_session.h"

class GameControllerExample : public engine::Script<GameControllerExample> {
  public:
    static inline GameControllerExample*& instance = servicesSession.pushInbox;
    // The push service's application identifier, from the platform's configuration.
    std::string pushAppId;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void HandleNotificationReceived(const services::PushNotification& notification);
    static void HandleNotificationOpened(const services::PushNotification& notification);
    void LogCustomeEvent(const std::string& eventname);

  private:
    // Reports the activation, or initialises the social service and reports it once ready.
    static void Activate();
};

// Makes the scene's notification controller and analytics starter, unless the game already
// keeps them.
void AddOutsideServices(engine::Scene& scene);
