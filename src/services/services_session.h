#pragma once
// The services layer's part of the game session (see platform/session.h): the advert, analytics
// and push controllers.
class AdController;
class InGameFBAd;
class MenuFBInterstitial;
class AdmobGA;
class GameControllerExample;

struct ServicesSession {
    AdController* controller = nullptr;
    InGameFBAd* instance = nullptr;
    MenuFBInterstitial* menuInterstitial = nullptr;
    AdmobGA* analytics = nullptr;
    GameControllerExample* pushInbox = nullptr;
};

extern ServicesSession servicesSession;
