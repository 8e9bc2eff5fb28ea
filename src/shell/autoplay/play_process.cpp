/*
 * Runs the game once, headless, in its own process and returns what it printed. The play gets a
 * fresh data directory, removed afterwards, so plays do not share saved state through it. Failures
 * to start yield an empty string.
 */
#include "shell/autoplay/play_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace levelreport {

std::string RunPlay(const std::string& game, const PlayRequest& request) {
    std::string dir = (std::filesystem::temp_directory_path() / "tormalin-report-XXXXXX").string();
    if (!mkdtemp(dir.data())) return "";
    // Named variables, because argv keeps pointers into them until execv.
    const std::string levelText = std::to_string(request.level), seedText = std::to_string(request.seed);
    std::vector<const char*> argv = {game.c_str(), "--headless", "--autoplay", PlayerName(request.player),
                                     "--data-dir", dir.c_str()};
    if (!request.content.empty()) argv.insert(argv.end(), {"--content", request.content.c_str()});
    if (request.level == 0) {
        argv.push_back("--classic");
    } else {
        argv.push_back("--level");
        argv.push_back(levelText.c_str());
    }
    argv.insert(argv.end(), {"--seed", seedText.c_str(), nullptr});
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
            // Reached when execv fails; _exit leaves the parent's copied stdio buffers unflushed.
            _exit(127);
        }
        // While the parent held a write end, the read loop would never see the end of the output.
        // Waiting comes after reading, so a full pipe cannot block the child forever.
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

}  // namespace levelreport
