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

// The window's size for one test, set back after it.
class ScreenSize {
  public:
    ScreenSize(int w, int h) : w_(engine::Screen::width), h_(engine::Screen::height) { Set(w, h); }
    ~ScreenSize() { Set(w_, h_); }
    static void Set(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }

  private:
    int w_, h_;
};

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
    ScreenSize tall(1080, 2340);  // a window with room for the banner below the layout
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

// The top and bottom banners as they stand: each one's rectangle, and whether it is shown.
struct Placed {
    engine::GameObject* object;
    engine::Rect rect;
    bool shown;
};
std::vector<Placed> Banners() {
    std::vector<Placed> out;
    for (auto& root : engine::TheEngine().persistent().Roots())
        if (root->name == "AdvertBanner")
            if (engine::GameObject* b = root->Find("AdBanner"))
                out.push_back(
                    {b, b->GetComponent<engine::RectTransform>()->WorldRect(), b->activeInHierarchy()});
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.rect.y < b.rect.y; });
    return out;
}

// A banner keeps to the window's edge, as a network's banner does, and takes only the bar the
// window leaves beside the layout: it never covers the board's last row or the top of the screen.
TEST_F(Adverts, ABannerIsShownOnlyInTheBarBesideTheLayout) {
    const struct {
        int w, h;
        bool room;  // the bars above and below the layout are at least a banner high
    } sizes[] = {
        {480, 800, false},   // the layout's own shape: no bar at all
        {450, 800, false},   // a 16:9 phone: bars of 26 units
        {1280, 720, false},  // a wide window: bars at the sides only
        {1080, 2340, true},  // a tall phone: bars of 120 units
        {400, 800, true},    // bars of exactly 80 units
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        TearDown();
        SetUp();
        ScreenSize screen(size.w, size.h);
        MakeController(true, false);
        MakeInGame();  // the bottom banner
        ctl->LoadAdmodTopBanner();
        RunSeconds(1);
        const std::vector<Placed> banners = Banners();
        ASSERT_EQ(banners.size(), 2u);
        EXPECT_EQ(banners[0].shown, size.room);
        EXPECT_EQ(banners[1].shown, size.room);
        EXPECT_EQ(AdButton("AdBanner") != nullptr, size.room) << "a hidden banner takes no touch";
        const engine::Canvas* canvas = engine::CanvasOf(banners[0].object);
        ASSERT_NE(canvas, nullptr);
        const engine::Rect window = canvas->ScreenRect(), layout = canvas->CanvasRect();
        EXPECT_FLOAT_EQ(banners[0].rect.y, window.y)
            << "the bottom banner stands on the window's bottom edge";
        EXPECT_FLOAT_EQ(banners[1].rect.y + banners[1].rect.h, window.y + window.h)
            << "the top banner hangs from its top edge";
        if (size.room) {
            EXPECT_LE(banners[0].rect.y + banners[0].rect.h, layout.y + 0.01f) << "it stays below the layout";
            EXPECT_GE(banners[1].rect.y, layout.y + layout.h - 0.01f) << "and above it";
        }
    }
}

TEST_F(Adverts, ABannerComesAndGoesAsTheWindowIsResized) {
    ScreenSize screen(480, 800);
    MakeController(true, false);
    MakeInGame();
    RunSeconds(1);
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_FALSE(Banners()[0].shown);
    ScreenSize::Set(1080, 2340);
    Run(1);
    EXPECT_TRUE(Banners()[0].shown);
    ScreenSize::Set(1280, 720);
    Run(1);
    EXPECT_FALSE(Banners()[0].shown);
    EXPECT_EQ(StateOf(ctl->bannerViewAdmob), AdState::Shown) << "the placement itself stays up";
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
