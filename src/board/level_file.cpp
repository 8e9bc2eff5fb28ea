/*
 * Turns the text of a level file into a checked LevelData or one error message. SplitTokens cuts
 * the text, ReadInt converts each token, DecodeCellCode splits a code into type and effect, and
 * LayoutCanHoldAMove rejects boards on which play could not start. ParseLevel runs these in file
 * order and stops at the first fault, so the level is put into the result only after every check
 * has passed. Surplus tokens give a warning rather than an error.
 */
#include "board/level_file.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

struct Token {
    std::string text;
    int line = 1;  // the line of the file it starts on
};

// The tokens a level reads: the first `head` of them, the last `tail` (boss values are read
// from the end), and how many there are. A huge file is counted, not kept.
struct Tokens {
    // In a short file the same token can stand in both lists, so count has to be checked before
    // either list is indexed.
    std::vector<Token> first;
    std::vector<Token> last;
    size_t count = 0;
};

// Each tab or line feed closes a token, so two in a row give an empty one, which ParseLevel later
// reports as empty. Carriage returns stay in the text and are dropped by ReadInt.
Tokens SplitTokens(const std::string& text, size_t head, size_t tail) {
    // Editors end a saved file with a line break; what trails the last token is not a token.
    size_t end = text.size();
    while (end > 0 &&
           (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == '\t' || text[end - 1] == ' '))
        --end;
    Tokens out;
    Token current;
    int line = 1;
    auto finish = [&](int nextLine) {
        if (out.first.size() < head) out.first.push_back(current);
        if (tail > 0) {
            // Dropping the oldest entry keeps a sliding window over the last `tail` tokens, so
            // memory use does not grow with the number of tokens.
            if (out.last.size() == tail) out.last.erase(out.last.begin());
            out.last.push_back(current);
        }
        ++out.count;
        current.text.clear();
        current.line = nextLine;
    };
    for (char c : std::string_view(text).substr(0, end)) {
        if (c == '\n') ++line;
        if (c == '\t' || c == '\n')
            finish(line);
        else
            current.text += c;
    }
    // The last token has no separator after it and is closed here. Even an empty text therefore
    // yields one empty token and a count of 1.
    finish(line);
    return out;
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
    // A sign with no digit after it is not a number.
    if (b == e) return false;
    long long v = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        v = v * 10 + (token[i] - '0');
        // Testing after every digit keeps v at 10000000009 or less, which fits a long long, and
        // any accepted value fits an int.
        if (v > 1000000000LL) return false;
    }
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// The index is counted from 0, unlike the line, row and column in the same messages. Control
// characters become spaces and long tokens are cut at 40 characters, so the message stays on one
// short line.
std::string Describe(const std::string& file, size_t index, const Token& token, const std::string& what) {
    std::string shown = token.text.substr(0, 40);
    for (auto& c : shown)
        if (c == '\r' || static_cast<unsigned char>(c) < 32) c = ' ';
    if (token.text.size() > 40) shown += "...";
    return "Level file " + file + ", line " + std::to_string(token.line) + ": token " +
           std::to_string(index) + " (\"" + shown + "\") " + what;
}

// Positions off the board count as no cell, which lets the line search step past the edges without
// tests of its own.
bool IsCell(const CodeGrid& map, int x, int y) {
    return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight && map[x][y] != 0;
}

}  // namespace

// Below 11 the code is the type itself; from 11 up the tens are the type and the units the effect.
// So 3 is type 3 without effect, 14 is type 1 with effect 4, and 20 is type 2 without effect. Code
// 10 gives type 0, and ParseLevel refuses it.
void DecodeCellCode(int code, int& type, int& effect) {
    if (code < 11) {
        type = (code % 100) % 10;
        effect = 0;
    } else {
        type = code / 10;
        effect = code % 10;
    }
}

bool LayoutCanHoldAMove(const CodeGrid& map) {
    // A line of three along (dx, dy) from (x, y), and a cell beside it that is not part of it.
    auto lineWithNeighbour = [&map](int x, int y, int dx, int dy) {
        for (int i = 0; i < 3; ++i)
            if (!IsCell(map, x + i * dx, y + i * dy)) return false;
        // A fourth cell at either end is enough: with kinds A A B A, swapping the last two lines
        // up three.
        if (IsCell(map, x - dx, y - dy) || IsCell(map, x + 3 * dx, y + 3 * dy)) return true;
        // Swapping dx and dy gives the sideways step, so a horizontal line looks above and below
        // each of its cells and a vertical one looks left and right.
        for (int i = 0; i < 3; ++i)
            if (IsCell(map, x + i * dx + dy, y + i * dy + dx) ||
                IsCell(map, x + i * dx - dy, y + i * dy - dx))
                return true;
        return false;
    };
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (lineWithNeighbour(x, y, 1, 0) || lineWithNeighbour(x, y, 0, 1)) return true;
    return false;
}

