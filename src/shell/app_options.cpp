/*
 * Turns the command line into an AppOptions value and works out the data and cache folders.
 * ParseOptions() goes through the arguments once from left to right and stops at the first bad
 * one, leaving the reason in `error` for RunApp() to print. The folder functions take the parsed
 * options and fall back on the environment, so they come after parsing.
 */
#include "shell/app_options.h"

#include <cstdlib>

#include "platform/script.h"

namespace shell {

// Takes digits, a small x and digits, and leaves width and height alone when it fails. "1080x2340"
// gives 1080 and 2340; "1080X2340", "x600" and "32x600" are refused.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
    // The digit test refuses signs, spaces and a second x before ParseInt() sees the text:
    // "800x600x2" leaves "600x2" as the height.
    if (!digits(ws) || !digits(hs) || !engine::ParseInt(ws, w) || !engine::ParseInt(hs, h)) return false;
    // The range is checked on the wide type, so the casts below cannot lose anything.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string Usage() {
    return "usage: tormalin [--headless] [--seed N] [--data-dir DIR] [--script FILE|-]\n"
           "                [--level N] [--level-file PATH] [--classic] [--content DIR]\n"
           "                [--autoplay [expert|casual]] [--window WxH] [--frame-stats] [--verbose]\n"
           "                [--memory-report] [--no-ads] [--events]\n"
           "The log is written to tormalin.log in the data directory; --verbose prints it as well.\n";
}

// No result means that `error` says why. A repeated option keeps its last value: "--level 3
// --level 5" starts from 5.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read it as an
        // option. It is taken whatever it looks like: "--script --verbose" names a script
        // "--verbose". `a` still refers to the option, so later messages can name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--classic") {
            o.classic = true;
        } else if (a == "--autoplay") {
            // The next word is used up only when it is one of the two player names; in "--autoplay
            // --headless" the second word is still read as an option.
            o.autoplay = true;
            // The player is optional: plain --autoplay is the expert.
            if (i + 1 < args.size() && (args[i + 1] == "casual" || args[i + 1] == "expert"))
                o.casual = args[++i] == "casual";
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still ends in an
            // error.
            o.help = true;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            // Negative numbers are refused before the cast, which would turn -1 into the largest
            // unsigned value.
            if (!engine::ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--level") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!engine::ParseInt(v, n) || n < 1 || n > 720) {
                error = "--level needs a level from 1 to 720, not \"" + v + "\"";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--events") {
            o.printEvents = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--memory-report") {
            o.memoryReport = true;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window needs a size such as 1080x2340 (each side 64 to 8192), not \"" + v + "\"";
                return std::nullopt;
            }
            // Makes RunApp() pass over the remembered window size and full-screen state, even when
            // the size given equals the default.
            o.windowGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--level-file") {
            if (!value(o.levelFile)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

// The first non-empty source wins, and a variable set to "" counts as unset. A folder from the
// option is used as it is, while the others get a folder of the game's own: HOME=/home/player
// alone gives /home/player/.local/share/tormalin.
std::string DataDirectory(const AppOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tormalin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tormalin";
    return "./tormalin-data";
}

// The option comes first here too, so a run with its own data folder keeps its cache inside it:
// "--data-dir /tmp/t" gives /tmp/t/cache, whatever the environment says.
std::string CacheDirectory(const AppOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir + "/cache";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/tormalin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tormalin";
    return "./tormalin-data/cache";
}

}  // namespace shell
