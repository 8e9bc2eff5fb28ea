// Dump values: every written line parses back as JSON with what went in, whatever the bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json.h"

namespace {
namespace js = engine::json;

nlohmann::json ReadBack(const js::Value& v) {
    return nlohmann::json::parse(js::Write(v));  // throws on invalid text
}

TEST(DumpJson, StringsOfAnyBytesWriteValidJson) {
    struct Case {
        std::string in, back;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"quote \" and \\ backslash", "quote \" and \\ backslash"},
        {"line\nbreak\ttab\x01", "line\nbreak\ttab\x01"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays as it is
        {std::string("blob\xff\xfe\0x", 8),
         std::string("blob\xef\xbf\xbd\xef\xbf\xbd\0x", 12)},  // bytes that are not UTF-8
    };
    for (const Case& c : cases) {
        nlohmann::json back;
        ASSERT_NO_THROW(back = ReadBack(js::Object({{"text", js::Quote(c.in)}}))) << c.in;
        EXPECT_EQ(back["text"].get<std::string>(), c.back) << c.in;
    }
}

TEST(DumpJson, NumbersAreWholeOrSixDigitsAndNeverInvalid) {
    EXPECT_EQ(js::Write(js::Number(3.0)), "3");
    EXPECT_EQ(js::Write(js::Number(0.1f)), "0.1");
    EXPECT_EQ(js::Write(js::Number(1.0 / 3.0)), "0.333333");
    EXPECT_EQ(js::Write(js::Number(std::nan(""))), "null");
    EXPECT_EQ(js::Write(js::Number(std::numeric_limits<double>::infinity())), "null");
}

TEST(DumpJson, ObjectsKeepTheirFieldOrder) {
    const js::Value v =
        js::Object({{"zeta", js::Number(1)}, {"alpha", js::Array({js::Bool(true), js::Null()})}});
    EXPECT_EQ(js::Write(v), R"({"zeta":1,"alpha":[true,null]})");
}

}  // namespace
