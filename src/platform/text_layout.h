#pragma once
// Laying a text out in a box: lines broken between words to fit the box's width, and the
// largest font size at which the lines also fit its height.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// How wide a line of text is drawn at the size being tried.
using TextWidth = std::function<float(const std::string&)>;

// Breaks `text` into lines no wider than `maxWidth`: at its own line breaks, then between
// words. A word wider than a whole line is cut between characters (never inside a UTF-8
// character). An empty line stays as an empty line.
[[nodiscard]] std::vector<std::string> WrapText(const std::string& text, float maxWidth,
                                                const TextWidth& width);

struct FittedText {
    int px = 0;
    std::vector<std::string> lines;
};

// Tries sizes from `px` down to `minPx` and keeps the first whose wrapped lines, `lineHeight(px)`
// apart, fit `boxHeight` (the smallest tried when none does). `widthAt(px)` measures a line.
[[nodiscard]] FittedText FitText(const std::string& text, float boxWidth, float boxHeight, int px, int minPx,
                                 const std::function<TextWidth(int)>& widthAt,
                                 const std::function<float(int)>& lineHeight);

}  // namespace engine
