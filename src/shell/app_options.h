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
    bool casual = false;  // --autoplay casual: the casual player model instead of the expert
    bool help = false;
    int windowWidth = 480, windowHeight = 800;  // --window WxH: the window's (or screen's) size
    bool memoryReport = false;                  // --memory-report: the caches by kind printed on exit
    bool windowGiven = false;                   // --window was given (else the stored size is used)
    bool frameStats = false;                    // --frame-stats: frame and drawing times printed on exit
    bool verbose = false;      // --verbose: log lines on the terminal too, not only in the file
    bool printEvents = false;  // --events: print the stored social and analytics events
    bool noAds = false;        // --no-ads: every advert placement off for this run
};

// "1080x2340" into its two sides; false when it is not such a size.
bool ParseWindowSize(const std::string& text, int& width, int& height);
// Parses the arguments; on an error returns nothing and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// The settings directory the options point at.
std::string DataDirectory(const AppOptions& options);
// Where work the game can redo (painted pictures, synthesised sounds) is kept between runs: the
// user's cache folder, or a folder inside the data directory the command line gives, so that
// a run with a data directory of its own (a test, a measurement) shares nothing with others.
std::string CacheDirectory(const AppOptions& options);

}  // namespace shell
