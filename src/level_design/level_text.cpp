/*
 * Turns a level into tab-separated text and back. The grid goes out top row first, with three
 * lines of boss numbers after it when the level has a boss. Reading splits the text, converts the
 * grid tokens, then takes the boss numbers from the end; a failed read returns nothing.
 */
#include "level_design/level_text.h"

#include <charconv>

namespace levelgen {
namespace {

constexpr int kGridTokens = kColumns * kRows;

std::optional<int> ToInt(std::string_view token) {
    while (!token.empty() && (token.front() == ' ' || token.front() == '\r')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\r')) token.remove_suffix(1);
    // from_chars accepts a minus but not a plus, so the plus is dropped first.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // Both checks are needed: the first catches overflow and non-numbers, the second leftovers, as
    // in 12a.
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

std::string FormatLevel(const LevelData& level) {
    std::string out;
    for (int y = kRows - 1; y >= 0; --y) {
        for (int x = 0; x < kColumns; ++x) {
            out += std::to_string(level.grid[x][y]);
            if (x + 1 < kColumns) out += '\t';
        }
        // An ordinary level ends without a newline, which SplitTokens would turn into an extra
        // empty token.
        if (y > 0 || level.boss) out += '\n';
    }
    if (level.boss) {
        out += std::to_string(level.boss->health) + '\n';
        out += std::to_string(level.boss->time_limit) + '\n';
        // Nothing may follow the boss number: ParseLevel counts the tail from the end and would
        // read an empty token there.
        out += std::to_string(level.boss->boss_number);
    }
    return out;
}

// Empty tokens are kept, so a tab right before a newline yields one, and empty text yields a
// single empty token.
std::vector<std::string> SplitTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == '\t' || c == '\n') {
            tokens.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    tokens.push_back(std::move(current));
    return tokens;
}

std::optional<LevelData> ParseLevel(std::string_view text, int level, std::string* error) {
    const std::vector<std::string> tokens = SplitTokens(text);
    const bool boss = IsBossLevel(level);
    // 63 tokens, or 66 with a boss; extra ones are ignored, and on a boss level those lie between
    // grid and tail.
    const std::size_t needed = kGridTokens + (boss ? 3 : 0);
    if (tokens.size() < needed) {
        SetError(error, "expected at least " + std::to_string(needed) + " tokens, found " +
                            std::to_string(tokens.size()));
        return std::nullopt;
    }
    LevelData data;
    for (int k = 0; k < kGridTokens; ++k) {
        const auto code = ToInt(tokens[k]);
        if (!code) {
            SetError(error, "grid token " + std::to_string(k) + " is not an integer: '" + tokens[k] + "'");
            return std::nullopt;
        }
        data.grid[k % kColumns][kRows - 1 - k / kColumns] = *code;
    }
    if (boss) {
        // Counted from the end, as the game's reader does.
        const std::size_t n = tokens.size();
        const auto health = ToInt(tokens[n - 3]);
        const auto time_limit = ToInt(tokens[n - 2]);
        const auto number = ToInt(tokens[n - 1]);
        if (!health || !time_limit || !number) {
            SetError(error, "boss tail is not three integers");
            return std::nullopt;
        }
        data.boss = BossParams{*health, *time_limit, *number};
    }
    return data;
}

}  // namespace levelgen
