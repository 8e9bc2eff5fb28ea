/*
 * Reads the tracing interval from the environment and turns a board view into text, three
 * characters per cell, so that columns stay aligned across holes, empty cells and obstacles.
 */
#include "shell/autoplay/trace.h"

#include <cstdlib>

#include "match/jewel.h"

namespace autoplay {

double TraceEvery() {
    const char* v = std::getenv("TORMALIN_AUTOPLAY_TRACE");
    return v ? std::atof(v) : 0.0;
}

std::string Picture(const BoardView& view) {
    std::string out;
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const Slot& s = view.at(x, y);
            if (!s.cell) {
                out += "   ";
                continue;
            }
            char jewel = '.';
            // The two special kinds are tested before the range check, so they never come out as
            // letters; a plain kind 2 gives 'c'.
            if (s.kind == JewelKinds::STAR)
                jewel = '*';
            else if (s.kind == JewelKinds::COLOUR)
                jewel = 'C';
            else if (s.kind >= 0)
                jewel = static_cast<char>('a' + s.kind);
            // An obstacle overwrites the layer digit.
            char mark = s.layers > 0 ? static_cast<char>('0' + s.layers) : ' ';
            if (s.effect == CellEffects::LOCK) mark = 'L';
            if (s.effect == CellEffects::ICE) mark = 'I';
            out += jewel;
            out += mark;
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace autoplay
