// The advert controllers against the desktop's house adverts: the return-to-the-game rule,
// the second network's fallbacks, banners, the interstitial's close control, a provider
// that throws, and the provider with no adverts.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/ad_status.h"
#include "services_fixture.h"

namespace services_test {
namespace {

using ads::AdState;

class Adverts : public AdScene {};

TEST_F(Adverts, EveryReturnShowsAnInterstitialButAfterTheThreeExceptions) {
    MakeController();
    ASSERT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
    bool AdController::*const flags[] = {&AdController::isFBIntrShowing, &AdController::isRewardAd,
                                         &AdController::onShareTouch};
    for (bool AdController::*flag : flags) {
        ctl->*flag = true;
        TakeLog();
        Focus(false);
        Focus(true);
        const auto lines = TakeLog();
        EXPECT_TRUE(Has(lines, "GamePaused"));
        EXPECT_TRUE(Has(lines, "GameResumed in if returns"));
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
        EXPECT_FALSE(ctl->isFBIntrShowing);
        EXPECT_FALSE(ctl->onShareTouch);
        // The offer's flag belongs to the offer: the return leaves it as it was.
        EXPECT_EQ(ctl->isRewardAd, flag == &AdController::isRewardAd);
        ctl->isRewardAd = false;
        // The next return shows the interstitial.
        Focus(false);
        Focus(true);
        EXPECT_TRUE(Has(TakeLog(), "GameResumed in else"));
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Shown);
        EXPECT_TRUE(ads::CloseShownAdvert());
        RunSeconds(1);  // closed, and the next one loaded
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
    }
}

TEST_F(Adverts, TheInterstitialHoldsTheGameAndItsCloseControlComesAfterADelay) {
    MakeController();
    ctl->ShowAdmobInterstitial();
    Run(1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(ads::FullScreenShowing());
    EXPECT_EQ(AdButton("AdClose"), nullptr);
    RunSeconds(ads::kHouseCloseDelay + 0.1f);
    engine::Button* close = AdButton("AdClose");
    ASSERT_NE(close, nullptr);
    close->Click();
    Run(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ads::FullScreenShowing());
    const auto lines = TakeLog();
    EXPECT_TRUE(Has(lines, "HandleInterstitialClosed event received"));
    EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loading);
    RunSeconds(1);
    EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
}

TEST_F(Adverts, TheSecondNetworkFallsBackToTheFirstAndToNothingWhenTheFirstIsOff) {
    for (bool admobOn : {true, false}) {
        SCOPED_TRACE(admobOn);
        TearDown();
        SetUp();
        ads::SetHouseLoadsFail(true);
        MakeController(true, true);
        MakeInGame();
        ASSERT_FALSE(fb->isLoaded);
        ads::SetHouseLoadsFail(false);
        ctl->loadAdmobInterstitial();
        RunSeconds(1);
        ctl->admobOn = admobOn;
        TakeLog();
        fb->ShowFBInterstitial();
        Run(2);
        EXPECT_EQ(Has(TakeLog(), "FB - Ad not loaded. Click load to request an ad."), admobOn);
        EXPECT_EQ(StateOf(ctl->interstitialAdMob), admobOn ? AdState::Shown : AdState::Loaded);
    }
}

TEST_F(Adverts, ALoadedSecondNetworkInterstitialIsShownAndTheNextOneRequested) {
    MakeController();
    MakeInGame();
    ASSERT_TRUE(fb->isLoaded);
    EXPECT_TRUE(ctl->isFBIntrShowing);
    TakeLog();
    fb->ShowFBInterstitial();
    Run(2);
    EXPECT_TRUE(Has(TakeLog(), "FB - Showing Interstitial"));
    EXPECT_EQ(StateOf(fb->ShownInterstitial()), AdState::Shown);
    EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
    EXPECT_EQ(StateOf(fb->interstitialAd), AdState::Loading);
    // Coming back from it shows nothing more.
    Focus(false);
    Focus(true);
    EXPECT_TRUE(Has(TakeLog(), "GameResumed in if returns"));
    EXPECT_EQ(StateOf(ctl->interstitialAdMob), AdState::Loaded);
}

TEST_F(Adverts, ASecondBannerRequestWhileThePlayerHasTheBannerOpenRequestsNothing) {
    MakeController(true, false);
    MakeInGame();  // without the second network the play scene asks for the bottom banner
    ASSERT_EQ(StateOf(ctl->bannerViewAdmob), AdState::Shown);
    engine::Button* banner = AdButton("AdBanner");
    ASSERT_NE(banner, nullptr);
    banner->Click();
    Run(2);
    ASSERT_TRUE(ctl->isBottomBannerShowing);
    const ads::AdUnitPtr first = ctl->bannerViewAdmob;
    TakeLog();
    ctl->ShowAdmobBanner();
    EXPECT_TRUE(Has(TakeLog(), "Bottom is Already Showing Return"));
    EXPECT_EQ(ctl->bannerViewAdmob, first);
    // Closing the banner's page clears the flag: the next request makes a new banner.
    EXPECT_TRUE(ads::CloseShownAdvert());
    Run(2);
    EXPECT_FALSE(ctl->isBottomBannerShowing);
    ctl->ShowAdmobBanner();
    EXPECT_NE(ctl->bannerViewAdmob, first);
}

// A banner keeps to the window's edge, as a network's banner does: on a screen taller than the
// layout it sits in the bar below (or above) the layout instead of over the board's last row.
TEST_F(Adverts, BannersSitOnTheWindowsOwnEdgeAtEverySize) {
    const int savedW = engine::Screen::width, savedH = engine::Screen::height;
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{480, 800}, Size{1080, 2340}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        TearDown();
        SetUp();
        engine::Screen::width = size.w;
        engine::Screen::height = size.h;
        MakeController(true, false);
        MakeInGame();  // the bottom banner
        ctl->LoadAdmodTopBanner();
        RunSeconds(1);
        std::vector<engine::Rect> banners;
        for (auto& root : engine::TheEngine().persistent().Roots())
            if (root->name == "AdvertBanner")
                if (engine::GameObject* b = root->Find("AdBanner"))
                    banners.push_back(b->GetComponent<engine::RectTransform>()->WorldRect());
        ASSERT_EQ(banners.size(), 2u);
        const engine::Canvas* canvas = engine::CanvasOf(AdButton("AdBanner")->gameObject());
        ASSERT_NE(canvas, nullptr);
        const engine::Rect window = canvas->ScreenRect(), layout = canvas->CanvasRect();
        std::sort(banners.begin(), banners.end(),
                  [](const engine::Rect& a, const engine::Rect& b) { return a.y < b.y; });
        EXPECT_FLOAT_EQ(banners[0].y, window.y) << "the bottom banner stands on the window's bottom edge";
        EXPECT_FLOAT_EQ(banners[1].y + banners[1].h, window.y + window.h)
            << "the top banner hangs from its top edge";
        if (window.h - layout.h >= 2 * banners[0].h) {
            EXPECT_LE(banners[0].y + banners[0].h, layout.y) << "in a tall window it stays below the layout";
            EXPECT_GE(banners[1].y, layout.y + layout.h);
        }
    }
    engine::Screen::width = savedW;
    engine::Screen::height = savedH;
}

