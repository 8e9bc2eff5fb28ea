// Fuzzes the level-file reader: any bytes read as an ordinary level, a boss level and the
// Classic board either give a board whose every code has a picture, or a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/level_file.h"
#include "fuzz_check.h"

namespace {
constexpr int kPictures = 10;  // the play scene's cell picture list
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"4", "3", "classic"}) {
        const LevelReadResult r = ParseLevel(text, name, kPictures, kPictures - 1);
        FUZZ_CHECK(r.level.has_value() != !r.error.empty());
        if (!r.level) continue;
        const LevelData& level = *r.level;
        for (const auto& column : level.map) {
            for (int code : column) {
                FUZZ_CHECK(code >= 0 && code <= 99);
                int type = 0, effect = 0;
                DecodeCellCode(code, type, effect);
                FUZZ_CHECK(code == 0 || (type >= 1 && type <= kPictures && effect <= kPictures - 1));
            }
        }
        FUZZ_CHECK(level.isBossLevel == (std::string(name) == "3"));
        if (level.isBossLevel)
            FUZZ_CHECK(level.bossHealth > 0 && level.timeLimit > 0 && level.bossNumber > 0);
    }
    return 0;
}
