/*
 * Keeps one controller alive across scenes and runs the placements of the first network, mostly in
 * the same cycle: destroy the old unit, make a new one from the current provider, attach its
 * handlers, then load it. Awake picks the provider and copies the unit identifiers; Start then
 * requests the interstitial and the rewarded video ahead of their use. Making, loading and showing
 * a unit happens inside Guarded, so a throwing provider costs an advert and not the game. Flags
 * set by network events and by other code decide what a resume shows and whether a closed video
 * pays.
 */
#include "services/ad_controller.h"

#include <exception>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "services/ad_providers.h"
#include "services/service_config.h"

using engine::Log;

namespace ads {
// The call runs before this returns, so callers may capture locals by reference.
void Guarded(const char* what, const std::function<void()>& call, const char* catchLine) {
    try {
        call();
    } catch (const std::exception& e) {
        // A given catchLine is logged alone, without the error text. Otherwise an error "timeout"
        // under "Destroy" gives "Catch - Destroy: timeout".
        Log::Write(catchLine ? std::string(catchLine) : std::string("Catch - ") + what + ": " + e.what());
    } catch (...) {
        Log::Write(catchLine ? std::string(catchLine) : std::string("Catch - ") + what);
    }
}
}  // namespace ads

using ads::Guarded;

void AddAdController(engine::Scene& scene) {
    scene.CreateRoot("AdController")->AddComponent<AdController>();
}

void AdController::Awake() {
    // One controller for the whole run; later copies remove themselves.
    if (!controller) {
        controller = this;
        if (gameObject()->parent() == nullptr) engine::TheEngine().DontDestroyOnLoad(gameObject());
        // Has to come before NoAdverts, which reads the stored choice this call sets.
        ads::ChooseProviderFromSettings();
        // The switches are only turned off here. With admobOn false, Start requests nothing.
        if (ads::NoAdverts()) admobOn = facebookOn = false;
        const services::ServiceConfig& c = services::Config();
        androidBanner = c.banner;
        androidInterstitial = c.interstitial;
        nativeAndroidAd = c.native;
        androidRewardVideoAd = c.rewardedVideo;
        FBBanner = c.fbBanner;
        FBInterstitial = c.fbInterstitial;
    } else if (controller != this) {
        engine::Destroy(gameObject());
    }
    isFBIntrShowing = false;
}

void AdController::Start() {
    if (controller != this || !admobOn) return;
    loadAdmobInterstitial();
    RequestRewardBasedVideo();
}

void AdController::OnDestroy() {
    // A surplus copy must not clear the pointer to the live controller when it goes.
    if (controller != this) return;
    controller = nullptr;
    // Each unit gets its own Guarded call, so one that throws does not keep the rest from being
    // destroyed.
    for (ads::AdUnitPtr* u : {&bannerViewAdmob, &topBanner, &interstitialAdMob, &nativeExpressAdView})
        if (*u) Guarded("Destroy", [u] { (*u)->Destroy(); });
}

// Return to the application: an interstitial, unless the player comes back from the second
// network's interstitial, the watch-video offer or the share sheet.
void AdController::OnApplicationPause(bool paused) {
    if (controller != this) return;
    if (paused) {
        Log::Write("GamePaused");
        return;
    }
    // isFBIntrShowing and onShareTouch excuse a single resume and are cleared below. isRewardAd is
    // left alone, because the video's close handler still reads it to decide on the reward.
    if (isFBIntrShowing || isRewardAd || onShareTouch) {
        Log::Write("GameResumed in if returns");
        isFBIntrShowing = false;
        onShareTouch = false;
        return;
    }
    Log::Write("GameResumed in else");
    ShowAdmobInterstitial();
}

// Asks the current provider for its simulator device each time. The rewarded video does not use
// this; it declares the configured test device instead.
ads::AdRequest AdController::createAdRequest() const {
    return ads::AdRequest{{ads::First().SimulatorTestDevice()}};
}

void AdController::BannerHandlers(ads::AdUnit& unit, bool& showingFlag, const std::string& name) {
    // Capturing the reference by value would copy the bool, so the handlers keep its address. The
    // flag must therefore outlive the unit; both callers pass a member of the controller.
    bool* flag = &showingFlag;
    unit.events.loaded = [name] { Log::Write("HandleAdLoaded event received (" + name + ")"); };
    unit.events.failed = [name, flag](const std::string& error) {
        Log::Write("HandleFailedToReceiveAd event received (" + name + ") with message: " + error);
        *flag = false;
    };
    unit.events.opened = [name, flag] {
        Log::Write("HandleAdOpened event received (" + name + ")");
        *flag = true;
    };
    unit.events.closed = [name, flag] {
        Log::Write("HandleAdClosed event received (" + name + ")");
        *flag = false;
    };
    unit.events.leftApplication = [name, flag] {
        Log::Write("HandleAdLeftApplication event received (" + name + ")");
        *flag = false;
    };
}

