// The second network's placements: the play scene's banner and interstitial, and the home
// screen's interstitial.
#include "platform/log.h"
#include "services/ad_controller.h"
#include "services/ad_providers.h"
#include "services/service_config.h"

using ads::Guarded;
using engine::Log;

namespace {
constexpr int kFBBannerHeight = 50;
}

void InGameFBAd::Awake() {
    instance = this;
}

// Without the controller nothing is loaded. With facebookOn off, this scene asks the first network
// for its banner instead and makes no interstitial of its own.
void InGameFBAd::Start() {
    AdController* ads = AdController::controller;
    if (!ads) return;
    if (ads->facebookOn)
        LoadFBBanner();
    else
        ads->ShowAdmobBanner();
    if (ads->facebookOn) LoadFBInterstitial();
    const std::string device = services::Config().fbTestDevice;
    Guarded("AddTestDevice", [&device] { ads::Second().AddTestDevice(device); });
}

void InGameFBAd::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (adView) Guarded("Dispose banner", [this] { adView->Destroy(); });
    // isLoaded is cleared on showing, so this destroys only an advert that is ready and unshown;
    // one still loading is just released by the reset below.
    if (interstitialAd && isLoaded) Guarded("Dispose interstitial", [this] { interstitialAd->Destroy(); });
    adView.reset();
    interstitialAd.reset();
}

void InGameFBAd::LoadFBBanner() {
    // The controller's identifier wins; the configuration serves a scene that runs without a
    // controller.
    const std::string id =
        AdController::controller ? AdController::controller->FBBanner : services::Config().fbBanner;
    Guarded("LoadFBBanner", [this, &id] {
        // A repeated call removes the old banner first, so that two never stand on top of each
        // other.
        if (adView) adView->Destroy();
        adView = ads::Second().MakeBanner(id, kFBBannerHeight);
        ads::AdEvents& e = adView->events;
        e.loaded = [] {
            Log::Write("FB - Ad view loaded at " +
                       std::to_string(static_cast<int>(ads::Second().ScreenHeightOffset(kFBBannerHeight))));
        };
        // A failed load hands the banner's place to the first network, provided that network is
        // switched on.
        e.failed = [](const std::string& error) {
            Log::Write("FB - Ad view failed to load with error: " + error);
            if (AdController::controller && AdController::controller->admobOn)
                AdController::controller->ShowAdmobBanner();
        };
        e.impression = [] { Log::Write("FB - Ad view logged impression"); };
        e.clicked = [] { Log::Write("FB - Ad view clicked"); };
        adView->Load({});
    });
}

void InGameFBAd::LoadFBInterstitial() {
    const std::string id = AdController::controller ? AdController::controller->FBInterstitial
                                                    : services::Config().fbInterstitial;
    Guarded("LoadFBInterstitial", [this, &id] {
        // The replaced advert is not destroyed here, because ShowFBInterstitial calls this while
        // that advert may still be on screen.
        interstitialAd = ads::Second().MakeInterstitial(id);
        ads::AdEvents& e = interstitialAd->events;
        auto showing = [] {
            if (AdController::controller) AdController::controller->isFBIntrShowing = true;
        };
        // Only this event sets isLoaded, so until it arrives ShowFBInterstitial takes the other
        // network's path.
        e.loaded = [this, showing] {
            Log::Write("FB - Interstitial ad loaded");
            isLoaded = true;
            showing();
        };
        e.failed = [](const std::string& error) {
            Log::Write("FB - Interstitial ad failed to load with error: " + error);
        };
        e.impression = [showing] {
            Log::Write("FB - Interstitial ad logged impression");
            showing();
        };
        // Both events share one handler: a full-screen house advert posts opened and no
        // impression, and would otherwise go unlogged.
        e.opened = e.impression;
        e.clicked = [showing] {
            Log::Write("FB - Interstitial ad clicked");
            showing();
        };
        e.closed = [] { Log::Write("FB - Interstitial ad closed"); };
        interstitialAd->Load({});
    });
}

// Shows the ready advert and at once begins loading its successor, so a later call finds one
// waiting if its load has succeeded by then. With nothing ready, the request passes to the first
// network when that is on, and is dropped when it is not.
void InGameFBAd::ShowFBInterstitial() {
    if (isLoaded) {
        // The shown advert stays alive until it closes; the next one loads beside it.
        ads::AdUnitPtr shown = interstitialAd;
        Guarded("ShowFBInterstitial", [&shown] { shown->Show(); });
        // Cleared before the next load starts, so a loaded event from the new advert cannot be
        // overwritten by this line.
        isLoaded = false;
        Log::Write("FB - Showing Interstitial");
        // This must come before the load below, which overwrites interstitialAd; the member then
        // holds the shown advert until the next showing replaces it.
        shownInterstitial_ = shown;
        LoadFBInterstitial();
        return;
    }
    if (AdController::controller && AdController::controller->admobOn) {
        Log::Write("FB - Ad not loaded. Click load to request an ad.");
        AdController::controller->ShowAdmobInterstitial();
    }
}

void MenuFBInterstitial::Awake() {
    instance = this;
    // Set here so that the identifier is in place before Start, or another script's call, begins a
    // load.
    FBInterstitial = services::Config().fbMenuInterstitial;
}

void MenuFBInterstitial::Start() {
    if (LoadOnStart && AdController::controller && AdController::controller->facebookOn) LoadFBInterstitial();
}

void MenuFBInterstitial::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (interstitialAd && isLoaded)
        Guarded("Dispose menu interstitial", [this] { interstitialAd->Destroy(); });
    interstitialAd.reset();
}

// Makes a fresh advert on each call and leaves it waiting; isLoaded turns true when the loaded
// event arrives, not when this returns.
void MenuFBInterstitial::LoadFBInterstitial() {
    Guarded("LoadFBInterstitial", [this] {
        interstitialAd = ads::Second().MakeInterstitial(FBInterstitial);
        ads::AdEvents& e = interstitialAd->events;
        e.loaded = [this] {
            Log::Write("FB Menu - Interstitial ad loaded");
            isLoaded = true;
        };
        e.failed = [](const std::string& error) {
            Log::Write("FB Menu - Interstitial ad failed to load with error: " + error);
        };
        e.impression = [] { Log::Write("FB Menu - Interstitial ad logged impression"); };
        e.clicked = [] { Log::Write("FB Menu - Interstitial ad clicked"); };
        e.closed = [] { Log::Write("FB Menu - Interstitial ad closed"); };
        interstitialAd->Load({});
    });
}

void MenuFBInterstitial::ShowFBInterstitial() {
    // Unlike the play scene's version, this neither turns to the other network nor starts a new
    // load.
    if (!isLoaded) {
        Log::Write("FB Menu - Ad not loaded. Click load to request an ad.");
        return;
    }
    Guarded("ShowFBInterstitial", [this] { interstitialAd->Show(); });
    // One load serves one showing: further calls are refused until LoadFBInterstitial has run
    // again and its loaded event has come.
    isLoaded = false;
    Log::Write("FB Menu - Showing Interstitial");
}
