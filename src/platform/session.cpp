#include "platform/session.h"

#include <vector>

namespace engine {
namespace {
// Made on first use, so parts may register from their own start-up in any order.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

bool Session::Register(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void Session::Reset() {
    for (void (*reset)() : Resets()) reset();
}

}  // namespace engine
