#pragma once
// The desktop's advert provider for both networks: the game's own house adverts (its other
// mode, the next locked level, sharing), drawn by the game as real placements. Loads take a
// little time and can be set to fail; full-screen adverts hold the game still while shown;
// the interstitial's close control appears after a short delay; the rewarded "video" is a
// short animated clip with a countdown that pays only when it has played to its end.
//
// Timing runs on real (unscaled) frame time: a native advert loads on the pause panel, where
// game time stands still.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "services/ad_network.h"

namespace ads {

inline constexpr float kHouseLoadSeconds = 0.5f;
inline constexpr float kHouseCloseDelay = 2.0f;
inline constexpr float kHouseClipSeconds = 6.0f;
inline constexpr double kHouseRewardAmount = 5;

// One house advert's words and picture.
struct HouseCopy {
    std::string title, body, sprite;
};
// Who says what the house adverts offer (the game knows its modes and levels); without it,
// a fixed set is used.
void SetHouseCopy(std::function<std::vector<HouseCopy>()> source);

class HouseAds final : public FirstAdNetwork, public SecondAdNetwork {
  public:
    [[nodiscard]] std::string Name() const override { return "house"; }
    AdUnitPtr MakeBanner(const std::string& unitId, AdPosition position) override;
    AdUnitPtr MakeInterstitial(const std::string& unitId) override;
    AdUnitPtr RewardedVideo() override;
    AdUnitPtr MakeNative(const std::string& unitId, int width, int height, AdPosition position) override;
    [[nodiscard]] std::string SimulatorTestDevice() const override { return "house-simulator"; }
    AdUnitPtr MakeBanner(const std::string& placementId, int height) override;
    [[nodiscard]] float ScreenHeightOffset(int height) const override;
    void AddTestDevice(const std::string& deviceId) override;

  private:
    AdUnitPtr rewarded_;
};

// Steps the house placements once a frame: a persistent object made with the first load.
class HouseAdTicker : public engine::Script<HouseAdTicker> {
  public:
    void Update() override;
};

// Every load from now on fails (true) or succeeds (false).
void SetHouseLoadsFail(bool fail);
[[nodiscard]] bool HouseLoadsFail();
// Lets the running rewarded clip reach its end now. False when no clip is playing.
bool FinishRewardedClip();
// Closes the full-screen advert on top, as its close control would (even before the control
// shows). False when none is shown.
bool CloseShownAdvert();
// True while a full-screen house advert covers the game.
[[nodiscard]] bool FullScreenShowing();
// Called when a full-screen advert covers the game or goes away (the play scene blocks its
// board meanwhile).
void SetFullScreenListener(std::function<void(bool covering)> listener);
// Forgets every house placement (tests, and the engine's reset).
void ResetHouseAds();

}  // namespace ads
