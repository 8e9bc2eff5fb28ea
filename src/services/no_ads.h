/*
 * Satisfies both network interfaces with inert placements, so callers can hold and call an advert
 * unit without testing for null. Each request for a placement goes through Unit, whatever its
 * arguments.
 */
#pragma once
// The provider with no adverts: placements are made but never load or show.
#include "services/ad_network.h"

namespace ads {

class NoAds final : public FirstAdNetwork, public SecondAdNetwork {
  public:
    [[nodiscard]] std::string Name() const override { return "none"; }
    AdUnitPtr MakeBanner(const std::string&, AdPosition) override { return Unit(); }
    AdUnitPtr MakeInterstitial(const std::string&) override { return Unit(); }
    AdUnitPtr RewardedVideo() override { return Unit(); }
    AdUnitPtr MakeNative(const std::string&, int, int, AdPosition) override { return Unit(); }
    [[nodiscard]] std::string SimulatorTestDevice() const override { return ""; }
    AdUnitPtr MakeBanner(const std::string&, int) override { return Unit(); }
    [[nodiscard]] float ScreenHeightOffset(int) const override { return 0; }
    void AddTestDevice(const std::string&) override {}

  private:
    // Load changes nothing and IsLoaded stays false, so code that waits for a loaded advert before
    // showing it simply never shows one. State is Hidden from the start, even after Show.
    class Off final : public AdUnit {
      public:
        void Load(const AdRequest&) override {}
        void Show() override {}
        void Hide() override {}
        void Destroy() override {}
        [[nodiscard]] bool IsLoaded() const override { return false; }
        [[nodiscard]] AdState State() const override { return AdState::Hidden; }
    };
    // Each call makes a new object, so no two callers share a placement.
    static AdUnitPtr Unit() { return std::make_shared<Off>(); }
};

}  // namespace ads
