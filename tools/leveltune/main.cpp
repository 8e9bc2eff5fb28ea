// leveltune: fits levels to the casual player model's targets. Each level is drawn, played by
// the casual model (and a few times by the expert), and drawn again with a heavier or lighter
// load until its win rate lands inside its target range; the tuning steps found are written
// into src/level_design/tuned_load.cpp, from which levelgen makes the same files again.
//
//   leveltune [--levels A-B[,C-D...]] [--seeds N] [--expert-seeds N] [--rounds R] [-j J]
//             [--game PATH] [--table PATH]
//
// Levels not named keep their step. Run build/levelgen afterwards and commit content/.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "level_design/difficulty.h"
#include "level_design/first_levels.h"
#include "level_design/generator.h"
#include "level_design/level_text.h"
#include "shell/autoplay/difficulty_targets.h"
#include "shell/autoplay/level_report.h"
#include "shell/autoplay/play_process.h"

namespace {

using levelreport::Player;

struct Options {
    std::vector<int> levels;
    int seeds = 10, expertSeeds = 2, rounds = 5;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string game;
    std::string table = std::string(TORMALIN_CONTENT_DIR) + "/../src/level_design/tuned_load.cpp";
};

int Count(const std::string& v) {
    size_t used = 0;
    const int n = std::stoi(v, &used);
    if (used != v.size()) throw std::invalid_argument(v);
    return n;
}

std::vector<int> LevelList(const std::string& v) {
    std::set<int> out;
    std::stringstream in(v);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int a = Count(part.substr(0, dash));
        const int b = dash == std::string::npos ? a : Count(part.substr(dash + 1));
        if (a < 1 || b < a || b > levelgen::kLevelCount) throw std::invalid_argument(part);
        for (int l = a; l <= b; ++l)
            if (l > levelgen::kHandMadeLevels) out.insert(l);
    }
    return {out.begin(), out.end()};
}

// Writes the table of steps as the source file the generator is built with.
bool WriteTable(const std::string& path, const std::vector<int>& steps) {
    std::ofstream f(path);
    f << "// Written by tools/leveltune: the tuning step of each level (index = level), found by playing\n"
         "// candidate levels with the casual player model. Edit by running the tool again.\n"
         "#include <array>\n\n"
         "#include \"level_design/difficulty.h\"\n\n"
         "namespace levelgen {\n"
         "namespace {\n"
         "// clang-format off\n"
         "constexpr std::array<signed char, kLevelCount + 1> kTunedLoad = {{\n";
    for (size_t i = 0; i < steps.size(); i += 20) {
        f << "   ";
        for (size_t j = i; j < std::min(steps.size(), i + 20); ++j) f << " " << steps[j] << ",";
        f << "\n";
    }
    f << "}};\n"
         "// clang-format on\n"
         "}  // namespace\n\n"
         "int TunedLoad(int level) {\n"
         "    return level >= 0 && level <= kLevelCount ? kTunedLoad[static_cast<size_t>(level)] : 0;\n"
         "}\n\n"
         "}  // namespace levelgen\n";
    return static_cast<bool>(f);
}

struct Measure {
    double casualWin = 0, expertWin = 0;
};

