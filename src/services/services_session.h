#pragma once
// The services layer's part of the game session (see platform/session.h): the advert controllers.
class AdController;
class InGameFBAd;

struct ServicesSession {
    AdController* controller = nullptr;
    InGameFBAd* instance = nullptr;
};

extern ServicesSession servicesSession;
