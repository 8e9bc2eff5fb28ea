// Settings written as typed text (the browser keeps only strings): every value reads back as
// it was written, and entries the game did not write read as missing instead of as garbage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/setting_text.h"

using namespace engine;

namespace {

TEST(SettingText, EveryValueReadsBackWithItsType) {
    const SettingValue values[] = {
        SettingValue{int64_t{0}},
        SettingValue{int64_t{-7}},
        SettingValue{std::numeric_limits<int64_t>::max()},
        SettingValue{std::numeric_limits<int64_t>::min()},
        SettingValue{0.1},
        SettingValue{static_cast<double>(2.6f)},
        SettingValue{-1e-300},
        SettingValue{1e300},
        SettingValue{std::numeric_limits<double>::infinity()},
        SettingValue{std::string()},
        SettingValue{std::string("i42")},  // text that looks like a tagged number stays text
        SettingValue{std::string("h\xC3\xA9llo,\n w\xC3\xB6rld\t,")},
        SettingValue{std::string("a\0b", 3)},
    };
    for (const SettingValue& v : values) {
        const std::string text = EncodeSetting(v);
        const auto back = DecodeSetting(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
    }
    EXPECT_EQ(EncodeSetting(SettingValue{0.1}), "f0.1");  // the shortest form, not 17 digits
}

TEST(SettingText, ForeignOrBrokenEntriesReadAsMissing) {
    for (const char* bad : {"", "x12", "i", "i12a", "i 12", "i1.5", "i99999999999999999999", "f", "fabc",
                            "f1.5x", "f nan", "fnan", "12", "{\"DATA\":1}"}) {
        EXPECT_FALSE(DecodeSetting(bad).has_value()) << bad;
    }
}

TEST(SettingText, ShortestDecimalReadsBackExactly) {
    for (double d : {0.0, 1.0, 0.1, 2.5, static_cast<double>(2.6f), 1.0 / 3.0, 123456789.125, 5e-324}) {
        const std::string text = ShortestDecimal(d);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
}

}  // namespace
