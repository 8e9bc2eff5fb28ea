#pragma once
// JSON values for the script interface's dumps, on nlohmann-json. Objects keep their fields in
// the order they were added, so a dump reads the same from one run to the next.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine::json {

using Value = nlohmann::ordered_json;

// A string value; bytes that are not UTF-8 are written as U+FFFD.
Value Quote(const std::string& s);
// Whole numbers as integers; others rounded to six significant digits; NaN and infinities as null.
Value Number(double v);
inline Value Number(int v) {
    return v;
}
inline Value Number(int64_t v) {
    return v;
}
inline Value Bool(bool b) {
    return b;
}
inline Value Null() {
    return nullptr;
}
Value Array(std::vector<Value> items);
Value Object(std::vector<std::pair<std::string, Value>> fields);

// The value as one line of JSON text, always valid (see Quote).
std::string Write(const Value& v);

}  // namespace engine::json
