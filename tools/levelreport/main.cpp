// Plays every level with the expert bot and the casual player model for several seeds, on all
// cores, plays Classic with both, checks the casual model's targets and writes
// docs/levels.csv, docs/classic.csv and docs/difficulty.png.
//
//   levelreport [--seeds N] [--casual-seeds N] [--expert-seeds N] [--classic-seeds N]
//               [--levels A-B[,C-D...]] [-j J] [--content DIR]
//               [--out DIR] [--game PATH] [--quick] [--update]
//   levelreport --plot-only [--out DIR]     redraws DIR/difficulty.png from DIR/levels.csv
//
// --quick plays a fixed sample of levels (no Classic), writes nothing unless --out is given,
// and fails when a target is missed on the sample.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/autoplay/difficulty_targets.h"
#include "shell/autoplay/level_report.h"
#include "shell/autoplay/play_process.h"

namespace {

using levelreport::Player;

// One play to run. Its result goes into the element of `plays` with the same index as the job.
struct Job {
    int level;  // 0: Classic
    int seed;
    Player player;
};

struct Options {
    int expertSeeds = 8, casualSeeds = 12, classicSeeds = 8;
    std::vector<int> levels;  // empty: all
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string out = std::string(TORMALIN_CONTENT_DIR) + "/../docs";
    bool outGiven = false;
    std::string game;
    std::string content;  // level files to play instead of the game's own
    bool plotOnly = false, quick = false, update = false;
    // Set by any option naming seeds; it keeps --quick from putting its own smaller counts over
    // the caller's.
    bool seedsGiven = false;
};

// The quick sample: hand-made openers, early ordinary levels, bosses and rests, and the same
// from the master band at the far end of the curve; a few minutes of play.
const std::vector<int> kQuickSample = {1,  2,  4,  5,   7,   8,   12,  14,  21,
                                       31, 34, 40, 551, 600, 601, 652, 700, 701};

// std::stoi stops at the first character that is not part of a number, so the length it used is
// compared with the whole string: "12x" uses 2 of 3 characters and throws. Negative numbers parse
// here, so the callers check the range.
int ParseCount(const std::string& v) {
    size_t used = 0;
    const int n = std::stoi(v, &used);
    if (used != v.size()) throw std::invalid_argument(v);
    return n;
}

// Reads one option with its value; false for an option it does not know. Numbers that do
// not parse throw.
bool ReadOption(const std::string& a, const std::string& v, Options& o) {
    if (a.find("seeds") != std::string::npos) o.seedsGiven = true;
    if (a == "--seeds") {
        o.expertSeeds = o.casualSeeds = ParseCount(v);
    } else if (a == "--casual-seeds") {
        o.casualSeeds = ParseCount(v);
    } else if (a == "--expert-seeds") {
        o.expertSeeds = ParseCount(v);
    } else if (a == "--classic-seeds") {
        o.classicSeeds = ParseCount(v);
    } else if (a == "--jobs" || a == "-j") {
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number; main then refuses 0.
        o.jobs = static_cast<unsigned>(std::max(0, ParseCount(v)));
    } else if (a == "--out") {
        o.out = v;
        o.outGiven = true;
    } else if (a == "--content") {
        o.content = v;
    } else if (a == "--game") {
        o.game = v;
    } else if (a == "--levels") {
        // A-B, or a list of levels and ranges: 1-9,12,100-110
        o.levels.clear();
        // "1-9,12" gives the parts "1-9" and "12". After the last part start is one past the
        // length, which ends the loop. An empty part, as after a trailing comma, still enters the
        // loop and makes ParseCount throw.
        size_t start = 0;
        while (start <= v.size()) {
            const size_t comma = std::min(v.find(',', start), v.size());
            const std::string part = v.substr(start, comma - start);
            const auto dash = part.find('-');
            const int a1 = ParseCount(part.substr(0, dash));
            const int b1 = dash == std::string::npos ? a1 : ParseCount(part.substr(dash + 1));
            // Refuses level 0, ranges that run backwards and levels above 720. The upper limit
            // also keeps every level inside main's `left` table.
            if (a1 < 1 || b1 < a1 || b1 > 720) throw std::invalid_argument(part);
            for (int l = a1; l <= b1; ++l)
                if (std::find(o.levels.begin(), o.levels.end(), l) == o.levels.end()) o.levels.push_back(l);
            start = comma + 1;
        }
        std::sort(o.levels.begin(), o.levels.end());
    } else {
        return false;
    }
    return true;
}

// Rounds to the nearest second: 125.4 becomes 2:05. Minutes run on past an hour, so 3700 seconds
// is 61:40.
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// A bar on a terminal, redrawn in place; plain lines now and then otherwise (a log file).
class Progress {
  public:
    Progress(size_t total, int levels) : total_(total), levels_(levels), tty_(isatty(STDERR_FILENO)) {}
    void Done(size_t done, int levelsDone) {
        const double elapsed = Elapsed();
        // Takes the remaining plays to be as long on average as the finished ones: 10 of 40 plays
        // in 60 seconds leave 60 * 30 / 10 = 180 seconds. With nothing done there is no rate to go
        // by, so it is 0.
        const double left = done ? elapsed * (total_ - done) / done : 0;
        // The pool's threads all report here; the lock keeps their output apart and guards
        // lastLine_. Elapsed can run outside it because start_ does not change after construction.
        std::lock_guard<std::mutex> lock(m_);
        if (tty_) {
            const int width = 30, filled = static_cast<int>(width * done / std::max<size_t>(1, total_));
            std::fprintf(stderr, "\r[%s%s] %d/%d levels, %zu/%zu plays, %s left ",
                         std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                         levelsDone, levels_, done, total_, Clock(left).c_str());
            if (done == total_) std::fprintf(stderr, "\n");
        } else if (done == total_ || elapsed - lastLine_ >= 30) {
            lastLine_ = elapsed;
            std::fprintf(stderr, "%d/%d levels, %zu/%zu plays, %s left\n", levelsDone, levels_, done, total_,
                         Clock(left).c_str());
        }
    }
    [[nodiscard]] double Elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    size_t total_;
    int levels_;
    bool tty_;
    double lastLine_ = 0;
    std::mutex m_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::string ClassicNote(const char* name, const levelreport::ClassicReach& c) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "Classic, %s: level reached median %.1f, quartiles %.1f-%.1f (%d plays)",
                  name, c.median, c.lowerQuartile, c.upperQuartile, c.plays);
    return buf;
}

