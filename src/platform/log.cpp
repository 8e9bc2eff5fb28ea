#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {
std::vector<std::string>& Recent() {
    static std::vector<std::string> lines;
    return lines;
}
constexpr size_t kMaxKept = 4096;  // a script that never dumps must not grow without bound

struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    size_t size = 0;  // bytes in the current file
    size_t maxBytes = Log::kDefaultMaxBytes;
};
LogFile g_file;
bool g_quiet = false;
bool g_echo = false;

void ToStderr(const std::string& line) {
    if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

void Close() {
    if (g_file.file) std::fclose(g_file.file);
    g_file.file = nullptr;
}

// The file can no longer be written (disk full, removed, a device error): the log goes back
// to the terminal with a line saying so, and the game is not disturbed.
void GiveUp(const char* what) {
    const std::string why = std::string("Log file ") + g_file.path + " " + what + " (" +
                            std::strerror(errno) + "); log lines go to the terminal from now on";
    Close();
    g_file.path.clear();
    ToStderr(why);
}

bool OpenForAppend() {
    g_file.file = std::fopen(g_file.path.c_str(), "a");
    if (!g_file.file) return false;
    const long at = std::ftell(g_file.file);
    g_file.size = at > 0 ? static_cast<size_t>(at) : 0;
    return true;
}

// The full file becomes "<path>.1"; when it cannot be moved there it is emptied instead, so
// the bound holds either way.
bool Rotate() {
    Close();
    const std::string old = g_file.path + ".1";
    std::remove(old.c_str());
    if (std::rename(g_file.path.c_str(), old.c_str()) != 0) {
        g_file.file = std::fopen(g_file.path.c_str(), "w");
        g_file.size = 0;
        return g_file.file != nullptr;
    }
    return OpenForAppend();
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32] = "";
    if (localtime_r(&now, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &parts);
    return text;
}

void ToFile(const std::string& line) {
    const std::string text = Stamp() + line + "\n";
    if (g_file.size > 0 && g_file.size + text.size() > g_file.maxBytes && !Rotate()) {
        GiveUp("could not be started anew");
        return;
    }
    // One line is never cut, even when it alone is longer than the bound.
    if (std::fwrite(text.data(), 1, text.size(), g_file.file) != text.size() ||
        std::fflush(g_file.file) != 0) {
        GiveUp("could not be written");
        return;
    }
    g_file.size += text.size();
}
}  // namespace

void Log::Write(const std::string& line) {
    if (g_file.file) {
        ToFile(line);
        if (g_echo) ToStderr(line);
    } else {
        ToStderr(line);
    }
    auto& lines = Recent();
    if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
    lines.push_back(line);
}

std::vector<std::string> Log::TakeRecent() {
    std::vector<std::string> out;
    out.swap(Recent());
    return out;
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

void Log::SetEcho(bool echo) {
    g_echo = echo;
}

bool Log::OpenFile(const std::string& path, size_t maxBytes) {
    Close();
    g_file.path = path;
    g_file.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    if (!OpenForAppend()) {
        GiveUp("cannot be opened");
        return false;
    }
    // What an earlier run left past the bound is moved aside before this run writes.
    if (g_file.size >= g_file.maxBytes && !Rotate()) {
        GiveUp("could not be started anew");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    Close();
    g_file.path.clear();
}

std::string Log::FilePath() {
    return g_file.file ? g_file.path : "";
}

}  // namespace engine
