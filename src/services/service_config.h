#pragma once
// The outside services' identifiers and links for the platform the game runs on, read from
// content/services/<platform>.json. A missing or malformed file, or a field of the wrong type,
// is logged and replaced by the built-in value for that field, so the game always starts.
#include <string>
#include <vector>

namespace services {

struct ServiceConfig {
    std::string platform;
    // First advert network: unit identifiers and the test device its requests declare.
    std::string banner, interstitial, native, rewardedVideo;
    std::string testDevice;
    // Second advert network: placement identifiers (in-game banner, in-game and menu
    // interstitials) and its test device.
    std::string fbBanner, fbInterstitial, fbMenuInterstitial;
    std::string fbTestDevice;
    // Push service application identifier.
    std::string pushAppId;
    // Store page address (the package identifier is added to it) and the publisher's games.
    std::string storePage, moreGames;
};

// The platform this build runs on: "web" in the browser, "desktop" otherwise.
[[nodiscard]] const char* PlatformName();

// Parses a configuration text; `source` names it in log lines.
[[nodiscard]] ServiceConfig ParseServiceConfig(const std::string& text, const std::string& source);
// The configuration of this platform, read once from the content folder.
[[nodiscard]] const ServiceConfig& Config();
// Forgets the configuration read, so the next Config() reads it again (tests).
void ReloadConfig();

}  // namespace services
