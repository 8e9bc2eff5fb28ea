#include "services/menu_services.h"

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"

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
    return false;
}
void RemoveTopBanner() {
    engine::Log::Write("advert: remove top banner (no advert network)");
}
void RemoveBottomBanner() {
    engine::Log::Write("advert: remove bottom banner (no advert network)");
}
void RequestTopBanner() {
    engine::Log::Write("advert: request top banner (no advert network)");
}
void ShowMenuInterstitial() {
    engine::Log::Write("advert: menu interstitial not loaded");
}
void SendMapScreenEvent() {
    engine::Log::Write("event: MapScreen fb_description=OpenMapScreen");
}

}  // namespace menu_services
