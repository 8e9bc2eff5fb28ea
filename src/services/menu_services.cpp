#include "services/menu_services.h"

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"

namespace menu_services {
namespace {
constexpr char kStorePagePrefix[] = "market://details?id=";
constexpr char kPublisherPrefix[] = "market://search?q=pub:";
}  // namespace

std::string RateUrl() {
    return std::string(kStorePagePrefix) + kPackageId;
}

std::string MoreGamesUrl() {
    return std::string(kPublisherPrefix) + kProductName;
}

bool OpenStoreLink(const std::string& url) {
    // Only the two configured links are ever handed to the system.
    if (url != RateUrl() && url != MoreGamesUrl()) {
        engine::Log::Write("link refused: " + url);
        return false;
    }
    engine::Backend* b = engine::TheEngine().backend();
    if (!b || b->Headless()) {
        engine::Log::Write("link: " + url);
        return false;
    }
    std::string whyNot;
    if (!b->OpenLink(url, whyNot)) {
        engine::Log::Write("link: " + url + " (not opened: " + whyNot + ")");
        return false;
    }
    return true;
}

bool AdmobOn() {
    return AdController::controller && AdController::controller->admobOn;
}
void RemoveTopBanner() {
    if (AdController::controller) AdController::controller->HideTopBanner();
}
void RemoveBottomBanner() {
    if (AdController::controller) AdController::controller->HideAdmobBanner();
}
void RequestTopBanner() {
    if (AdController::controller) AdController::controller->LoadAdmodTopBanner();
}
void ShowMenuInterstitial() {
    if (MenuFBInterstitial::instance)
        MenuFBInterstitial::instance->ShowFBInterstitial();
    else
        engine::Log::Write("FB Menu - Ad not loaded. Click load to request an ad.");
}
void SendMapScreenEvent() {
    if (GameControllerExample::instance)
        GameControllerExample::instance->LogCustomeEvent("MapScreen");
    else
        engine::Log::Write("event: MapScreen not sent (no notification controller)");
}

}  // namespace menu_services
