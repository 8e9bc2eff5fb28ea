/*
 * Turns a setting into tagged text and back, the first character choosing the type that the rest
 * is parsed as. Decoding a number demands that the whole remainder is used up, so a partly
 * readable entry gives nothing rather than a wrong value.
 */
#include "platform/setting_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestDecimal(double value) {
#ifdef __EMSCRIPTEN__
    // The web toolchain's library has no floating-point to_chars: the fewest significant
    // digits that read back exactly.
    char text[64];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        // 0.1 stops at 15 digits, while 0.1 + 0.2 needs all 17. NaN never equals itself, so it
        // needs its own test.
        if (std::strtod(text, nullptr) == value || std::isnan(value)) break;
    }
    return text;
#else
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(text, r.ptr);
#endif
}

std::string EncodeSetting(const SettingValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return "i" + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return "f" + ShortestDecimal(*d);
    return "s" + std::get<std::string>(value);
}

std::optional<SettingValue> DecodeSetting(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data() + 1;
    const char* end = text.data() + text.size();
    switch (text[0]) {
        case 'i': {
            int64_t v = 0;
            const auto r = std::from_chars(begin, end, v);
            // from_chars stops at the first non-digit, so "i12x" is caught by r.ptr != end.
            if (r.ec != std::errc() || r.ptr != end || begin == end) return std::nullopt;
            return SettingValue{v};
        }
        case 'f': {
            // strtod, not from_chars: the web toolchain's library has no floating-point from_chars.
            const std::string digits(begin, end);
            // strtod would skip leading spaces and accept "f 1.5".
            if (digits.empty() || std::isspace(static_cast<unsigned char>(digits[0]))) return std::nullopt;
            char* stop = nullptr;
            const double v = std::strtod(digits.c_str(), &stop);
            // Infinity passes, but NaN is refused.
            if (stop != digits.c_str() + digits.size() || std::isnan(v)) return std::nullopt;
            return SettingValue{v};
        }
        case 's':
            return SettingValue{std::string(begin, end)};
        default:
            return std::nullopt;
    }
}

}  // namespace engine
