#pragma once
// Command-line options of the game.
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct AppOptions {
    bool headless = false;
    std::optional<unsigned long long> seed;
    std::string dataDir;  // empty: $XDG_DATA_HOME/tormalin (or ~/.local/share/tormalin)
    std::string script;   // a file, or "-" for standard input
    std::string contentDir;
    std::optional<int> level;
    std::string levelFile;
    bool classic = false;
    bool autoplay = false;
    bool help = false;
};

// Parses the arguments; on an error returns nothing and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// The settings directory the options point at.
std::string DataDirectory(const AppOptions& options);

}  // namespace shell
