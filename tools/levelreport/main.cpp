// Plays every level with the autoplay bot for several seeds, on all cores, and writes
// docs/levels.csv and docs/difficulty.png.
//
//   levelreport [--seeds N] [--levels A-B] [--jobs J] [--out DIR] [--game PATH]
//   levelreport --plot-only [--out DIR]     redraws DIR/difficulty.png from DIR/levels.csv
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/autoplay/level_report.h"

namespace {

// Runs the game binary directly (no shell, so a path with spaces or quotes is only a path)
// with its own fresh data directory, and returns what it printed.
std::string RunOne(const std::string& game, int level, int seed) {
    std::string dir = (std::filesystem::temp_directory_path() / "tormalin-report-XXXXXX").string();
    if (!mkdtemp(dir.data())) return "";
    const std::string levelText = std::to_string(level), seedText = std::to_string(seed);
    std::vector<const char*> argv = {game.c_str(),     "--headless", "--autoplay",      "--data-dir",
                                     dir.c_str(),      "--level",    levelText.c_str(), "--seed",
                                     seedText.c_str(), nullptr};
    int fds[2];
    std::string out;
    if (pipe(fds) == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(game.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(fds[1]);
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
}

// Reads one option with its value; false for an option it does not know. Numbers that do
// not parse throw.
bool ReadOption(const std::string& a, const std::string& v, int& seeds, unsigned& jobs, std::string& out,
                std::string& game, int& first, int& last) {
    if (a == "--seeds") {
        seeds = std::stoi(v);
    } else if (a == "--jobs") {
        jobs = static_cast<unsigned>(std::max(0, std::stoi(v)));
    } else if (a == "--out") {
        out = v;
    } else if (a == "--game") {
        game = v;
    } else if (a == "--levels") {
        const auto dash = v.find('-');
        first = std::stoi(v.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(v.substr(dash + 1));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 8, first = 1, last = 720;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string out = std::string(TORMALIN_CONTENT_DIR) + "/../docs";
    std::string game = (std::filesystem::path(argv[0]).parent_path() / "tormalin").string();
    bool plotOnly = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--plot-only") {
            plotOnly = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "option " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[i + 1];
        try {
            if (!ReadOption(a, v, seeds, jobs, out, game, first, last)) {
                std::cerr << "unknown option " << a << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "option " << a << " takes a number, not \"" << v << "\"\n";
            return 2;
        }
    }
    if (seeds < 1 || jobs < 1 || first < 1 || last < first) {
        std::cerr << "need --seeds of 1 or more, --jobs of 1 or more and --levels A-B with 1 <= A <= B\n";
        return 2;
    }
    if (plotOnly) {
        const auto rows = levelreport::ReadCsv(out + "/levels.csv");
        if (rows.empty() || !levelreport::WritePlot(rows, out + "/difficulty.png")) {
            std::cerr << "could not redraw the plot from " << out << "/levels.csv\n";
            return 1;
        }
        return 0;
    }
    std::vector<std::pair<int, int>> work;
    for (int level = first; level <= last; ++level)
        for (int s = 1; s <= seeds; ++s) work.push_back({level, s});
    std::vector<levelreport::Play> plays(work.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned j = 0; j < jobs; ++j)
        pool.emplace_back([&] {
            for (size_t i = next++; i < work.size(); i = next++) {
                const std::string line = RunOne(game, work[i].first, work[i].second);
                plays[i] = levelreport::ParsePlay(line, work[i].first, work[i].second);
            }
        });
    for (auto& t : pool) t.join();
    const auto rows = levelreport::Summarise(plays);
    std::filesystem::create_directories(out);
    if (!levelreport::WriteCsv(rows, out + "/levels.csv") ||
        !levelreport::WritePlot(rows, out + "/difficulty.png")) {
        std::cerr << "could not write the report into " << out << "\n";
        return 1;
    }
    int failed = 0;
    for (const auto& r : rows)
        if (r.winRate < 0.25) ++failed;
    std::cout << rows.size() << " levels, " << failed << " won in fewer than a quarter of their seeds\n";
    return 0;
}
