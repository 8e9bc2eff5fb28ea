/*
 * Connects the game to the push and social services through one controller object.
 * AddOutsideServices creates it when none exists; Awake then reports the activation and reads the
 * push identifier, and Start registers the handlers with that identifier. The handlers only write
 * to the log.
 */
#include "services/game_controller_example.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "services/service_config.h"

using engine::Log;

void AddOutsideServices(engine::Scene& scene) {
    // The static pointers tell whether a controller already lives, so calling this for every scene
    // adds no second one.
    if (!GameControllerExample::instance)
        scene.CreateRoot("GameControllerExample")->AddComponent<GameControllerExample>();
    if (!AdmobGA::instance) scene.CreateRoot("AdmobGA")->AddComponent<AdmobGA>();
}

void GameControllerExample::Activate() {
    services::SocialService& social = services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // Initialisation may finish later, so the callback captures nothing and asks for the
        // service again instead of relying on this object.
        social.Init([] { services::Social().ActivateApp(); });
    }
}

void GameControllerExample::Awake() {
    // The push service is started once for the run, so the controller is kept across scenes.
    if (gameObject()->parent() == nullptr) engine::TheEngine().DontDestroyOnLoad(gameObject());
    Activate();
    instance = this;
    pushAppId = services::Config().pushAppId;
}

void GameControllerExample::Start() {
    services::PushService& push = services::Push();
    push.SetLogLevel(services::PushLogLevel::Verbose, services::PushLogLevel::None);
    // The handlers and the display mode are set between StartInit and EndInit, and pushAppId must
    // already have been filled by Awake.
    push.StartInit(pushAppId);
    push.HandleNotificationReceived(HandleNotificationReceived);
    push.HandleNotificationOpened(HandleNotificationOpened);
    push.InFocusDisplaying(services::InFocusDisplay::InAppAlert);
    push.EndInit();
    Log::Write("Push - isInited");
}

void GameControllerExample::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameControllerExample::OnApplicationPause(bool paused) {
    // The call with true, on leaving the game, is ignored, so each return reports one activation.
    if (!paused) Activate();
}

void GameControllerExample::HandleNotificationReceived(const services::PushNotification& n) {
    Log::Write("GameControllerExample:HandleNotificationReceived: " + n.body);
    Log::Write("displayType: " + n.displayType);
    // The extra data is optional and must be tested before it is dereferenced.
    if (n.additionalData)
        Log::Write("[HandleNotificationReceived] message " + n.body +
                   ", additionalData: " + *n.additionalData);
    else
        Log::Write("[HandleNotificationReceived] Additional Data == null");
}

void GameControllerExample::HandleNotificationOpened(const services::PushNotification& n) {
    Log::Write("GameControllerExample:HandleNotificationOpened: " + n.body);
    if (n.additionalData)
        Log::Write("[HandleNotificationOpened] message " + n.body + ", additionalData: " + *n.additionalData);
    else
        Log::Write("[HandleNotificationOpened] Additional Data == null");
}

void GameControllerExample::LogCustomeEvent(const std::string& eventname) {
    services::Social().LogAppEvent(eventname, std::nullopt, {{"fb_description", "OpenMapScreen"}});
}
