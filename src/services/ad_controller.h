#pragma once
// The advert controller. This build carries no advert SDK: every placement only writes its log
// line, the interstitial "shows" when one is loaded, and the rewarded video plays and closes
// at once, so the continue offer and the end-of-level rule behave as they will with a network.
#include <functional>

#include "platform/game_object.h"

class AdController : public engine::Script<AdController> {
  public:
    static inline AdController* controller = nullptr;

    bool admobOn = true;
    bool facebookOn = true;
    bool isTopBannerShowing = false;
    bool isBottomBannerShowing = false;
    bool onShareTouch = false;
    bool isFBIntrShowing = false;
    // The play scene's watch-video offer is open.
    bool isRewardAd = false;
    // What a watched video earns; the one who opens the offer says (the play clock adds time).
    std::function<void()> onReward;
    bool rewardBasedEventHandlersSet = false;

    // Stand-in network state: what is loaded, and what was shown (for the log and for tests).
    bool interstitialLoaded = true;
    bool rewardVideoLoaded = true;
    int interstitialsShown = 0;
    int rewardVideosShown = 0;
    bool nativeAdShown = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void loadAdmobInterstitial();
    void ShowAdmobInterstitial();
    void RequestRewardBasedVideo();
    void buildRewardVideo();
    void showRewardVideo();
    void CheckReward();
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void LoadAdmodTopBanner();
    void HideTopBanner();
    void RequestNativeExpressAdView();
    void RequestNativeExpressAdViewPause();
    void ShowNativeAdmob();
    void HideNativeAdmob();

    // Events of the rewarded video.
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
};

// The second network's in-game placements (stand-in: its interstitial never loads, so the
// first network's interstitial is shown in its place).
class InGameFBAd : public engine::Script<InGameFBAd> {
  public:
    static inline InGameFBAd* instance = nullptr;
    bool isLoaded = false;

    void Awake() override;
    void OnDestroy() override;
    void LoadFBInterstitial();
    void ShowFBInterstitial();
};