TEST_F(Adverts, AFailedSecondNetworkBannerFallsBackToTheFirstNetworksBanner) {
    MakeController();
    ads::SetHouseLoadsFail(true);
    MakeInGame();
    RunSeconds(1);
    const auto lines = TakeLog();
    EXPECT_TRUE(Has(lines, "FB - Ad view failed to load with error: No fill: house adverts are set to fail"));
    ASSERT_NE(ctl->bannerViewAdmob, nullptr);
    EXPECT_EQ(StateOf(ctl->bannerViewAdmob), AdState::Failed);
    EXPECT_FALSE(ctl->isBottomBannerShowing);
}

TEST_F(Adverts, TheNativeAdvertLoadsHiddenAtTheEndAndShowsOnThePause) {
    MakeController();
    ctl->RequestNativeExpressAdView();
    RunSeconds(1);
    EXPECT_EQ(StateOf(ctl->nativeExpressAdView), AdState::Loaded);
    ctl->ShowNativeAdmob();
    EXPECT_EQ(StateOf(ctl->nativeExpressAdView), AdState::Shown);
    ctl->HideNativeAdmob();
    EXPECT_EQ(ctl->nativeExpressAdView, nullptr);
    // On the pause game time stands still; the advert loads all the same.
    engine::Time::timeScale = 0;
    ctl->RequestNativeExpressAdViewPause();
    RunSeconds(1);
    EXPECT_EQ(StateOf(ctl->nativeExpressAdView), AdState::Shown);
    const auto lines = TakeLog();
    EXPECT_TRUE(Has(lines, "RequestNativeExpressAdViewPause Adunit Id - house-native"));
}

