/*
 * Turns a named event and its text parameters into one row of the settings store: UTC time, name
 * and a JSON object.
 */
#include "services/event_log.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/settings_store.h"

namespace services {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

void RecordEvent(const std::string& name, const EventParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A repeated key keeps its first place but takes the last value.
    for (const auto& [k, v] : params) p[k] = v;
    // Bytes that are not valid UTF-8 are replaced, where dump would otherwise throw.
    engine::Settings().AppendEvent(
        {UtcNow(), name, p.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
}

}  // namespace services
