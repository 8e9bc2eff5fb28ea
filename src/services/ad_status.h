#pragma once
// Where every advert placement stands, for the script dump: name and state.
#include <string>
#include <utility>
#include <vector>

namespace ads {
[[nodiscard]] std::vector<std::pair<std::string, std::string>> PlacementStates();
}