LevelReadResult ParseLevel(const std::string& text, const std::string& name, int maxType, int maxEffect,
                           const std::string& shownAs) {
    LevelReadResult r;
    const std::string file = !shownAs.empty() ? shownAs : name == "classic" ? "classic" : "Maps/" + name;
    LevelData level;
    int number = 0;
    // ReadInt alone would accept "+7" or " 7"; the second test lets only names made purely of
    // digits count as level numbers.
    if (ReadInt(name, number) && name.find_first_not_of("0123456789") == std::string::npos)
        level.levelNumber = number;
    // Levels 3, 6, 9 and so on are boss levels; 0 and names that are not numbers, such as
    // "classic", are not.
    level.isBossLevel = level.levelNumber && *level.levelNumber % 3 == 0 && *level.levelNumber > 0;

    const size_t kGrid = static_cast<size_t>(kBoardWidth) * kBoardHeight;
    const size_t kBossValues = 3;
    // One token more than the grid is kept so that the warning at the end can quote the first
    // surplus token.
    const Tokens tokens = SplitTokens(text, kGrid + 1, kBossValues);
    for (size_t k = 0; k < kGrid; ++k) {
        // The length is tested cell by cell, so a bad token before the end of a short file is
        // reported ahead of the missing ones.
        if (k >= tokens.count) {
            r.error = "Level file " + file + ": only " + std::to_string(tokens.count) +
                      " tokens, 63 cell codes needed (7 a row, 9 rows, top row first)";
            return r;
        }
        const Token& t = tokens.first[k];
        const std::string where = "(row " + std::to_string(k / kBoardWidth + 1) + " from the top, column " +
                                  std::to_string(k % kBoardWidth + 1) + ")";
        int code = 0;
        if (!ReadInt(t.text, code)) {
            r.error = Describe(file, k, t, (t.text.empty() ? "is empty " : "is not a whole number ") + where);
            return r;
        }
        if (code < 0 || code > 99) {
            r.error = Describe(file, k, t, "is not a cell code (0 to 99) " + where);
            return r;
        }
        int type = 0, effect = 0;
        DecodeCellCode(code, type, effect);
        // Code 0 is a hole and needs no picture. Any other code must have both its type and its
        // effect in the picture list, otherwise the cell could not be drawn.
        if (code != 0 && (type < 1 || type > maxType || effect > maxEffect)) {
            r.error = Describe(file, k, t,
                               "has no cell picture for type " + std::to_string(type) + " and effect " +
                                   std::to_string(effect) + " " + where);
            return r;
        }
        // The file starts with the top row while y grows upwards, so the row is flipped: k = 0
        // goes to [0][8], k = 8 to [1][7] and k = 62 to [6][0].
        level.map[k % kBoardWidth][kBoardHeight - 1 - k / kBoardWidth] = code;
    }

    size_t used = kGrid;
    if (level.isBossLevel) {
        // The boss tokens are counted from the end of the file, after the grid.
        if (tokens.count < kGrid + kBossValues) {
            r.error = "Level file " + file +
                      ": a boss level needs boss health, time limit and boss number after the 63 cell codes";
            return r;
        }
        int values[kBossValues];
        const char* names[kBossValues] = {"boss health", "time limit", "boss number"};
        for (size_t i = 0; i < kBossValues; ++i) {
            // This is the token's place in the whole file, used for messages only; with 68 tokens
            // the boss values are tokens 65 to 67.
            const size_t idx = tokens.count - kBossValues + i;
            const Token& t = tokens.last[i];
            if (!ReadInt(t.text, values[i])) {
                r.error = Describe(file, idx, t,
                                   std::string(t.text.empty() ? "is empty" : "is not a whole number") +
                                       " (the " + names[i] + ")");
                return r;
            }
            if (values[i] <= 0) {
                r.error = Describe(file, idx, t, std::string("must be above zero (the ") + names[i] + ")");
                return r;
            }
        }
        level.bossHealth = values[0];
        level.timeLimit = values[1];
        level.bossNumber = values[2];
        used += kBossValues;
    }
    if (!LayoutCanHoldAMove(level.map)) {
        int cells = 0;
        for (const auto& column : level.map)
            for (int code : column) cells += code != 0;
        const std::string layout = cells == 0   ? "a layout with no cells"
                                   : cells == 1 ? "a layout of one cell"
                                                : "a layout of " + std::to_string(cells) + " cells";
        r.error = "Level file " + file + ": " + layout +
                  " can never hold a move (a move needs three cells in a line and one more beside them)";
        return r;
    }
    if (tokens.count > used) {
        // Played anyway, but the player is told: a wrong file (or one pasted twice) shows here.
        const size_t extra = tokens.count - used;
        const std::string after = level.isBossLevel ? "before the boss values" : "after the 63 cell codes";
        // More tokens than were used means at least 64, so entry 63 of the kept head exists. On a
        // boss level with 68 tokens, 63 and 64 are the surplus ones, and the message quotes the
        // first and counts one more.
        r.warnings.push_back(Describe(file, kGrid, tokens.first[kGrid],
                                      extra == 1 ? "comes " + after + " and is not read"
                                                 : "and " + std::to_string(extra - 1) + " more token" +
                                                       (extra == 2 ? " " : "s ") + after + " are not read"));
    }
    r.level = level;
    return r;
}
