#pragma once
// The social and analytics events the game reports, kept in the settings store's events
// table with their time, so that they can be looked at (tormalin --events, the dump).
#include <string>
#include <utility>
#include <vector>

namespace services {

using EventParams = std::vector<std::pair<std::string, std::string>>;
void RecordEvent(const std::string& name, const EventParams& params);
// The current time in UTC, ISO 8601 to the second.
[[nodiscard]] std::string UtcNow();

}  // namespace services
