/*
 * Gives the menus and the map free functions over the store links, the advert objects and the
 * event logger. A link is built from the service configuration and must pass the checks in
 * safe_links before the system gets it. Advert and event calls look up a shared instance each
 * time, so nothing is held here between calls; without that instance they do nothing or write a
 * log line.
 */
#include "services/menu_services.h"

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ad_controller.h"
#include "services/game_controller_example.h"
#include "services/safe_links.h"
#include "services/service_config.h"

namespace menu_services {
std::string RateUrl() {
    return services::Config().storePage + kPackageId;
}

std::string MoreGamesUrl() {
    return services::Config().moreGames;
}

bool OpenStoreLink(const std::string& url) {
    // Only the two configured links are ever handed to the system, and only when they are
    // links the game may open.
    std::string why;
    // Whole strings are compared, so a link that merely begins with the store page is refused. A
    // mismatch skips AllowedLink and leaves why empty, hence the log line without a reason.
    if ((url != RateUrl() && url != MoreGamesUrl()) || !services::AllowedLink(url, why)) {
        engine::Log::Write("link refused: " + url + (why.empty() ? "" : " (" + why + ")"));
        return false;
    }
    if (!services::OpenSafeLink(url, why)) {
        engine::Log::Write("link: " + url + " (not opened: " + why + ")");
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
