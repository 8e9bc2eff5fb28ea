/*
 * Imitates a service that needs time to start: Init() sets a timer on the service clock, and the
 * callbacks wait in a list until it fires. Once ready, Init() runs its callback at once.
 * Activation and app events go to RecordEvent().
 */
#include "services/social_service.h"

#include "platform/log.h"
#include "services/service_clock.h"

namespace services {
namespace {
void AddValue(EventParams& params, std::optional<double> valueToSum) {
    // std::to_string writes six decimals, so 2.5 becomes "2.500000"; without a value no parameter
    // is added.
    if (valueToSum) params.push_back({"_valueToSum", std::to_string(*valueToSum)});
}
}  // namespace

void LocalSocial::Init(std::function<void()> onInitComplete) {
    ++initCalls_;
    if (onInitComplete) waiting_.push_back(std::move(onInitComplete));
    if (ready_) {
        // The list is moved out before the calls run, as a callback may call Init() again and add
        // to it.
        auto calls = std::move(waiting_);
        waiting_.clear();
        for (auto& c : calls) c();
        return;
    }
    // A second Init() during the start leaves its callback in the list but sets no second timer.
    if (starting_) return;
    starting_ = true;
    // The timer keeps `this`, so the object must live until it fires or until ResetServiceClock()
    // drops it.
    AfterRealSeconds(kInitSeconds, [this] {
        ready_ = true;
        starting_ = false;
        auto calls = std::move(waiting_);
        waiting_.clear();
        for (auto& c : calls) c();
    });
}

void LocalSocial::ActivateApp() {
    if (!ready_) {
        engine::Log::Write("social: activation before the service is ready; not sent");
        return;
    }
    RecordEvent("fb_mobile_activate_app", {});
}

void LocalSocial::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                              const EventParams& parameters) {
    EventParams p = parameters;
    AddValue(p, valueToSum);
    RecordEvent(name, p);
}

}  // namespace services