void AdController::LoadAdmodBanner() {
    Guarded("LoadAdmodBanner", [this] {
        // The old banner goes first, since overwriting the pointer alone would not take it off the
        // screen.
        if (bannerViewAdmob) bannerViewAdmob->Destroy();
        bannerViewAdmob = ads::First().MakeBanner(androidBanner, ads::AdPosition::Bottom);
        // Attached before Load, so that no event of the load can find the handlers empty.
        BannerHandlers(*bannerViewAdmob, isBottomBannerShowing, "bottom banner");
        bannerViewAdmob->Load(createAdRequest());
    });
}

void AdController::ShowAdmobBanner() {
    if (isBottomBannerShowing) {
        Log::Write("Bottom is Already Showing Return");
        return;
    }
    LoadAdmodBanner();
}

void AdController::HideAdmobBanner() {
    if (!bannerViewAdmob) return;
    Log::Write("Hide Banner");
    Guarded("HideAdmobBanner", [this] { bannerViewAdmob->Destroy(); });
    // Outside Guarded, so the pointer is dropped even when Destroy throws, and a second hide
    // returns at once.
    bannerViewAdmob.reset();
}

// Tests its own showing flag, whereas the bottom banner leaves that test to ShowAdmobBanner and
// reloads whenever LoadAdmodBanner is called.
void AdController::LoadAdmodTopBanner() {
    if (isTopBannerShowing) {
        Log::Write("Top Banner is Already Showing Return");
        return;
    }
    Guarded("LoadAdmodTopBanner", [this] {
        if (topBanner) topBanner->Destroy();
        topBanner = ads::First().MakeBanner(androidBanner, ads::AdPosition::Top);
        BannerHandlers(*topBanner, isTopBannerShowing, "top banner");
        topBanner->Load(createAdRequest());
    });
}

void AdController::HideTopBanner() {
    if (!topBanner) return;
    Guarded("HideTopBanner", [this] { topBanner->Destroy(); });
    topBanner.reset();
}

// A failed load is only logged: the next request comes from a later call, not from the failed
// handler.
void AdController::loadAdmobInterstitial() {
    Guarded("loadAdmobInterstitial", [this] {
        if (interstitialAdMob) interstitialAdMob->Destroy();
        interstitialAdMob = ads::First().MakeInterstitial(androidInterstitial);
        ads::AdEvents& e = interstitialAdMob->events;
        e.loaded = [] { Log::Write("HandleInterstitialLoaded event received"); };
        e.failed = [](const std::string& error) {
            Log::Write("HandleInterstitialFailedToLoad event received with message: " + error);
        };
        e.opened = [] { Log::Write("HandleInterstitialOpened event received"); };
        // A fresh interstitial is requested after every close.
        e.closed = [this] {
            Log::Write("HandleInterstitialClosed event received");
            // Replaces the very unit whose close is being handled, which AdEvents permits because
            // events arrive after the causing call has returned.
            loadAdmobInterstitial();
        };
        e.leftApplication = [] { Log::Write("HandleInterstitialLeftApplication event received"); };
        interstitialAdMob->Load(createAdRequest());
    });
}

void AdController::ShowAdmobInterstitial() {
    Guarded("ShowAdmobInterstitial", [this] {
        // Without a loaded interstitial nothing is shown and nothing is requested, so callers such
        // as a resume or the end of a level need not check first.
        if (interstitialAdMob && interstitialAdMob->IsLoaded()) interstitialAdMob->Show();
    });
}

void AdController::RequestRewardBasedVideo() {
    Guarded("RequestRewardBasedVideo", [this] {
        rewardBasedVideo = ads::First().RewardedVideo();
        buildRewardVideo();
        // The network hands out the same video object on every call, so its handlers are attached
        // once; later calls only load again.
        if (rewardBasedEventHandlersSet) return;
        ads::AdEvents& e = rewardBasedVideo->events;
        e.loaded = [] { Log::Write("HandleRewardBasedVideoLoaded event received"); };
        e.failed = [](const std::string& error) {
            Log::Write("HandleRewardBasedVideoFailedToLoad event received with message: " + error);
        };
        e.opened = [] { Log::Write("HandleRewardBasedVideoOpened event received"); };
        e.started = [] { Log::Write("HandleRewardBasedVideoStarted event received"); };
        e.rewarded = [this](double amount, const std::string& type) {
            HandleRewardBasedVideoRewarded(amount, type);
        };
        e.closed = [this] { HandleRewardBasedVideoClosed(); };
        e.leftApplication = [] { Log::Write("HandleRewardBasedVideoLeftApplication event received"); };
        rewardBasedEventHandlersSet = true;
    });
}