// A provider whose every placement throws from every call.
class ThrowingUnit final : public ads::AdUnit {
  public:
    void Load(const ads::AdRequest&) override { throw std::runtime_error("load"); }
    void Show() override { throw std::runtime_error("show"); }
    void Hide() override { throw std::runtime_error("hide"); }
    void Destroy() override { throw std::runtime_error("destroy"); }
    [[nodiscard]] bool IsLoaded() const override { return true; }
    [[nodiscard]] ads::AdState State() const override { return ads::AdState::Loaded; }
};
class ThrowingNetwork final : public ads::FirstAdNetwork, public ads::SecondAdNetwork {
  public:
    [[nodiscard]] std::string Name() const override { return "throwing"; }
    ads::AdUnitPtr MakeBanner(const std::string&, ads::AdPosition) override { return Unit(); }
    ads::AdUnitPtr MakeInterstitial(const std::string&) override { return Unit(); }
    ads::AdUnitPtr RewardedVideo() override { return Unit(); }
    ads::AdUnitPtr MakeNative(const std::string&, int, int, ads::AdPosition) override { return Unit(); }
    [[nodiscard]] std::string SimulatorTestDevice() const override { return "x"; }
    ads::AdUnitPtr MakeBanner(const std::string&, int) override { throw std::runtime_error("banner"); }
    [[nodiscard]] float ScreenHeightOffset(int) const override { throw std::runtime_error("offset"); }
    void AddTestDevice(const std::string&) override { throw std::runtime_error("device"); }

  private:
    static ads::AdUnitPtr Unit() { return std::make_shared<ThrowingUnit>(); }
};

TEST_F(Adverts, AProviderThatThrowsLeavesTheGameRunning) {
    ThrowingNetwork network;
    ads::OverrideProviders(&network, &network);
    MakeController();
    MakeInGame();
    ctl->ShowAdmobBanner();
    ctl->LoadAdmodTopBanner();
    ctl->HideTopBanner();
    ctl->HideAdmobBanner();
    ctl->ShowAdmobInterstitial();
    ctl->RequestNativeExpressAdViewPause();
    ctl->ShowNativeAdmob();
    ctl->HideNativeAdmob();
    ctl->isRewardAd = true;
    ctl->showRewardVideo();
    fb->ShowFBInterstitial();
    Focus(false);
    Focus(true);
    engine::Destroy(fb->gameObject());
    RunSeconds(1);
    const auto lines = TakeLog();
    EXPECT_TRUE(Has(lines, "Catch - ShowNativeAdmob"));
    EXPECT_TRUE(Has(lines, "Catch - HideNativeAdmob"));
    EXPECT_TRUE(Has(lines, "Catch - ShowAdmobInterstitial: show"));
    EXPECT_EQ(InGameFBAd::instance, nullptr);
    ads::OverrideProviders(nullptr, nullptr);
}

TEST_F(Adverts, WithNoAdvertsEveryPlacementStaysOff) {
    // Chosen for one run, or stored.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        if (stored)
            engine::Settings().SetString(ads::KEY_AD_PROVIDER, ads::kProviderNone);
        else
            ads::ForceNoAdverts(true);
        MakeController();
        EXPECT_FALSE(ctl->admobOn);
        EXPECT_FALSE(ctl->facebookOn);
        MakeInGame();
        ctl->ShowAdmobInterstitial();
        ctl->RequestNativeExpressAdViewPause();
        RunSeconds(1);
        EXPECT_EQ(ads::ProviderName(), "none");
        for (const auto& [name, state] : ads::PlacementStates()) EXPECT_EQ(state, "hidden") << name;
        EXPECT_FALSE(ads::FullScreenShowing());
    }
}

}  // namespace
}  // namespace services_test
