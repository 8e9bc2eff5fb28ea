/*
 * Sorts pictures by the prefix of their names alone.
 */
#include "shell/paint_ahead.h"

namespace shell {
namespace {
bool Starts(const std::string& name, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the name is
    // never scanned.
    return name.rfind(prefix, 0) == 0;
}
}  // namespace

bool WorthPaintingAhead(const std::string& name) {
    return !Starts(name, "char/");
}

int PaintAheadRank(const std::string& name) {
    if (Starts(name, "jewel/")) return 0;
    if (Starts(name, "power/")) return 1;
    if (Starts(name, "fx/")) return 2;
    return 3;
}

}  // namespace shell
