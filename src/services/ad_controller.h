#pragma once
// The advert controller: every placement of the first advert network and the switches that
// choose between the two networks. It speaks to the networks only through their provider
// interfaces (services/ad_network.h); on the desktop the house adverts serve both.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "services/ad_network.h"
#include "services/services_session.h"

class AdController : public engine::Script<AdController> {
  public:
    static inline AdController*& controller = servicesSession.controller;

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

    // Unit identifiers, from the platform's service configuration.
    std::string androidBanner, androidInterstitial, nativeAndroidAd, androidRewardVideoAd;
    std::string FBBanner, FBInterstitial;

    ads::AdUnitPtr bannerViewAdmob, topBanner, interstitialAdMob, rewardBasedVideo, nativeExpressAdView;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    [[nodiscard]] ads::AdRequest createAdRequest() const;
    void LoadAdmodBanner();
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void LoadAdmodTopBanner();
    void HideTopBanner();
    void loadAdmobInterstitial();
    void ShowAdmobInterstitial();
    void RequestRewardBasedVideo();
    void buildRewardVideo();
    void showRewardVideo();
    void CheckReward();
    void RequestNativeExpressAdView();
    void RequestNativeExpressAdViewPause();
    void ShowNativeAdmob();
    void HideNativeAdmob();

    // Events of the rewarded video.
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();

  private:
    void BannerHandlers(ads::AdUnit& unit, bool& showingFlag, const std::string& name);
    void MakeNative(const char* logLine, bool hidden);
    // The video reached its end since it was shown: only then does its close pay.
    bool rewardWatched_ = false;
};

// The second network's in-game placements: its banner and its interstitial.
class InGameFBAd : public engine::Script<InGameFBAd> {
  public:
    static inline InGameFBAd*& instance = servicesSession.instance;
    ads::AdUnitPtr adView;
    ads::AdUnitPtr interstitialAd;
    bool isLoaded = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LoadFBBanner();
    void LoadFBInterstitial();
    void ShowFBInterstitial();
    // The shown interstitial, or null: the placement lives on until it closes.
    [[nodiscard]] const ads::AdUnitPtr& ShownInterstitial() const { return shownInterstitial_; }

  private:
    ads::AdUnitPtr shownInterstitial_;
};

// The second network's interstitial on the home screen.
class MenuFBInterstitial : public engine::Script<MenuFBInterstitial> {
  public:
    static inline MenuFBInterstitial*& instance = servicesSession.menuInterstitial;
    std::string FBInterstitial;
    ads::AdUnitPtr interstitialAd;
    bool isLoaded = false;
    // Set by the home scene: request the interstitial as soon as the screen begins.
    bool LoadOnStart = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LoadFBInterstitial();
    void ShowFBInterstitial();
};

// Makes the scene's advert controller object (a second one removes itself).
void AddAdController(engine::Scene& scene);

namespace ads {
// Runs a provider call; an error thrown inside it is logged (as `catchLine` when given) and
// swallowed, so the game goes on.
void Guarded(const char* what, const std::function<void()>& call, const char* catchLine = nullptr);
}  // namespace ads
