#pragma once
// Small file and log helpers shared by the settings store's tests.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"

namespace storetest {

// Lines written to the log since the last call that contain `needle`.
inline int LogLinesWith(const std::string& needle) {
    int n = 0;
    for (const auto& line : engine::Log::TakeRecent()) n += line.find(needle) != std::string::npos;
    return n;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace storetest