// The Classic lines of the plot, read back from classic.csv when it is there.
std::vector<std::string> ReadClassicNotes(const std::string& path) {
    std::vector<std::string> notes;
    std::ifstream classic(path);
    std::string line;
    std::getline(classic, line);
    while (std::getline(classic, line)) {
        char name[16] = {};
        levelreport::ClassicReach c;
        // The fields stand in the order main writes them, with the lower quartile before the
        // median. %15 leaves room in name for the closing zero, and a line that does not give all
        // five values is passed over.
        if (std::sscanf(line.c_str(), "%15[a-z],%d,%lf,%lf,%lf", name, &c.plays, &c.lowerQuartile, &c.median,
                        &c.upperQuartile) == 5)
            notes.push_back(ClassicNote(name, c));
    }
    return notes;
}

// The rows just measured, with every other level's row kept from an earlier table.
std::vector<levelreport::Row> Merged(const std::vector<levelreport::Row>& earlier,
                                     const std::vector<levelreport::Row>& fresh) {
    // A later assignment replaces an earlier one, so the fresh rows must go in second. The map
    // also hands the rows back sorted by level, without repeats.
    std::map<int, levelreport::Row> byLevel;
    for (const auto& r : earlier) byLevel[r.level] = r;
    for (const auto& r : fresh) byLevel[r.level] = r;
    std::vector<levelreport::Row> rows;
    for (const auto& [level, r] : byLevel) rows.push_back(r);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.game = (std::filesystem::path(argv[0]).parent_path() / "tormalin").string();
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--plot-only" || a == "--quick" || a == "--update") {
            (a == "--quick" ? o.quick : a == "--update" ? o.update : o.plotOnly) = true;
            // A flag has no value, so this step back and the loop's += 2 together move on by one
            // argument.
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "option " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[i + 1];
        try {
            if (!ReadOption(a, v, o)) {
                std::cerr << "unknown option " << a << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "option " << a << " takes a number (--levels: A-B or a list such as 1-9,12), not \""
                      << v << "\"\n";
            return 2;
        }
    }
    // Classic plays alone are not enough: the levels need at least one expert or casual seed.
    if (o.expertSeeds < 0 || o.casualSeeds < 0 || o.classicSeeds < 0 || o.expertSeeds + o.casualSeeds < 1 ||
        o.jobs < 1) {
        std::cerr << "need seeds of 0 or more (not all 0) and -j of 1 or more\n";
        return 2;
    }
    if (o.plotOnly) {
        // Needs only the tables of an earlier run. classic.csv may be absent, but a levels.csv
        // that gives no rows ends with code 1.
        const auto rows = levelreport::ReadCsv(o.out + "/levels.csv");
        const std::vector<std::string> notes = ReadClassicNotes(o.out + "/classic.csv");
        if (rows.empty() || !levelreport::WritePlot(rows, o.out + "/difficulty.png", notes)) {
            std::cerr << "could not redraw the plot from " << o.out << "/levels.csv\n";
            return 1;
        }
        return 0;
    }
    std::vector<int> levels = o.levels;
    // The fixed sample takes the place of --levels, and Classic is off even if --classic-seeds was
    // given. With the counts below, 18 levels make 18 * (8 + 2) = 180 plays.
    if (o.quick) {
        levels = kQuickSample;
        o.classicSeeds = 0;
        if (!o.seedsGiven) {
            o.casualSeeds = 8;
            o.expertSeeds = 2;
        }
    } else if (levels.empty()) {
        for (int level = 1; level <= 720; ++level) levels.push_back(level);
    }
    std::vector<Job> work;
    for (int s = 1; s <= o.classicSeeds; ++s)
        for (Player p : {Player::Expert, Player::Casual}) work.push_back({0, s, p});
    for (int level : levels) {
        for (int s = 1; s <= o.expertSeeds; ++s) work.push_back({level, s, Player::Expert});
        for (int s = 1; s <= o.casualSeeds; ++s) work.push_back({level, s, Player::Casual});
    }
    std::vector<levelreport::Play> plays(work.size());
    // Plays still to finish for each level, indexed by level, with Classic at 0. The vector is
    // made at full size because atomics cannot be moved into a larger one. The counts must be
    // complete before the threads start, or a level could reach 0 early.
    std::vector<std::atomic<int>> left(722);
    for (const Job& j : work) left[j.level] += 1;
    std::atomic<size_t> next{0}, done{0};
    std::atomic<int> levelsDone{0};
    Progress progress(work.size(), static_cast<int>(levels.size()));
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < o.jobs; ++j)
        pool.emplace_back([&] {
            // next++ gives each index to one thread, so the threads write different elements of
            // plays and need no lock. plays must not be resized while they run.
            for (size_t i = next++; i < work.size(); i = next++) {
                const std::string line =
                    levelreport::RunPlay(o.game, {work[i].level, work[i].seed, work[i].player, o.content});
                plays[i] = levelreport::ParsePlay(line, work[i].level, work[i].seed, work[i].player);
                // Only the thread whose decrement arrives at 0 counts the level, so it is counted
                // once. Classic's entry 0 is left out because the progress total holds only
                // numbered levels.
                if (--left[work[i].level] == 0 && work[i].level > 0) ++levelsDone;
                progress.Done(++done, levelsDone);
            }
        });
    for (auto& t : pool) t.join();
    std::vector<levelreport::Row> rows = levelreport::Summarise(plays);
    // True for --quick --update as well, since a quick run has set classicSeeds to 0. The notes
    // then come from the old classic.csv.
    const bool keepClassic = o.update && o.classicSeeds == 0;
    if (o.update) {
        const auto earlier = levelreport::ReadCsv(o.out + "/levels.csv");
        if (earlier.empty())
            std::cerr << "no earlier table in " << o.out
                      << "/levels.csv: the report has only the levels played\n";
        // From here on rows also holds the levels kept from the earlier table, so the plot and the
        // target check cover them too.
        rows = Merged(earlier, rows);
    }
    std::vector<std::string> notes;
    if (o.classicSeeds > 0)
        for (Player p : {Player::Casual, Player::Expert})
            notes.push_back(ClassicNote(levelreport::PlayerName(p), levelreport::SummariseClassic(plays, p)));
    else if (keepClassic)
        notes = ReadClassicNotes(o.out + "/classic.csv");
    if (!o.quick || o.outGiven) {
        std::filesystem::create_directories(o.out);
        // An update without Classic plays keeps classic.csv as it is.
        if (!keepClassic) {
            // Opening the stream empties an existing classic.csv. Without Classic plays nothing is
            // written after that, and a later --plot-only finds no Classic lines.
            std::ofstream classic(o.out + "/classic.csv");
            if (o.classicSeeds > 0) {
                classic << "player,plays,lower_quartile,median,upper_quartile\n";
                for (Player p : {Player::Casual, Player::Expert}) {
                    const auto c = levelreport::SummariseClassic(plays, p);
                    classic << levelreport::PlayerName(p) << "," << c.plays << "," << c.lowerQuartile << ","
                            << c.median << "," << c.upperQuartile << "\n";
                }
            }
        }
        if (!levelreport::WriteCsv(rows, o.out + "/levels.csv") ||
            !levelreport::WritePlot(rows, o.out + "/difficulty.png", notes)) {
            std::cerr << "could not write the report into " << o.out << "\n";
            return 1;
        }
    }
    for (const std::string& n : notes) std::cout << n << "\n";
    const std::vector<std::string> misses = levelreport::CheckTargets(rows);
    // A full run lists at most 40 misses: with 55 it prints 40 and then "15 more". A quick run
    // lists them all.
    const size_t shown = o.quick ? misses.size() : std::min<size_t>(misses.size(), 40);
    for (size_t i = 0; i < shown; ++i) std::cout << "  " << misses[i] << "\n";
    if (shown < misses.size()) std::cout << "  ... and " << misses.size() - shown << " more\n";
    std::cout << rows.size() << " levels played " << work.size() << " times in " << Clock(progress.Elapsed())
              << " on " << o.jobs << " cores; " << misses.size() << " targets missed\n";
    // Missed targets change the exit code only in a quick run; a full run still ends with 0.
    return o.quick && !misses.empty() ? 1 : 0;
}
