/*
 * Builds the services' identifiers by laying the text fields of a JSON file over a full set of
 * built-in values, so a partly filled file still gives a complete result. Config() picks the file
 * by platform name, loads it on its first call and keeps the result in a function-local optional.
 * ReloadConfig() empties that optional, which makes the following Config() load again.
 */
#include "services/service_config.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log.h"
#include "platform/resources.h"

namespace services {
namespace {

// The values used when the file says nothing usable: house adverts and the web store page.
ServiceConfig Defaults() {
    ServiceConfig c;
    c.platform = PlatformName();
    c.banner = "house-banner";
    c.interstitial = "house-interstitial";
    c.native = "house-native";
    c.rewardedVideo = "house-rewarded";
    c.testDevice = "house-test-device";
    c.fbBanner = "house-fb-banner";
    c.fbInterstitial = "house-fb-interstitial";
    c.fbMenuInterstitial = "house-fb-menu-interstitial";
    c.fbTestDevice = "house-fb-test-device";
    c.pushAppId = "house-push";
    c.storePage = "https://play.google.com/store/apps/details?id=";
    c.moreGames = "https://play.google.com/store/apps/developer?id=Tormalin";
    return c;
}

// Leaves `out` alone unless the key holds text, so `out` must already contain the fallback. A
// missing key is passed over silently, while a wrong type is logged: "banner": 5 keeps
// house-banner and names both in the log. An empty string counts as text and replaces the
// fallback.
void Read(const nlohmann::json& group, const char* key, std::string& out, const std::string& where) {
    if (!group.is_object() || !group.contains(key)) return;
    const nlohmann::json& v = group[key];
    if (!v.is_string()) {
        engine::Log::Write("services: " + where + " field \"" + key + "\" is not text; using \"" + out +
                           "\"");
        return;
    }
    out = v.get<std::string>();
}

// The empty object is static because a reference to it is returned. A missing group then reads as
// one without keys, and the const operator[] is not used on an absent key, which it does not
// allow.
const nlohmann::json& Group(const nlohmann::json& root, const char* name) {
    static const nlohmann::json empty = nlohmann::json::object();
    return root.contains(name) ? root[name] : empty;
}

std::optional<ServiceConfig>& Cached() {
    static std::optional<ServiceConfig> config;
    return config;
}

}  // namespace

const char* PlatformName() {
#ifdef __EMSCRIPTEN__
    return "web";
#else
    return "desktop";
#endif
}

ServiceConfig ParseServiceConfig(const std::string& text, const std::string& source) {
    ServiceConfig c = Defaults();
    // The last argument turns exceptions off: bad JSON gives a discarded value, tested below,
    // instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Write("services: " + source + " is not a JSON object; using the built-in identifiers");
        return c;
    }
    const std::string& w = source;
    const nlohmann::json& first = Group(root, "firstNetwork");
    Read(first, "banner", c.banner, w);
    Read(first, "interstitial", c.interstitial, w);
    Read(first, "native", c.native, w);
    Read(first, "rewardedVideo", c.rewardedVideo, w);
    Read(first, "testDevice", c.testDevice, w);
    const nlohmann::json& second = Group(root, "secondNetwork");
    Read(second, "banner", c.fbBanner, w);
    Read(second, "interstitial", c.fbInterstitial, w);
    Read(second, "menuInterstitial", c.fbMenuInterstitial, w);
    Read(second, "testDevice", c.fbTestDevice, w);
    Read(Group(root, "push"), "appId", c.pushAppId, w);
    const nlohmann::json& store = Group(root, "store");
    Read(store, "page", c.storePage, w);
    Read(store, "moreGames", c.moreGames, w);
    return c;
}

// The reference points into the cached value, so it must not be kept across ReloadConfig().
const ServiceConfig& Config() {
    std::optional<ServiceConfig>& cached = Cached();
    if (!cached) {
        const std::string path = std::string("services/") + PlatformName() + ".json";
        if (auto text = engine::Resources::LoadText(path)) {
            cached = ParseServiceConfig(*text, path);
        } else {
            engine::Log::Write("services: no " + path + "; using the built-in identifiers");
            // The built-in values are cached as well, so a missing file is looked for and logged
            // once, not on each call.
            cached = Defaults();
        }
    }
    return *cached;
}

void ReloadConfig() {
    Cached().reset();
}

}  // namespace services
