#include "platform/backend.h"

namespace engine {

std::vector<std::string> AudioOut::TakePlayed() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

}  // namespace engine
