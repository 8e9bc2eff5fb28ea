/*
 * Keeps the last size stated for each kind in one table under a mutex, and formats it on request.
 * Report adds the picture sizes, which it asks of Sprites at that moment, and the process's own
 * figures where /proc offers them.
 */
#include "platform/memory_report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/sprite.h"

namespace engine {
namespace {

struct Figures {
    std::mutex mutex;  // the sound bank's worker may state its size too
    std::map<std::string, size_t> bytes;
};

// Built on the first call, so a caller running during static initialisation still finds a
// constructed table.
Figures& Data() {
    static Figures figures;
    return figures;
}

std::string MiB(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// "VmRSS" and "VmHWM" from /proc/self/status, in bytes; 0 where there is no such file.
size_t StatusBytes(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The colon is compared too, so a longer field name that merely starts with the key does
        // not match.
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        // The parse skips the padding and stops at the unit: "VmRSS:  2048 kB" gives 2048 * 1024 =
        // 2097152.
        return static_cast<size_t>(std::strtoull(line.c_str() + key.size() + 1, nullptr, 10)) * 1024;
    }
    return 0;
}

}  // namespace

void MemoryReport::Set(const std::string& kind, size_t bytes) {
    std::lock_guard<std::mutex> lock(Data().mutex);
    // Replaces the earlier figure, so callers pass the whole size, not a change.
    Data().bytes[kind] = bytes;
}

size_t MemoryReport::Get(const std::string& kind) {
    std::lock_guard<std::mutex> lock(Data().mutex);
    // A lookup by find adds no entry, so asking for an unknown kind puts no empty line in the
    // report.
    auto it = Data().bytes.find(kind);
    return it == Data().bytes.end() ? 0 : it->second;
}

std::string MemoryReport::Report() {
    std::string out;
    size_t total = 0;
    {
        std::lock_guard<std::mutex> lock(Data().mutex);
        for (const auto& [kind, bytes] : Data().bytes) {
            out += "memory: " + kind + " " + MiB(bytes) + "\n";
            total += bytes;
        }
    }
    size_t art = 0;
    std::string parts;
    // Runs after the lock is released, so the table's non-recursive mutex is not held while
    // Sprites works.
    for (const auto& [kind, bytes] : Sprites::PictureBytesByKind()) {
        parts += (parts.empty() ? "" : ", ") + kind + " " + MiB(bytes);
        art += bytes;
    }
    out += "memory: art pictures " + MiB(art) + (parts.empty() ? "" : " (" + parts + ")") + "\n";
    total += art;
    out += "memory: caches in all " + MiB(total) + "\n";
    if (const size_t rss = StatusBytes("VmRSS"))
        out += "memory: resident " + MiB(rss) + ", at most " + MiB(StatusBytes("VmHWM")) + "\n";
    return out;
}

}  // namespace engine
