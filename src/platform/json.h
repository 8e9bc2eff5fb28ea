#pragma once
// A small JSON writer for the script interface's dumps.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::json {

std::string Quote(const std::string& s);
std::string Number(double v);
inline std::string Number(int v) {
    return std::to_string(v);
}
inline std::string Number(int64_t v) {
    return std::to_string(v);
}
inline std::string Bool(bool b) {
    return b ? "true" : "false";
}
inline std::string Null() {
    return "null";
}
std::string Array(const std::vector<std::string>& items);
// `fields` are already-encoded values.
std::string Object(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine::json
