#include "shell/services_script_interface.h"

#include "platform/json.h"
#include "platform/script.h"
#include "services/ad_controller.h"
#include "services/ad_providers.h"
#include "services/ad_status.h"
#include "services/house_ads.h"

namespace js = engine::json;

namespace shell {

void AddServicesScriptInterface(engine::ScriptRunner& r) {
    r.AddField("ads", [] {
        js::Value placements = js::Value::object();
        for (const auto& [name, state] : ads::PlacementStates()) placements[name] = state;
        AdController* c = AdController::controller;
        return js::Object({{"provider", js::Quote(ads::ProviderName())},
                           {"placements", placements},
                           {"rewardOffer", js::Bool(c && c->isRewardAd)}});
    });
    r.AddCommand("ad-fail", [](const std::vector<std::string>& a) {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return std::string("ad-fail on|off");
        ads::SetHouseLoadsFail(a[0] == "on");
        return std::string();
    });
    r.AddCommand("ad-finish", [](const std::vector<std::string>& a) {
        if (!a.empty()) return std::string("ad-finish takes nothing");
        return ads::FinishRewardedClip() ? std::string() : std::string("no rewarded clip is playing");
    });
    r.AddCommand("ad-close", [](const std::vector<std::string>& a) {
        if (!a.empty()) return std::string("ad-close takes nothing");
        return ads::CloseShownAdvert() ? std::string() : std::string("no advert is shown");
    });
}

}  // namespace shell
