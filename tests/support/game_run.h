#pragma once
// Runs the game binary the way a test needs it: headless, with a script or options of its
// own, always in a private data directory (never the player's), and gives back what it wrote
// with its JSON lines parsed. Every test that starts the binary goes through RunGame (or
// StartGame, for a test that kills it); RunTool does the same for the tools built beside it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace testsupport {

struct GameRun {
    int exitCode = -1;  // -1 when the game did not start or did not exit normally
    std::string out;    // standard output
    std::string err;    // standard error
    // Every line of standard output that is a JSON object (script dumps, bot results), parsed.
    std::vector<nlohmann::json> dumps;
    // Lines that start like a JSON object but do not parse (a dump should never be one).
    std::vector<std::string> unreadable;
    // The dumps that carry `field`, such as "frame" for the script's own dumps.
    [[nodiscard]] std::vector<nlohmann::json> DumpsWith(const std::string& field) const {
        std::vector<nlohmann::json> with;
        for (const auto& d : dumps)
            if (d.contains(field)) with.push_back(d);
        return with;
    }
};

struct GameArgs {
    std::vector<std::string> options;  // after --headless, such as {"--level", "2", "--seed", "5"}
    std::string script;                // script text; none when empty
    // The data directory; when empty a fresh one is made and removed again.
    std::filesystem::path dataDir;
};

namespace detail {
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace detail

// Starts `words` (the program, then its arguments) without waiting for it, standard input
// from /dev/null and standard output and error into the files named. Gives the process id, or -1.
inline pid_t SpawnProgram(std::vector<std::string> words, const std::string& outPath,
                          const std::string& errPath) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Output goes to files rather than pipes, so a chatty program never blocks on a full pipe.
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    return spawned == 0 ? pid : -1;
}

// Starts the game without waiting for it, for tests that stop it themselves (the kill tests);
// `args.dataDir` must be set. The script file goes into `workDir`; standard output and error
// into the files named (nothing kept by default). Gives the process id, or -1.
inline pid_t StartGame(const GameArgs& args, const std::filesystem::path& workDir,
                       const std::string& outPath = "/dev/null", const std::string& errPath = "/dev/null") {
    std::vector<std::string> words = {TORMALIN_GAME_EXE, "--headless", "--data-dir", args.dataDir.string()};
    words.insert(words.end(), args.options.begin(), args.options.end());
    if (!args.script.empty()) {
        const std::string file = (workDir / "run.script").string();
        std::ofstream(file) << args.script;
        words.push_back("--script");
        words.push_back(file);
    }
    return SpawnProgram(std::move(words), outPath, errPath);
}

namespace detail {
// Waits for `pid` and fills in its exit code, its output and the JSON lines in it.
inline GameRun Collect(pid_t pid, const std::string& outPath, const std::string& errPath) {
    GameRun run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_object())
            run.dumps.push_back(std::move(parsed));
        else
            run.unreadable.push_back(line);
    }
    return run;
}
}  // namespace detail

inline GameRun RunGame(const GameArgs& args) {
    TempDir work;
    GameArgs withData = args;
    if (withData.dataDir.empty()) withData.dataDir = work.Path() / "data";
    const std::string outPath = work.File("out.txt"), errPath = work.File("err.txt");
    const pid_t pid = StartGame(withData, work.Path(), outPath, errPath);
    if (pid < 0) {
        GameRun run;
        run.err = std::string("could not start ") + TORMALIN_GAME_EXE;
        return run;
    }
    return detail::Collect(pid, outPath, errPath);
}

// Runs one of the game's tools built beside it (such as the level report) with `arguments`
// and waits for it; the same result as RunGame.
inline GameRun RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
    TempDir work;
    const std::string outPath = work.File("out.txt"), errPath = work.File("err.txt");
    const std::string program = (std::filesystem::path(TORMALIN_GAME_EXE).parent_path() / tool).string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnProgram(std::move(words), outPath, errPath);
    if (pid < 0) {
        GameRun run;
        run.err = "could not start " + program;
        return run;
    }
    return detail::Collect(pid, outPath, errPath);
}

// The bot playing `level` with `seed` to its end (--autoplay).
inline GameRun RunBot(int level, int seed) {
    return RunGame(
        {{"--autoplay", "--level", std::to_string(level), "--seed", std::to_string(seed)}, "", {}});
}

}  // namespace testsupport
