// Texts laid out in their boxes: broken between words to fit the width, cut inside a word only
// when the word alone is too wide, and made smaller until the lines fit the height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_layout.h"

using namespace engine;

namespace {

// Ten pixels a character (a UTF-8 character counts once).
float TenEach(const std::string& s) {
    float w = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) w += 10;
    return w;
}

TEST(WrapText, LinesFitTheWidthAndKeepTheirWords) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits as written", "two  spaces", 200, {"two  spaces"}},
        {"between words",
         "Bring the star down to the bottom",
         100,
         {"Bring the", "star down", "to the", "bottom"}},
        {"own line breaks kept", "one\n\ntwo three", 50, {"one", "", "two", "three"}},
        {"a word too wide is cut",
         "see abcdefghijklmnop end",
         50,
         {"see", "abcde", "fghij", "klmno", "p end"}},
        {"never inside a character", "ééééééé", 30, {"ééé", "ééé", "é"}},
        {"narrower than a character", "abc", 5, {"a", "b", "c"}},
        {"empty", "", 50, {""}},
    };
    for (const Case& c : cases) {
        const auto lines = WrapText(c.text, c.width, TenEach);
        EXPECT_EQ(lines, c.lines) << c.what;
        for (const auto& l : lines) {
            if (TenEach(l) > 10) {  // a single character may be wider than a tiny box
                EXPECT_LE(TenEach(l), c.width) << c.what << ": " << l;
            }
        }
    }
}

TEST(FitText, ShrinksUntilTheLinesFitTheHeight) {
    // Width per character and line height follow the size.
    auto widthAt = [](int px) -> TextWidth {
        return [px](const std::string& s) { return TenEach(s) * px / 10.0f; };
    };
    auto lineHeight = [](int px) { return px * 1.2f; };
    const std::string text = "Bring the star down to the bottom of its column!";
    const FittedText roomy = FitText(text, 1000, 100, 20, 10, widthAt, lineHeight);
    EXPECT_EQ(roomy.px, 20);
    EXPECT_EQ(roomy.lines.size(), 1u);

    const FittedText tight = FitText(text, 200, 60, 20, 10, widthAt, lineHeight);
    EXPECT_LT(tight.px, 20);
    EXPECT_GE(tight.px, 10);
    EXPECT_LE(lineHeight(tight.px) * tight.lines.size(), 60.0f);
    for (const auto& l : tight.lines) EXPECT_LE(widthAt(tight.px)(l), 200.0f) << l;

    // No size fits: the smallest allowed is used, still within the width.
    const FittedText none = FitText(text, 100, 5, 20, 10, widthAt, lineHeight);
    EXPECT_EQ(none.px, 10);
    for (const auto& l : none.lines) EXPECT_LE(widthAt(10)(l), 100.0f) << l;
}

}  // namespace
