// leveltune: fits levels to the casual player model's targets. Each level is drawn, played by
// the casual model (and a few times by the expert), and drawn again until both its win rate and
// its three-star rate land inside their target ranges. Two steps move a level: the load step
// (more or fewer layered cells, far corners, guarded cells and splits; a shorter or longer boss
// clock) moves mostly how often it is won, the opening step (fewer holes, rarer splits, a bigger
// board) mostly how fast it is won. The steps found are written into
// src/level_design/tuned_load.cpp, from which levelgen makes the same files again.
//
//   leveltune [--levels A-B[,C-D...]] [--seeds N] [--more-seeds M] [--expert-seeds N]
//             [--first-seed S] [--rounds R] [--aim K] [-j J] [--game PATH] [--table PATH]
//
// A level the casual model wins nearly every time is played again up to M seeds in all: a
// handful of plays cannot tell a win rate of 1.0 from 0.9. Levels not named keep their steps.
// --aim K (0-1, default 1) aims at K of each range's half-width around the curve: with the
// report's whole ranges a band may sit at their edge, with K = 0.5 it lands near the curve.
// The plays use seeds S, S+1, ... (--first-seed, default 1001), apart from the seeds 1, 2, ... the
// level report plays: each step is a fresh draw of the level, so a tuner that picked the draw
// fitting the report's own seeds would pick their luck too, and the report would not show it.
// Run build/levelgen afterwards and commit content/.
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
#include "shell/autoplay/tuning_fit.h"

