#include "board/level_file.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> SplitTokens(const std::string& text) {
    // Editors end a saved file with a line break; what trails the last token is not a token.
    size_t end = text.size();
    while (end > 0 &&
           (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == '\t' || text[end - 1] == ' '))
        --end;
    std::vector<std::string> tokens;
    std::string current;
    for (char c : std::string_view(text).substr(0, end)) {
        if (c == '\t' || c == '\n') {
            tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    tokens.push_back(current);
    return tokens;
}

// A decimal integer with optional sign; spaces and carriage returns around it are allowed.
bool ReadInt(const std::string& token, int& out) {
    size_t b = 0, e = token.size();
    auto blank = [](char c) { return c == ' ' || c == '\r'; };
    while (b < e && blank(token[b])) ++b;
    while (e > b && blank(token[e - 1])) --e;
    if (b == e) return false;
    bool negative = false;
    if (token[b] == '+' || token[b] == '-') {
        negative = token[b] == '-';
        ++b;
    }
    if (b == e) return false;
    long long v = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        v = v * 10 + (token[i] - '0');
        if (v > 1000000000LL) return false;
    }
    out = static_cast<int>(negative ? -v : v);
    return true;
}

std::string Describe(const std::string& file, size_t index, const std::string& token,
                     const std::string& what) {
    std::string shown = token;
    for (auto& c : shown)
        if (c == '\r') c = ' ';
    return "Level file " + file + ": token " + std::to_string(index) + " (\"" + shown + "\") " + what;
}

}  // namespace

void DecodeCellCode(int code, int& type, int& effect) {
    if (code < 11) {
        type = (code % 100) % 10;
        effect = 0;
    } else {
        type = code / 10;
        effect = code % 10;
    }
}

LevelReadResult ParseLevel(const std::string& text, const std::string& name, int maxType, int maxEffect) {
    LevelReadResult r;
    const std::string file = name == "classic" ? "classic" : "Maps/" + name;
    const std::vector<std::string> tokens = SplitTokens(text);
    LevelData level;
    int number = 0;
    if (ReadInt(name, number) && name.find_first_not_of("0123456789") == std::string::npos)
        level.levelNumber = number;

    const size_t kGrid = kBoardWidth * kBoardHeight;
    for (size_t k = 0; k < kGrid; ++k) {
        if (k >= tokens.size()) {
            r.error = "Level file " + file + ": only " + std::to_string(tokens.size()) +
                      " tokens, 63 cell codes needed";
            return r;
        }
        int code = 0;
        if (!ReadInt(tokens[k], code)) {
            r.error = Describe(file, k, tokens[k], tokens[k].empty() ? "is empty" : "is not a whole number");
            return r;
        }
        if (code < 0 || code > 99) {
            r.error = Describe(file, k, tokens[k], "is not a cell code (0 to 99)");
            return r;
        }
        int type = 0, effect = 0;
        DecodeCellCode(code, type, effect);
        if (code != 0 && (type < 1 || type > maxType || effect > maxEffect)) {
            r.error = Describe(file, k, tokens[k],
                               "has no cell picture for type " + std::to_string(type) + " and effect " +
                                   std::to_string(effect));
            return r;
        }
        level.map[k % kBoardWidth][kBoardHeight - 1 - k / kBoardWidth] = code;
    }

    level.isBossLevel = level.levelNumber && *level.levelNumber % 3 == 0 && *level.levelNumber > 0;
    if (level.isBossLevel) {
        // The boss tokens are counted from the end of the file, after the grid.
        if (tokens.size() < kGrid + 3) {
            r.error = "Level file " + file +
                      ": a boss level needs boss health, time limit and boss number after the grid";
            return r;
        }
        const size_t n = tokens.size();
        int values[3];
        for (int i = 0; i < 3; ++i) {
            const size_t idx = n - 3 + i;
            if (!ReadInt(tokens[idx], values[i])) {
                r.error = Describe(file, idx, tokens[idx],
                                   tokens[idx].empty() ? "is empty" : "is not a whole number");
                return r;
            }
            if (values[i] <= 0) {
                r.error = Describe(file, idx, tokens[idx], "must be above zero");
                return r;
            }
        }
        level.bossHealth = values[0];
        level.timeLimit = values[1];
        level.bossNumber = values[2];
    }
    r.level = level;
    return r;
}
