#pragma once
// The outside services the menus and the map call: store links, adverts and social events.
#include <string>

namespace menu_services {

// The application's product name and package identifier, as the store knows them.
inline constexpr char kProductName[] = "Tormalin";
inline constexpr char kPackageId[] = "com.tormalin.match3";
// The store page of this application: the platform's configured store address followed by
// the package identifier.
[[nodiscard]] std::string RateUrl();
// The publisher's other games, as configured for the platform.
[[nodiscard]] std::string MoreGamesUrl();

// Opens one of the two links above through the system's link handler. Any other text, or a
// configured link without an allowed scheme, is refused (logged, not opened). Headless runs,
// or a handler that fails, log the link and go on. True only when the link really opened.
bool OpenStoreLink(const std::string& url);

// The menus' advert placements, through the advert controller (nothing without one).
[[nodiscard]] bool AdmobOn();
void RemoveTopBanner();
void RemoveBottomBanner();
void RequestTopBanner();
// Shows the menu interstitial when one has loaded.
void ShowMenuInterstitial();
// The social app event sent each time the map opens.
void SendMapScreenEvent();

}  // namespace menu_services
