/*
 * Decides which links may leave the game and opens them, builds mail drafts, and works out where
 * pictures go and what they are called. AllowedLink holds the link rules and OpenSafeLink applies
 * them before it reaches the backend. Refusals are reported through whyNot, not by exceptions. The
 * picture folder is looked up afresh at each call from the environment and the user's folder
 * settings.
 */
#include "services/safe_links.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/backend.h"
#include "platform/engine.h"

namespace services {
namespace {
constexpr size_t kMaxLink = 4096;

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in ~/.config/user-dirs.dirs; only the $HOME form and
// absolute paths are taken.
std::string FromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dir = config && *config ? std::string(config) : Home() + "/.config";
    std::ifstream in(dir + "/user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        if (!StartsWith(line, "XDG_PICTURES_DIR=")) continue;
        // 17 is the length of "XDG_PICTURES_DIR=".
        std::string v = line.substr(17);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Dropping the 5 characters of "$HOME" keeps the slash: with a home of /home/u,
        // "$HOME/Pictures" becomes /home/u/Pictures.
        if (StartsWith(v, "$HOME/")) return Home() + v.substr(5);
        if (StartsWith(v, "/")) return v;
    }
    return "";
}
}  // namespace

bool AllowedLink(const std::string& url, std::string& whyNot) {
    if (!StartsWith(url, "https://") && !StartsWith(url, "mailto:")) {
        whyNot = "only https: and mailto: links are opened";
        return false;
    }
    if (url.size() > kMaxLink) {
        whyNot = "the link is too long";
        return false;
    }
    // Unsigned bytes matter here: as signed values, those from 0x80 up would be negative and
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) {
            whyNot = "the link holds spaces or control characters";
            return false;
        }
    return true;
}

bool OpenSafeLink(const std::string& url, std::string& whyNot) {
    // Checked before the backend, so a forbidden link gets its own reason even in a headless run.
    if (!AllowedLink(url, whyNot)) return false;
    engine::Backend* b = engine::TheEngine().backend();
    if (!b || b->Headless()) {
        whyNot = "a headless run opens no links";
        return false;
    }
    return b->OpenLink(url, whyNot);
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20". Text beyond ASCII is encoded byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MailtoDraft(const std::string& subject, const std::string& body) {
    // Encoding both parts keeps an "&" in the text from starting a new field: "A&B" becomes
    // "A%26B".
    return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

std::string PicturesFolder() {
    // The first usable answer wins: the environment variable if it is an absolute path, then the
    // user's folder settings, then Pictures under the home folder, and without a home a relative
    // one.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
    if (std::string d = FromUserDirs(); !d.empty()) return d;
    const std::string home = Home();
    return home.empty() ? std::string("./Pictures") : home + "/Pictures";
}

std::string PictureFileName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The finished name takes 28 characters and its terminator, so 40 leaves room.
    char buf[40];
    std::strftime(buf, sizeof buf, "Tormalin-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

}  // namespace services
