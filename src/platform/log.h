#pragma once
// The diagnostic log. Every line is kept in memory so that the script interface can report
// what was written since its previous dump. Once the game has opened its log file (in the
// data directory) the lines go there instead of to the terminal; `--verbose` echoes them to
// the terminal as well. Before that, and when the file cannot be written, they go to stderr.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Log {
  public:
    // The log file's size bound: past it the file becomes "<path>.1" (replacing an older one)
    // and a new one begins, so the two never hold much more than twice the bound.
    static constexpr size_t kDefaultMaxBytes = 1 << 20;

    static void Write(const std::string& line);
    // Lines written since the last call, oldest first.
    [[nodiscard]] static std::vector<std::string> TakeRecent();
    // Silences stderr (the memory copy and the file are kept); tests that expect noisy input
    // use it.
    static void SetQuiet(bool quiet);
    // Also prints every line on stderr while a log file is open.
    static void SetEcho(bool echo);
    // Sends the lines to `path` from now on, appending to what an earlier run wrote. False,
    // after a line on stderr saying why, when the file cannot be written: the lines then stay
    // on stderr and the game goes on.
    static bool OpenFile(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
    // Back to stderr only (the file is closed).
    static void CloseFile();
    // The open log file's path, or "" when there is none.
    [[nodiscard]] static std::string FilePath();
};

}  // namespace engine
