#pragma once
// What the game needs from an advert network. The first network offers banners, interstitials,
// one rewarded video and a fixed-size native advert; the second offers banners and
// interstitials. A provider (the desktop's house adverts, or none) makes the placements; the
// advert controllers only speak to these interfaces.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ads {

// Where a placement stands, as the script dump names it.
enum class AdState { Hidden, Loading, Loaded, Shown, Failed };
[[nodiscard]] const char* StateName(AdState state);

enum class AdFormat { Banner, Interstitial, RewardedVideo, Native };
enum class AdPosition { Top, Bottom, Centre, Offset };

// The events a placement sends. Any of them may be empty. They are sent after the call that
// caused them has returned, so a handler may make or destroy placements freely.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> opened;  // a banner touched by the player; a full-screen advert shown
    std::function<void()> started;
    std::function<void(double amount, const std::string& type)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
    std::function<void()> impression;
    std::function<void()> clicked;
};

// A request: the test devices it declares.
struct AdRequest {
    std::vector<std::string> testDevices;
};

// One placement of a network.
class AdUnit {
  public:
    virtual ~AdUnit() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    // Hides the placement but keeps what it loaded (a native advert loaded hidden).
    virtual void Hide() = 0;
    // Removes the placement; nothing more is sent.
    virtual void Destroy() = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    [[nodiscard]] virtual AdState State() const = 0;
    AdEvents events;
};
using AdUnitPtr = std::shared_ptr<AdUnit>;

// The first network: unit identifiers, its standard banner at the top or bottom edge, a
// full-screen interstitial, the one rewarded-video object and a native advert of a given size.
class FirstAdNetwork {
  public:
    virtual ~FirstAdNetwork() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    virtual AdUnitPtr MakeBanner(const std::string& unitId, AdPosition position) = 0;
    virtual AdUnitPtr MakeInterstitial(const std::string& unitId) = 0;
    // The network's single rewarded-video object; the same one on every call.
    virtual AdUnitPtr RewardedVideo() = 0;
    virtual AdUnitPtr MakeNative(const std::string& unitId, int width, int height, AdPosition position) = 0;
    // The test device every request of the network may declare (its simulator).
    [[nodiscard]] virtual std::string SimulatorTestDevice() const = 0;
};

// The second network: a banner of a given height shown at a vertical offset, interstitials,
// and test devices declared once.
class SecondAdNetwork {
  public:
    virtual ~SecondAdNetwork() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    virtual AdUnitPtr MakeBanner(const std::string& placementId, int height) = 0;
    virtual AdUnitPtr MakeInterstitial(const std::string& placementId) = 0;
    // The vertical offset at which a banner of `height` stands at the bottom of the screen.
    [[nodiscard]] virtual float ScreenHeightOffset(int height) const = 0;
    virtual void AddTestDevice(const std::string& deviceId) = 0;
};

}  // namespace ads
