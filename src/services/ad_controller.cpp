#include "services/ad_controller.h"

#include "platform/engine.h"
#include "platform/log.h"

using engine::Log;

void AdController::Awake() {
    // One controller for the whole run; later copies remove themselves.
    if (!controller) {
        controller = this;
        if (gameObject()->parent() == nullptr) engine::TheEngine().DontDestroyOnLoad(gameObject());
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
    if (controller == this) controller = nullptr;
}

void AdController::loadAdmobInterstitial() {
    Log::Write("Admob - load interstitial");
    interstitialLoaded = true;
}

void AdController::ShowAdmobInterstitial() {
    if (!interstitialLoaded) return;
    Log::Write("Admob - ShowAdmobInterstitial");
    ++interstitialsShown;
    // The stand-in closes at once; a fresh one is requested after every close.
    interstitialLoaded = false;
    loadAdmobInterstitial();
}

void AdController::RequestRewardBasedVideo() {
    buildRewardVideo();
    rewardBasedEventHandlersSet = true;
}

void AdController::buildRewardVideo() {
    Log::Write("Adunit rbuildRewardVideoewo - reward-video");
    rewardVideoLoaded = true;
}

void AdController::showRewardVideo() {
    if (!rewardVideoLoaded) {
        Log::Write("Admob - not loaded video");
        return;
    }
    Log::Write("Admob - showRewardVideo");
    ++rewardVideosShown;
    rewardVideoLoaded = false;
    // The stand-in video plays through and closes at once.
    HandleRewardBasedVideoRewarded();
    HandleRewardBasedVideoClosed();
}

void AdController::HandleRewardBasedVideoRewarded() {
    Log::Write("HandleRewardBasedVideoRewarded event received for 5 seconds");
}

void AdController::HandleRewardBasedVideoClosed() {
    Log::Write("HandleRewardBasedVideoClosed event received");
    // The reward follows the close while the offer is still open, not the network's reward.
    if (isRewardAd) {
        Log::Write("Give Reward");
        CheckReward();
    } else {
        buildRewardVideo();
    }
}

void AdController::CheckReward() {
    Log::Write("Admob - Give Reward ");
    if (onReward) onReward();
    buildRewardVideo();
}

void AdController::ShowAdmobBanner() {
    if (isBottomBannerShowing) {
        Log::Write("Bottom is Already Showing Return");
        return;
    }
    Log::Write("Admob - load bottom banner");
}

void AdController::HideAdmobBanner() {
    Log::Write("Hide Banner");
}

void AdController::LoadAdmodTopBanner() {
    if (isTopBannerShowing) {
        Log::Write("Top Banner is Already Showing Return");
        return;
    }
    Log::Write("Admob - load top banner");
}

void AdController::HideTopBanner() {}

void AdController::RequestNativeExpressAdView() {
    Log::Write("RequestNativeExpressAdView Adunit Id - native");
    nativeAdShown = false;
}

void AdController::RequestNativeExpressAdViewPause() {
    Log::Write("RequestNativeExpressAdViewPause Adunit Id - native");
    nativeAdShown = true;
}

void AdController::ShowNativeAdmob() {
    Log::Write("Try - ShowNativeAdmob");
    nativeAdShown = true;
}

void AdController::HideNativeAdmob() {
    Log::Write("Try - HideNativeAdmob");
    nativeAdShown = false;
}

void InGameFBAd::Awake() {
    instance = this;
}

void InGameFBAd::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void InGameFBAd::LoadFBInterstitial() {}

void InGameFBAd::ShowFBInterstitial() {
    if (isLoaded) {
        isLoaded = false;
        Log::Write("FB - Showing Interstitial");
        LoadFBInterstitial();
        return;
    }
    if (AdController::controller && AdController::controller->admobOn) {
        Log::Write("FB - Ad not loaded. Click load to request an ad.");
        AdController::controller->ShowAdmobInterstitial();
    }
}
