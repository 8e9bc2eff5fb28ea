#include "shell/autoplay/trace.h"

#include <cstdlib>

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
            if (s.kind == 99)
                jewel = '*';
            else if (s.kind == 8)
                jewel = 'C';
            else if (s.kind >= 0)
                jewel = static_cast<char>('a' + s.kind);
            char mark = s.layers > 0 ? static_cast<char>('0' + s.layers) : ' ';
            if (s.effect == 4) mark = 'L';
            if (s.effect == 5) mark = 'I';
            out += jewel;
            out += mark;
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace autoplay
