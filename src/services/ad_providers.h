#pragma once
// Which advert provider serves both networks: "house" (the game's own adverts, the desktop's
// default) or "none" (every placement off). Chosen by the stored setting "AdProvider" or, for
// one run, by --no-ads; the stored setting "AdFail" = 1 makes every house load fail.
#include <string>

#include "services/ad_network.h"

namespace ads {

inline constexpr char kProviderHouse[] = "house";
inline constexpr char kProviderNone[] = "none";
inline constexpr char KEY_AD_PROVIDER[] = "AdProvider";
inline constexpr char KEY_AD_FAIL[] = "AdFail";

// Reads the stored choice (once the controller is made); an unknown name is logged and the
// house adverts are used.
void ChooseProviderFromSettings();
// For this run only, whatever is stored (--no-ads).
void ForceNoAdverts(bool on);
[[nodiscard]] bool NoAdverts();
[[nodiscard]] std::string ProviderName();

[[nodiscard]] FirstAdNetwork& First();
[[nodiscard]] SecondAdNetwork& Second();
// Serves both networks from the given providers instead of the chosen ones (null: back to
// the choice); they must outlive their use.
void OverrideProviders(FirstAdNetwork* first, SecondAdNetwork* second);
// Drops the providers and the choice (tests).
void ResetProviders();

}  // namespace ads