namespace {

using levelreport::Player;
using Steps = levelreport::TuningSteps;

struct Options {
    std::vector<int> levels;
    int seeds = 6, moreSeeds = 10, expertSeeds = 2, rounds = 5;
    int firstSeed = 1001;  // away from the level report's seeds 1, 2, ...
    double aim = 1.0;      // share of the report's ranges the tuner aims inside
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

double Share(const std::string& v) {
    size_t used = 0;
    const double x = std::stod(v, &used);
    if (used != v.size() || !(x > 0.0 && x <= 1.0)) throw std::invalid_argument(v);
    return x;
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

void WriteArray(std::ofstream& f, const char* name, const std::vector<int>& values) {
    f << "constexpr std::array<signed char, kLevelCount + 1> " << name << " = {{\n";
    for (size_t i = 0; i < values.size(); i += 20) {
        f << "   ";
        for (size_t j = i; j < std::min(values.size(), i + 20); ++j) f << " " << values[j] << ",";
        f << "\n";
    }
    f << "}};\n";
}

// Writes the tables of steps as the source file the generator is built with.
bool WriteTable(const std::string& path, const std::vector<int>& loads, const std::vector<int>& opens) {
    std::ofstream f(path);
    f << "// Written by tools/leveltune: the tuning steps of each level (index = level), found by playing\n"
         "// candidate levels with the casual player model. Edit by running the tool again.\n"
         "#include <array>\n\n"
         "#include \"level_design/difficulty.h\"\n\n"
         "namespace levelgen {\n"
         "namespace {\n"
         "// clang-format off\n";
    WriteArray(f, "kTunedLoad", loads);
    WriteArray(f, "kTunedOpen", opens);
    f << "// clang-format on\n"
         "}  // namespace\n\n"
         "int TunedLoad(int level) {\n"
         "    return level >= 0 && level <= kLevelCount ? kTunedLoad[static_cast<size_t>(level)] : 0;\n"
         "}\n\n"
         "int TunedOpen(int level) {\n"
         "    return level >= 0 && level <= kLevelCount ? kTunedOpen[static_cast<size_t>(level)] : 0;\n"
         "}\n\n"
         "}  // namespace levelgen\n";
    return static_cast<bool>(f);
}

const levelreport::TuningLimits kLimits{levelgen::kMinTunedLoad, levelgen::kMaxTunedLoad,
                                        levelgen::kMaxTunedOpen};

struct Job {
    int level, seed;
    Player player;
};

// Plays every job on `jobs` threads, each through the game's own headless autoplay.
std::vector<levelreport::Play> PlayAll(const Options& o, const std::vector<Job>& work,
                                       const std::string& dir) {
    std::vector<levelreport::Play> plays(work.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < o.jobs; ++j)
        pool.emplace_back([&] {
            for (size_t i = next++; i < work.size(); i = next++) {
                const Job& w = work[i];
                const std::string line = levelreport::RunPlay(o.game, {w.level, w.seed, w.player, dir});
                plays[i] = levelreport::ParsePlay(line, w.level, w.seed, w.player);
            }
        });
    for (auto& t : pool) t.join();
    return plays;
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
            else if (a == "--more-seeds")
                o.moreSeeds = Count(v);
            else if (a == "--expert-seeds")
                o.expertSeeds = Count(v);
            else if (a == "--first-seed") {
                o.firstSeed = Count(v);
                if (o.firstSeed < 1) throw std::invalid_argument(v);
            } else if (a == "--aim")
                o.aim = Share(v);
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
            << "usage: leveltune [--levels A-B[,C-D...]] [--seeds N] [--more-seeds M] [--expert-seeds N] "
               "[--first-seed S] [--rounds R] [--aim K] [-j J] [--game PATH] [--table PATH]\n";
        return 2;
    }
    if (o.levels.empty()) o.levels = LevelList("10-720");
    if (o.seeds < 1) o.seeds = 1;
    o.moreSeeds = std::max(o.moreSeeds, o.seeds);

    std::vector<int> loads(levelgen::kLevelCount + 1, 0), opens(levelgen::kLevelCount + 1, 0);
    for (int l = 0; l <= levelgen::kLevelCount; ++l) {
        loads[static_cast<size_t>(l)] = levelgen::TunedLoad(l);
        opens[static_cast<size_t>(l)] = levelgen::TunedOpen(l);
    }
    auto stepsOf = [&](int level) {
        return Steps{loads[static_cast<size_t>(level)], opens[static_cast<size_t>(level)]};
    };
    auto setSteps = [&](int level, Steps s) {
        loads[static_cast<size_t>(level)] = s.load;
        opens[static_cast<size_t>(level)] = s.open;
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tormalin-tune-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Maps");

    // Each level's tries so far: steps -> what the players made of it.
    std::map<int, std::map<Steps, levelreport::TuningMeasure>> tried;
    std::vector<int> pending = o.levels;
    for (int round = 0; round < o.rounds && !pending.empty(); ++round) {
        // Write each pending level's candidate, then play them all at once.
        for (int level : pending) {
            const Steps s = stepsOf(level);
            const auto data = levelgen::GenerateLevel(levelgen::kDefaultSeed, level, s.load, s.open);
            std::ofstream(dir / "Maps" / std::to_string(level), std::ios::binary)
                << levelgen::FormatLevel(data);
        }
        std::vector<Job> work;
        for (int level : pending) {
            for (int s = 0; s < o.seeds; ++s) work.push_back({level, o.firstSeed + s, Player::Casual});
            for (int s = 0; s < o.expertSeeds; ++s) work.push_back({level, o.firstSeed + s, Player::Expert});
        }
        std::vector<levelreport::Play> plays = PlayAll(o, work, dir.string());
        // Levels won (nearly) every time get more casual plays, so the fit can see a rate below 1.
        std::vector<Job> more;
        for (const levelreport::Row& r : levelreport::Summarise(plays))
            if (r.casual.winRate >= 1.0 - 1.0 / o.seeds - 1e-9 &&
                levelreport::AimedTarget(r.level, o.aim).winHi < 1.0)
                for (int s = o.seeds; s < o.moreSeeds; ++s)
                    more.push_back({r.level, o.firstSeed + s, Player::Casual});
        for (const levelreport::Play& p : PlayAll(o, more, dir.string())) plays.push_back(p);

        std::vector<int> still;
        for (const levelreport::Row& r : levelreport::Summarise(plays)) {
            const int level = r.level;
            const Steps now = stepsOf(level);
            const levelreport::Target t = levelreport::AimedTarget(level, o.aim);
            const levelreport::TuningMeasure m{r.casual.winRate, r.casual.threeStarRate,
                                               r.expert.plays ? r.expert.winRate : 1.0, r.casual.plays};
            tried[level][now] = m;
            const Steps next = levelreport::NextTuningSteps(now, m, t, levelgen::IsBossLevel(level), kLimits);
            std::printf("level %d steps %+d/%d: casual %.2f (target %.2f-%.2f), three stars %.2f", level,
                        now.load, now.open, m.casualWin, t.winLo, t.winHi, m.casualThree);
            if (t.checkThreeStars) std::printf(" (target %.2f-%.2f)", t.threeLo, t.threeHi);
            std::printf(", expert %.2f, %d plays%s\n", m.expertWin, m.casualPlays, next == now ? "  ok" : "");
            if (next == now) continue;
            if (tried[level].count(next)) {
                setSteps(level, levelreport::BestTuningTry(tried[level], t));  // nowhere new to go
                continue;
            }
            setSteps(level, next);
            still.push_back(level);
        }
        pending = still;
        // After each round the table holds the best tries so far, so a run stopped early keeps
        // what it found.
        std::vector<int> bestLoads = loads, bestOpens = opens;
        for (int level : pending) {
            const Steps best =
                levelreport::BestTuningTry(tried[level], levelreport::AimedTarget(level, o.aim));
            bestLoads[static_cast<size_t>(level)] = best.load;
            bestOpens[static_cast<size_t>(level)] = best.open;
        }
        if (!WriteTable(o.table, bestLoads, bestOpens))
            std::cerr << "leveltune: could not write " << o.table << "\n";
        std::fflush(stdout);
    }
    // Levels still moving when the rounds ran out keep their best try.
    for (int level : pending)
        setSteps(level, levelreport::BestTuningTry(tried[level], levelreport::AimedTarget(level, o.aim)));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!WriteTable(o.table, loads, opens)) {
        std::cerr << "leveltune: could not write " << o.table << "\n";
        return 1;
    }
    std::printf("wrote %s; %zu levels still off after %d rounds\n", o.table.c_str(), pending.size(),
                o.rounds);
    return 0;
}
