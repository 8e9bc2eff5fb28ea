/*
 * Builds ordered JSON values and writes them as one line of text. Quote stores bytes unchecked;
 * Write replaces invalid UTF-8 when it dumps them.
 */
#include "platform/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::json {

Value Quote(const std::string& s) {
    return s;
}

Value Number(double v) {
    if (!std::isfinite(v)) return nullptr;
    // The bound keeps the cast within long long; 3.0 becomes 3.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    // Six significant digits keep dumps short and free of float noise (0.1f is not 0.1).
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    // Parsed back so the value stays a number: 1234567.5 prints as 1.23457e+06 and returns as
    // 1234570.
    return std::strtod(buf, nullptr);
}

Value Array(std::vector<Value> items) {
    Value out = Value::array();
    for (Value& item : items) out.push_back(std::move(item));
    return out;
}

Value Object(std::vector<std::pair<std::string, Value>> fields) {
    Value out = Value::object();
    // A repeated name keeps its first place but takes the last value.
    for (auto& field : fields) out[field.first] = std::move(field.second);
    return out;
}

std::string Write(const Value& v) {
    return v.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace engine::json
