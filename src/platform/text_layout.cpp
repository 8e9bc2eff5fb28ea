/*
 * Splits text at its newlines, fills each line with as many words as fit, and cuts a word only
 * when it is wider than a whole line. Widths come from the caller's function, so the same wrapping
 * works at whatever size is being tried. Fitting repeats the whole wrapping at smaller sizes until
 * the stacked lines fit the height.
 */
#include "platform/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts a word too wide for any line into pieces that fit (at least one character each).
void CutWord(const std::string& word, float maxWidth, const TextWidth& width, std::vector<std::string>& out) {
    size_t start = 0;
    while (start < word.size()) {
        size_t end = start + 1;
        while (end < word.size() && Continuation(word[end])) ++end;  // the first whole character
        // Accepted unmeasured, so `start` moves on even when one character is wider than the line.
        size_t best = end;
        while (end < word.size()) {
            size_t next = end + 1;
            while (next < word.size() && Continuation(word[next])) ++next;
            if (width(word.substr(start, next - start)) > maxWidth) break;
            best = end = next;
        }
        out.push_back(word.substr(start, best - start));
        start = best;
    }
}

void WrapLine(const std::string& line, float maxWidth, const TextWidth& width,
              std::vector<std::string>& out) {
    if (width(line) <= maxWidth) {  // kept as written, spaces and all
        out.push_back(line);
        return;
    }
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t b = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > b) words.push_back(line.substr(b, i - b));
    }
    // A line of nothing but spaces, too wide to keep, still takes up one empty line.
    if (words.empty()) {
        out.emplace_back();
        return;
    }
    std::string current;
    for (const std::string& word : words) {
        std::string joined = current;
        if (!joined.empty()) joined += ' ';
        joined += word;
        if (width(joined) <= maxWidth) {
            current = joined;
            continue;
        }
        // `current` is empty when the first word is itself too wide; pushing it would add a blank
        // line.
        if (!current.empty()) out.push_back(current);
        current.clear();
        if (width(word) <= maxWidth) {
            current = word;
        } else {
            // `word` is not empty, so at least one piece is added and `out.back()` belongs to it.
            CutWord(word, maxWidth, width, out);
            // The last piece may take more words after it.
            current = out.back();
            out.pop_back();
        }
    }
    out.push_back(current);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, float maxWidth, const TextWidth& width) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        // "a\n" gives "a" and an empty line; empty text gives one empty line.
        WrapLine(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), maxWidth,
                 width, out);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

FittedText FitText(const std::string& text, float boxWidth, float boxHeight, int px, int minPx,
                   const std::function<TextWidth(int)>& widthAt,
                   const std::function<float(int)>& lineHeight) {
    FittedText fit;
    // Otherwise the second try would go up to `minPx`, above the size asked for.
    if (minPx > px) minPx = px;
    // Whole-number steps of about a tenth: 20 with a minimum of 11 tries 20, 18, 16, 14, 12, 11.
    for (int size = px;; size = std::max(minPx, size * 9 / 10)) {
        fit.px = size;
        fit.lines = WrapText(text, boxWidth, widthAt(size));
        if (lineHeight(size) * static_cast<float>(fit.lines.size()) <= boxHeight || size == minPx) break;
    }
    return fit;
}

}  // namespace engine
