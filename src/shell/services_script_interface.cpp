/*
 * Registers dump fields and commands on a ScriptRunner so that a script can inspect and drive the
 * adverts, stored events, toasts, pushes and sharing. A field builds its JSON from the services'
 * state at the moment it is called. A command checks its arguments first and answers with text: a
 * usage line, a failure reason or, where it reports plain success itself, an empty string. The
 * lambdas capture nothing and reach the services through free functions and static pointers.
 */
#include "shell/services_script_interface.h"

#include "platform/json.h"
#include "platform/script.h"
#include "platform/settings_store.h"
#include "services/ad_controller.h"
#include "services/ad_providers.h"
#include "services/ad_status.h"
#include "services/house_ads.h"
#include "services/outside_services.h"
#include "services/share_panel.h"
#include "services/toast.h"

namespace js = engine::json;

namespace shell {
namespace {
constexpr size_t kDumpedEvents = 10;
}

void AddServicesScriptInterface(engine::ScriptRunner& r) {
    r.AddField("ads", [] {
        js::Value placements = js::Value::object();
        for (const auto& [name, state] : ads::PlacementStates()) placements[name] = state;
        AdController* c = AdController::controller;
        // Without a controller the offer reads false, so the field keeps the same shape.
        return js::Object({{"provider", js::Quote(ads::ProviderName())},
                           {"placements", placements},
                           {"rewardOffer", js::Bool(c && c->isRewardAd)}});
    });
    r.AddField("events", [] {
        std::vector<js::Value> out;
        for (const engine::StoredEvent& e : engine::Settings().RecentEvents(kDumpedEvents)) {
            // With exceptions turned off, bad JSON comes back as a discarded value instead of
            // throwing. Such params, an empty text among them, are dumped as a plain string, so
            // one odd event cannot break the whole dump.
            js::Value params = nlohmann::ordered_json::parse(e.params, nullptr, false);
            if (params.is_discarded()) params = js::Quote(e.params);
            // The wall-clock time stays out of the dump, so that a seed and a script replay the
            // same dump; tormalin --events prints it.
            out.push_back(js::Object({{"name", js::Quote(e.name)}, {"params", params}}));
        }
        return js::Array(out);
    });
    r.AddField("toast", [] {
        const auto text = services::ToastText();
        // Null means no toast, which stays distinct from a toast with an empty text.
        return text ? js::Quote(*text) : js::Null();
    });
    // notify BODY [JSON]: a notification from the push service, with its additional data.
    r.AddCommand("notify", [](const std::vector<std::string>& a) {
        if (a.empty()) return std::string("notify BODY [JSON]");
        std::string data;
        // JSON that was split at its spaces is joined again with single ones: the tokens {"a": and
        // 1} become {"a": 1}. With BODY alone, data stays empty.
        for (size_t i = 1; i < a.size(); ++i) data += (i > 1 ? " " : "") + a[i];
        services::LocalPush* push = services::DesktopPush();
        if (!push) return std::string("no desktop push service");
        std::string why;
        if (!push->Deliver("Tormalin", a[0], data, why)) return why;
        return std::string();
    });
    r.AddCommand("share", [](const std::vector<std::string>& a) {
        if (a.size() != 1) return std::string("share copy|picture|mail");
        return services::RunShareAction(a[0]);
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
