/*
 * Reads the advert pointers of three controllers at the moment of the call and pairs each
 * placement's name with its state name. A missing controller or an unmade advert counts as Hidden,
 * so the list keeps its length and order in every scene.
 */
#include "services/ad_status.h"

#include "services/ad_controller.h"

namespace ads {
namespace {
std::string Of(const AdUnitPtr& unit) {
    return StateName(unit ? unit->State() : AdState::Hidden);
}
}  // namespace

std::vector<std::pair<std::string, std::string>> PlacementStates() {
    AdController* c = AdController::controller;
    InGameFBAd* fb = InGameFBAd::instance;
    MenuFBInterstitial* menu = MenuFBInterstitial::instance;
    AdUnitPtr fbInterstitial;
    if (fb) {
        // Showing an advert puts the next one in interstitialAd, so the one on screen is reported
        // until it leaves Shown.
        const AdUnitPtr& shown = fb->ShownInterstitial();
        fbInterstitial = shown && shown->State() == AdState::Shown ? shown : fb->interstitialAd;
    }
    return {{"bottomBanner", Of(c ? c->bannerViewAdmob : nullptr)},
            {"topBanner", Of(c ? c->topBanner : nullptr)},
            {"interstitial", Of(c ? c->interstitialAdMob : nullptr)},
            {"rewardedVideo", Of(c ? c->rewardBasedVideo : nullptr)},
            {"native", Of(c ? c->nativeExpressAdView : nullptr)},
            {"fbBanner", Of(fb ? fb->adView : nullptr)},
            {"fbInterstitial", Of(fbInterstitial)},
            {"menuInterstitial", Of(menu ? menu->interstitialAd : nullptr)}};
}

}  // namespace ads
