/*
 * Builds the whole set of levels from one seed, then checks each and writes it as text, gathering
 * problems so that one bad level does not keep the rest from being written.
 */
#include "level_design/level_files.h"

#include <fstream>

#include "level_design/first_levels.h"
#include "level_design/generator.h"
#include "level_design/level_text.h"
#include "level_design/validator.h"

namespace levelgen {

std::vector<LevelFile> AllLevelFiles(std::uint64_t seed) {
    std::vector<LevelFile> files;
    files.reserve(kLevelCount + 2);
    for (int level = 1; level <= kLevelCount; ++level)
        files.push_back({"Maps/" + std::to_string(level), level, GenerateLevel(seed, level)});
    const LevelData classic = ClassicBoard();
    files.push_back({"Maps/classic", kClassicLevel, classic});
    files.push_back({"classic", kClassicLevel, classic});
    return files;
}

bool WriteLevelFiles(std::uint64_t seed, const std::filesystem::path& dir, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    std::error_code ec;
    std::filesystem::create_directories(dir / "Maps", ec);
    // Without the folder no file under Maps/ could be written, so one error stands in for
    // hundreds.
    if (ec) {
        errors.push_back("cannot make " + (dir / "Maps").string() + ": " + ec.message());
        return false;
    }
    for (const LevelFile& file : AllLevelFiles(seed)) {
        for (const Problem& p : Validate(file.data, file.level))
            errors.push_back(file.path + ": " + Describe(p));
        // Binary mode keeps each line end a single byte on Windows too.
        std::ofstream out(dir / file.path, std::ios::binary | std::ios::trunc);
        out << FormatLevel(file.data);
        if (!out) errors.push_back("cannot write " + (dir / file.path).string());
    }
    // The caller's list may already hold entries, so only growth counts as failure.
    return errors.size() == before;
}

}  // namespace levelgen
