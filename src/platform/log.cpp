#include "platform/log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<std::string>& Recent() {
    static std::vector<std::string> lines;
    return lines;
}
bool g_quiet = false;
constexpr size_t kMaxKept = 4096;  // a script that never dumps must not grow without bound
}  // namespace

void Log::Write(const std::string& line) {
    if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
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

}  // namespace engine