void AdController::buildRewardVideo() {
    Log::Write("Adunit rbuildRewardVideoewo - " + androidRewardVideoAd);
    if (!rewardBasedVideo) return;
    const ads::AdRequest request{{services::Config().testDevice}};
    Guarded("buildRewardVideo", [this, &request] { rewardBasedVideo->Load(request); });
}

void AdController::showRewardVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) {
        Log::Write("Admob - not loaded video");
        return;
    }
    Log::Write("Admob - showRewardVideo");
    // Cleared before showing, so a reward left from an earlier video cannot pay for this one.
    rewardWatched_ = false;
    Guarded("showRewardVideo", [this] { rewardBasedVideo->Show(); });
}

void AdController::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    std::string n = std::to_string(amount);
    // to_string writes six decimals: 10 becomes "10.000000", then "10." here and "10" after the
    // next line, while 1.5 ends as "1.5". The decimal point stops the trimming before the zero of
    // 10.
    n.erase(n.find_last_not_of('0') + 1);
    if (!n.empty() && n.back() == '.') n.pop_back();
    Log::Write("HandleRewardBasedVideoRewarded event received for " + n + " " + type);
    rewardWatched_ = true;
}

void AdController::HandleRewardBasedVideoClosed() {
    Log::Write("HandleRewardBasedVideoClosed event received");
    // The reward follows the close while the offer is still open, and only for a video that
    // was watched to its end: a video closed early pays nothing.
    const bool watched = rewardWatched_;
    // Cleared before the reward is given, so one watched video pays at most once.
    rewardWatched_ = false;
    if (isRewardAd && watched) {
        Log::Write("Give Reward");
        CheckReward();
    } else {
        if (isRewardAd) Log::Write("Admob - video closed before its end: no reward");
        // The paying path reloads inside CheckReward, so either way the next video is requested
        // after a close.
        buildRewardVideo();
    }
}

void AdController::CheckReward() {
    Log::Write("Admob - Give Reward ");
    // An empty onReward is allowed: nothing is paid, but the next video is still loaded.
    if (onReward) onReward();
    buildRewardVideo();
}

// Both native requests share this and replace the same unit, so only the latest one is held. Both
// also log errors under the same name.
void AdController::MakeNative(const char* logLine, bool hidden) {
    Log::Write(std::string(logLine) + nativeAndroidAd);
    Guarded("RequestNativeExpressAdView", [this, hidden] {
        if (nativeExpressAdView) nativeExpressAdView->Destroy();
        nativeExpressAdView = ads::First().MakeNative(nativeAndroidAd, 360, 320, ads::AdPosition::Centre);
        ads::AdEvents& e = nativeExpressAdView->events;
        e.loaded = [] { Log::Write("HandleNativeExpressAdAdLoaded event received"); };
        e.failed = [](const std::string& error) {
            Log::Write("HandleNativeExpressAdFailedToLoad event received with message: " + error);
        };
        e.opened = [] { Log::Write("HandleNativeExpressAdOpened event received"); };
        e.closed = [] { Log::Write("HandleNativeExpressAdClosed event received"); };
        e.leftApplication = [] { Log::Write("HandleNativeExpressAdLeftApplication event received"); };
        nativeExpressAdView->Load(createAdRequest());
        // Hide keeps what was loaded, so ShowNativeAdmob can reveal the advert later without a new
        // request.
        if (hidden) nativeExpressAdView->Hide();
    });
}

// The win and lose sequences call this as their characters come on, 5 s before the panel, which
// lets the advert load unseen.
void AdController::RequestNativeExpressAdView() {
    MakeNative("RequestNativeExpressAdView Adunit Id - ", true);
}

void AdController::RequestNativeExpressAdViewPause() {
    MakeNative("RequestNativeExpressAdViewPause Adunit Id - ", false);
}

void AdController::ShowNativeAdmob() {
    Guarded(
        "ShowNativeAdmob",
        [this] {
            Log::Write("Try - ShowNativeAdmob");
            if (nativeExpressAdView) nativeExpressAdView->Show();
        },
        "Catch - ShowNativeAdmob");
}

// Destroys the advert instead of using the unit's Hide, so showing a native advert again takes a
// new request.
void AdController::HideNativeAdmob() {
    if (!nativeExpressAdView) return;
    Guarded(
        "HideNativeAdmob",
        [this] {
            Log::Write("Try - HideNativeAdmob");
            nativeExpressAdView->Destroy();
        },
        "Catch - HideNativeAdmob");
    nativeExpressAdView.reset();
}
