/*
 * Queues callbacks with a due time on the unscaled clock and runs them from the Update() of one
 * persistent object, which the first request creates. AfterRealSeconds() only adds to the queue; a
 * later Update() takes out what is due.
 */
#include "services/service_clock.h"

#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace services {
namespace {
struct Pending {
    double at;
    std::function<void()> fn;
};
std::vector<Pending>& Calls() {
    static std::vector<Pending> calls;
    return calls;
}
engine::Ref<ServiceClock>& Clock() {
    static engine::Ref<ServiceClock> clock;
    return clock;
}
}  // namespace

void AfterRealSeconds(float seconds, std::function<void()> fn) {
    if (!Clock())
        Clock() = engine::TheEngine().persistent().CreateRoot("ServiceClock")->AddComponent<ServiceClock>();
    Calls().push_back({engine::Time::unscaledTime + seconds, std::move(fn)});
}

void ResetServiceClock() {
    Calls().clear();
}

void ServiceClock::Update() {
    // Due calls leave the queue before one runs, because a call may add or clear entries and so
    // change the vector under the loop. They run in the order they were added, not by due time.
    std::vector<Pending> due;
    auto& calls = Calls();
    for (size_t i = 0; i < calls.size();) {
        if (calls[i].at <= engine::Time::unscaledTime) {
            due.push_back(std::move(calls[i]));
            calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& p : due) p.fn();
}

}  // namespace services
