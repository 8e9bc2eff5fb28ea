// levelgen: writes every Arcade level file and the Classic board.
//
//   levelgen [--seed S] [--out DIR]
//
// S is a decimal or 0x-prefixed number (default levelgen::kDefaultSeed, the seed the shipped
// files were made with); DIR defaults to the repository's content/ folder. Writes DIR/Maps/1 ...
// DIR/Maps/720, and the Classic board as DIR/Maps/classic and DIR/classic.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level_design/generator.h"
#include "level_design/level_files.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: levelgen [--seed S] [--out DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = levelgen::kDefaultSeed;
    std::filesystem::path out_dir = TORMALIN_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--seed") {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 0);
            if (*end != '\0') return Usage();
        } else if (arg == "--out") {
            out_dir = argv[++i];
        } else {
            return Usage();
        }
    }
    std::vector<std::string> errors;
    const bool ok = levelgen::WriteLevelFiles(seed, out_dir, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!ok) return 1;
    std::printf("wrote %d levels and the Classic board to %s\n", levelgen::kLevelCount, out_dir.c_str());
    return 0;
}