// The step whose play came closest to the target range, among those the expert wins.
int BestTry(const std::map<int, Measure>& tries, const levelreport::Target& t) {
    double best = 1e9;
    int step = 0;
    for (const auto& [s, m] : tries) {
        const double off = (m.expertWin >= levelreport::kExpertWinFloor ? 0 : 10) +
                           std::max({0.0, t.winLo - m.casualWin, m.casualWin - t.winHi});
        if (off < best) {
            best = off;
            step = s;
        }
    }
    return step;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.game = (std::filesystem::path(argv[0]).parent_path() / "tormalin").string();
    try {
        for (int i = 1; i < argc; i += 2) {
            const std::string a = argv[i];
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            const std::string v = argv[i + 1];
            if (a == "--levels")
                o.levels = LevelList(v);
            else if (a == "--seeds")
                o.seeds = Count(v);
            else if (a == "--expert-seeds")
                o.expertSeeds = Count(v);
            else if (a == "--rounds")
                o.rounds = Count(v);
            else if (a == "-j" || a == "--jobs")
                o.jobs = static_cast<unsigned>(std::max(1, Count(v)));
            else if (a == "--game")
                o.game = v;
            else if (a == "--table")
                o.table = v;
            else
                throw std::invalid_argument("unknown option " + a);
        }
    } catch (const std::exception& e) {
        std::cerr
            << "leveltune: bad arguments (" << e.what() << ")\n"
            << "usage: leveltune [--levels A-B[,C-D...]] [--seeds N] [--expert-seeds N] [--rounds R] [-j J] "
               "[--game PATH] [--table PATH]\n";
        return 2;
    }
    if (o.levels.empty()) o.levels = LevelList("10-720");
    if (o.seeds < 1) o.seeds = 1;

    std::vector<int> steps(levelgen::kLevelCount + 1, 0);
    for (int l = 0; l <= levelgen::kLevelCount; ++l) steps[static_cast<size_t>(l)] = levelgen::TunedLoad(l);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tormalin-tune-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Maps");

    // Each level's tries so far: step -> measured casual win rate.
    std::map<int, std::map<int, Measure>> tried;
    std::vector<int> pending = o.levels;
    for (int round = 0; round < o.rounds && !pending.empty(); ++round) {
        // Write each pending level's candidate, then play them all at once.
        for (int level : pending) {
            const auto data =
                levelgen::GenerateLevel(levelgen::kDefaultSeed, level, steps[static_cast<size_t>(level)]);
            std::ofstream(dir / "Maps" / std::to_string(level), std::ios::binary)
                << levelgen::FormatLevel(data);
        }
        struct Job {
            int level, seed;
            Player player;
        };
        std::vector<Job> work;
        for (int level : pending) {
            for (int s = 1; s <= o.seeds; ++s) work.push_back({level, s, Player::Casual});
            for (int s = 1; s <= o.expertSeeds; ++s) work.push_back({level, s, Player::Expert});
        }
        std::vector<levelreport::Play> plays(work.size());
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned j = 0; j < o.jobs; ++j)
            pool.emplace_back([&] {
                for (size_t i = next++; i < work.size(); i = next++) {
                    const Job& w = work[i];
                    const std::string line =
                        levelreport::RunPlay(o.game, {w.level, w.seed, w.player, dir.string()});
                    plays[i] = levelreport::ParsePlay(line, w.level, w.seed, w.player);
                }
            });
        for (auto& t : pool) t.join();
        std::vector<int> still;
        for (const levelreport::Row& r : levelreport::Summarise(plays)) {
            const int level = r.level;
            int& step = steps[static_cast<size_t>(level)];
            const levelreport::Target t = levelreport::CasualTarget(level);
            const double win = r.casual.winRate, expert = r.expert.plays ? r.expert.winRate : 1.0;
            tried[level][step] = {win, expert};
            // Aim inside the range, allowing half a standard error for the seeds' luck: the report
            // allows two, so a level that lands here passes there too.
            const double slack = levelreport::SamplingSlack((t.winLo + t.winHi) / 2, r.casual.plays) / 4;
            const bool expertOk = expert >= levelreport::kExpertWinFloor;
            int move = 0;
            if (!expertOk || win < t.winLo - slack)
                move = -1;  // too hard
            else if (win > t.winHi + slack)
                move = win - t.winHi > 0.3 ? 2 : 1;  // too easy: heavier
            std::printf("level %d step %+d: casual %.2f (target %.2f-%.2f), expert %.2f%s\n", level, step,
                        win, t.winLo, t.winHi, expert, move == 0 ? "  ok" : "");
            if (move == 0) continue;
            const int next = std::clamp(step + move, levelgen::kMinTunedLoad, levelgen::kMaxTunedLoad);
            if (next == step || tried[level].count(next)) {
                step = BestTry(tried[level], t);  // nowhere new to go
                continue;
            }
            step = next;
            still.push_back(level);
        }
        pending = still;
        std::fflush(stdout);
    }
    // Levels still moving when the rounds ran out keep their best try.
    for (int level : pending)
        steps[static_cast<size_t>(level)] = BestTry(tried[level], levelreport::CasualTarget(level));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!WriteTable(o.table, steps)) {
        std::cerr << "leveltune: could not write " << o.table << "\n";
        return 1;
    }
    std::printf("wrote %s; %zu levels still off after %d rounds\n", o.table.c_str(), pending.size(),
                o.rounds);
    return 0;
}
