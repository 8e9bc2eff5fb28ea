/*
 * Carries single plays through to a table and a picture. ParsePlay turns a result line into a
 * Play, and Summarise folds the plays into one Row per level, in ascending order, which WritePlot
 * relies on to find the last level. WriteCsv and ReadCsv store and restore those rows, while
 * SummariseClassic handles level 0 plays separately. A figure with `plays` at 0 means no data
 * rather than a poor result, so the drawing code tests it before using the rates.
 */
#include "shell/autoplay/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "platform/plot_canvas.h"
#include "shell/autoplay/difficulty_targets.h"

namespace levelreport {
namespace {
// Finds a bare number straight after the quoted name and colon, with no space between. `name` goes
// into the pattern unescaped, so it must hold no regex characters. Without a match the result is 0
// and `found` tells it from a real 0.
double Field(const std::string& line, const std::string& name, bool& found) {
    const std::regex re("\"" + name + "\":(-?[0-9.]+)");
    std::smatch m;
    found = std::regex_search(line, m, re);
    return found ? std::stod(m[1]) : 0;
}
}  // namespace

const char* PlayerName(Player p) {
    return p == Player::Casual ? "casual" : "expert";
}

Play ParsePlay(const std::string& line, int level, int seed, Player player) {
    Play p;
    p.level = level;
    p.seed = seed;
    p.player = player;
    bool a = false, b = false, c = false;
    p.moves = static_cast<int>(Field(line, "moves", b));
    if (level == 0) {
        // Classic has no stars and no clock to report: the level reached is its figure.
        p.classicLevel = static_cast<int>(Field(line, "classicLevel", a));
        // With no clock to look for, this flag is set by hand so that the shared test for `ok` can
        // pass.
        c = true;
    } else {
        p.stars = static_cast<int>(Field(line, "stars", a));
        p.timeLeft = Field(line, "timeLeft", c);
    }
    // All the figures asked for and a result key must be there. `win` depends on `ok`, so a line
    // cut off after the win text still does not count as won.
    p.ok = a && b && c && line.find("\"result\"") != std::string::npos;
    p.win = p.ok && line.find("\"result\":\"win\"") != std::string::npos;
    return p;
}

std::vector<Row> Summarise(const std::vector<Play>& plays) {
    // The map creates a row when a level first turns up and hands the rows back sorted by level,
    // whatever the order of the plays.
    std::map<int, Row> rows;
    for (const auto& p : plays) {
        if (p.level <= 0) continue;
        Row& r = rows[p.level];
        r.level = p.level;
        // Kind follows the multiple of three alone: level 21 is "boss" here although RoleOf calls
        // it a rest. WritePlot therefore asks RoleOf again to colour the rests.
        r.kind = p.level % 3 == 0 ? "boss" : "star";
        Figures& f = p.player == Player::Casual ? r.casual : r.expert;
        // During this loop the mean and rate fields hold plain sums; the loop below divides them.
        // Plays that are not `ok` are counted too, which lowers the win rate.
        f.plays += 1;
        f.winRate += p.win ? 1 : 0;
        f.meanStars += p.stars;
        f.threeStarRate += p.stars == 3 ? 1 : 0;
        f.meanTimeLeft += p.timeLeft;
        f.meanMoves += p.moves;
    }
    std::vector<Row> out;
    for (auto& [level, r] : rows) {
        for (Figures* f : {&r.expert, &r.casual}) {
            // A player without plays on this level keeps zeros, and the division by zero is
            // avoided.
            if (f->plays == 0) continue;
            const double n = f->plays;
            f->winRate /= n;
            f->meanStars /= n;
            f->threeStarRate /= n;
            f->meanTimeLeft /= n;
            f->meanMoves /= n;
        }
        out.push_back(r);
    }
    return out;
}

ClassicReach SummariseClassic(const std::vector<Play>& plays, Player player) {
    std::vector<int> reached;
    // A failed play enters as level 0 instead of being dropped, so failures pull the quartiles
    // down.
    for (const auto& p : plays)
        if (p.level == 0 && p.player == player) reached.push_back(p.ok ? p.classicLevel : 0);
    ClassicReach c;
    c.plays = static_cast<int>(reached.size());
    // Must come before the quantiles: with an empty list, size() - 1 would wrap round to a huge
    // index.
    if (reached.empty()) return c;
    std::sort(reached.begin(), reached.end());
    // Linear interpolation between the closest ranks.
    auto quantile = [&](double q) {
        // For levels 3, 5, 8 and 10 the lower quartile sits at 0.25 * 3 = 0.75, giving 3 + 2 *
        // 0.75 = 4.5. `hi` is held to the last index for when `at` lands on the end.
        const double at = q * (reached.size() - 1);
        const size_t lo = static_cast<size_t>(std::floor(at)), hi = std::min(lo + 1, reached.size() - 1);
        return reached[lo] + (reached[hi] - reached[lo]) * (at - lo);
    };
    c.lowerQuartile = quantile(0.25);
    c.median = quantile(0.5);
    c.upperQuartile = quantile(0.75);
    return c;
}

namespace {
// ReadCsv compares this line whole, so changing a column makes it refuse tables written before.
// The order must match both the print format in WriteCsv and the scan format in ReadCsv.
constexpr const char* kHeader =
    "level,kind,expert_plays,expert_win_rate,expert_mean_stars,expert_three_star_rate,expert_mean_time_left,"
    "expert_mean_moves,casual_plays,casual_win_rate,casual_mean_stars,casual_three_star_rate,"
    "casual_mean_time_left,casual_mean_moves,casual_target_win_lo,casual_target_win_hi";
}  // namespace

std::vector<Row> ReadCsv(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream f(path);
    std::string line;
    if (!std::getline(f, line) || line != kHeader) return rows;  // another table, or none
    while (std::getline(f, line)) {
        Row r;
        char kind[16] = {};
        Figures& e = r.expert;
        Figures& c = r.casual;
        // Fourteen of the sixteen columns are read. The two target columns are left, since
        // WriteCsv works them out again from the level. The width of 15 leaves room for the
        // terminator in `kind`.
        if (std::sscanf(line.c_str(), "%d,%15[a-z],%d,%lf,%lf,%lf,%lf,%lf,%d,%lf,%lf,%lf,%lf,%lf", &r.level,
                        kind, &e.plays, &e.winRate, &e.meanStars, &e.threeStarRate, &e.meanTimeLeft,
                        &e.meanMoves, &c.plays, &c.winRate, &c.meanStars, &c.threeStarRate, &c.meanTimeLeft,
                        &c.meanMoves) != 14)
            continue;
        r.kind = kind;
        rows.push_back(r);
    }
    return rows;
}

bool WriteCsv(const std::vector<Row>& rows, const std::string& path) {
    std::ofstream f(path);
    if (!f) return false;
    f << kHeader << "\n";
    char buf[320];
    for (const auto& r : rows) {
        const Figures& e = r.expert;
        const Figures& c = r.casual;
        const Target t = CasualTarget(r.level);
        // Rates keep three decimals, times and moves one, so rows read back are rounded. Levels
        // without an upper target show 1.00 in the last column.
        std::snprintf(buf, sizeof buf,
                      "%d,%s,%d,%.3f,%.3f,%.3f,%.1f,%.1f,%d,%.3f,%.3f,%.3f,%.1f,%.1f,%.2f,%.2f\n", r.level,
                      r.kind.c_str(), e.plays, e.winRate, e.meanStars, e.threeStarRate, e.meanTimeLeft,
                      e.meanMoves, c.plays, c.winRate, c.meanStars, c.threeStarRate, c.meanTimeLeft,
                      c.meanMoves, t.winLo, t.winHi);
        f << buf;
    }
    return static_cast<bool>(f);
}

std::vector<double> MovingAverage(const std::vector<double>& values, int window) {
    std::vector<double> out(values.size(), 0.0);
    // The window reaches equally far to both sides, so an even width takes in one value more: 14
    // gives a half of 7 and up to 15 values.
    const int n = static_cast<int>(values.size()), half = std::max(0, window / 2);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - half), b = std::min(n - 1, i + half);
        double sum = 0;
        for (int j = a; j <= b; ++j) sum += values[j];
        // Dividing by the count actually summed keeps the ends from sagging: 0, 3, 6 with a window
        // of 3 gives 1.5, 3, 4.5.
        out[i] = sum / (b - a + 1);
    }
    return out;
}

namespace {

// Draws a polyline through (xs[i], ys[i]), `width` pixels thick.
void Line(const engine::PlotCanvas& c, const std::vector<int>& xs, const std::vector<int>& ys,
          engine::Rgba col, int width) {
    for (std::size_t i = 1; i < xs.size(); ++i) {
        // Stepping along the longer axis moves at most one pixel at a time, so the squares leave
        // no gaps. The minimum of 1 avoids dividing by zero when two points coincide.
        const int steps = std::max({1, std::abs(xs[i] - xs[i - 1]), std::abs(ys[i] - ys[i - 1])});
        for (int k = 0; k <= steps; ++k) {
            const int x = xs[i - 1] + (xs[i] - xs[i - 1]) * k / steps;
            const int y = ys[i - 1] + (ys[i] - ys[i - 1]) * k / steps;
            c.Fill(x - width / 2, y - width / 2, width, width, col);
        }
    }
}

constexpr engine::Rgba kInk{40, 40, 40, 255}, kGrid{222, 222, 222, 255}, kPaper{255, 255, 255, 255};
constexpr engine::Rgba kStarDot{150, 185, 235, 255}, kBossDot{240, 175, 130, 255},
    kRestDot{120, 200, 120, 255};
constexpr engine::Rgba kStarLine{30, 90, 200, 255}, kBossLine{215, 95, 20, 255}, kExpertLine{60, 60, 60, 255};
constexpr engine::Rgba kBand{214, 228, 248, 255}, kBossBand{250, 200, 160, 255};
constexpr int kWindow = 21;  // levels in a moving average

// `value` is a plain function pointer, so the lambdas given to it cannot capture anything. `max`
// is the value at the top edge of the panel and must be above 0.
struct Panel {
    std::string title, top;
    double max;
    double (*value)(const Figures&);
    bool starOnly;
    bool band;  // draw the casual target band
};

}  // namespace

bool WritePlot(const std::vector<Row>& rows, const std::string& path, const std::vector<std::string>& notes) {
    const int w = 1440, left = 64, right = 20, panelHeight = 230, gap = 64, top = 104;
    const int h = top + 3 * panelHeight + 2 * gap + 36;
    const engine::PlotCanvas c(w, h);
    if (!c.Ok()) return false;
    c.Fill(0, 0, w, h, engine::Rgba{250, 250, 246, 255});
    const int pw = w - left - right;
    // Takes the last row as the highest level, so rows must come sorted. The fallback of 1 keeps
    // an empty table drawable.
    const int n = rows.empty() ? 1 : rows.back().level;
    auto xOf = [&](int level) { return left + (level - 1) * pw / std::max(1, n); };
    double maxMoves = 10;
    for (const auto& r : rows) maxMoves = std::max({maxMoves, r.expert.meanMoves, r.casual.meanMoves});
    // Rounds the scale up to a multiple of 20, so a highest mean of 43 gives 60. Starting from 10,
    // it is at least 20.
    maxMoves = std::ceil(maxMoves / 20.0) * 20.0;

    const Panel panels[3] = {
        {"Win rate: casual model (dots per level, lines: moving average over " + std::to_string(kWindow) +
             " levels; shaded: its target) and expert (grey)",
         "100%", 1.0, [](const Figures& f) { return f.winRate; }, false, true},
        {"Three-star rate of star levels: casual (blue, shaded: its target) and expert (grey)", "100%", 1.0,
         [](const Figures& f) { return f.threeStarRate; }, true, true},
        {"Mean moves to the end of the level: casual (coloured) and expert (grey)",
         std::to_string(static_cast<int>(maxMoves)), maxMoves, [](const Figures& f) { return f.meanMoves; },
         false, false},
    };
    for (int k = 0; k < 3; ++k) {
        const Panel& panel = panels[k];
        const int y0 = top + k * (panelHeight + gap);
        c.Fill(left, y0, pw, panelHeight, kPaper);
        // Pixel rows grow downwards, so larger values get a smaller y. Values off the scale are
        // drawn on the panel's edge.
        auto yOf = [&](double v) {
            return y0 + panelHeight - static_cast<int>(std::clamp(v / panel.max, 0.0, 1.0) * panelHeight);
        };
        // The band goes down first, so that the grid, dots and lines stay visible on top of it.
        if (panel.band)
            for (int px = 0; px < pw; ++px) {
                // The reverse of xOf: each pixel column looks up its level, which leaves no holes
                // when levels are wider than a pixel.
                const int level = 1 + px * std::max(1, n) / pw;
                if (RoleOf(level) == LevelRole::Opening) continue;
                // The band of ordinary levels, and on the win panel the bosses' range below it.
                const double centre = k == 0 ? CasualWinCentre(level) : CasualThreeStarCentre(level);
                const double half = k == 0 ? kWinBand : kThreeStarBand;
                const int yHi = yOf(std::min(1.0, centre + half)), yLo = yOf(std::max(0.0, centre - half));
                c.Fill(left + px, yHi, 1, yLo - yHi + 1, kBand);
                if (k == 0) {
                    // Takes the nearest boss at or before this level. Levels 10 and 11 would give
                    // 9, an opening level, so 12 is the lowest used.
                    int boss = std::max(12, level - level % 3);
                    if (boss % 10 == 1) boss -= 3;  // a boss that is also a rest has the rest's target
                    const Target b = CasualTarget(boss);
                    c.Fill(left + px, yOf(b.winLo), 1, 1, kBossBand);
                    c.Fill(left + px, yOf(b.winHi), 1, 1, kBossBand);
                }
            }
        for (int i = 0; i <= 4; ++i) c.Fill(left, y0 + panelHeight * i / 4, pw, 1, kGrid);
        // The expert is drawn first so that the casual curves lie over it.
        for (Player player : {Player::Expert, Player::Casual})
            for (const std::string kind : {"star", "boss"}) {
                if (panel.starOnly && kind == "boss") continue;
                std::vector<double> values;
                std::vector<int> xs, ys;
                std::vector<bool> rests;
                for (const auto& r : rows)
                    if (r.kind == kind && r.of(player).plays > 0) {
                        values.push_back(panel.value(r.of(player)));
                        xs.push_back(xOf(r.level));
                        rests.push_back(RoleOf(r.level) == LevelRole::Rest);
                    }
                const bool casual = player == Player::Casual;
                const engine::Rgba line = !casual ? kExpertLine : kind == "boss" ? kBossLine : kStarLine;
                if (casual) {
                    const engine::Rgba dot = kind == "boss" ? kBossDot : kStarDot;
                    for (std::size_t i = 0; i < xs.size(); ++i)
                        c.Fill(xs[i] - 1, yOf(values[i]) - 1, 3, 3, rests[i] ? kRestDot : dot);
                }
                // Bosses come every third level, so their window spans as many levels as the stars'.
                const int window = kind == "boss" ? kWindow / 3 : kWindow * 2 / 3;
                // The star window of 14 averages up to 15 values and the boss window of 7 up to 7.
                // Two levels in three are stars, so both cover roughly 21 levels.
                for (double v : MovingAverage(values, window)) ys.push_back(yOf(v));
                Line(c, xs, ys, line, casual ? 3 : 2);
            }
    }
    // Without a font the plot is still saved, just with no titles or scale labels.
    if (c.HasFont()) {
        auto text = [&](const std::string& t, int x, int y, engine::Rgba col) { c.Text(t, x, y, col); };
        text("Tormalin: the casual player model and the expert bot on " + std::to_string(rows.size()) +
                 " levels",
             left, 8, kInk);
        text("star levels", w - right - 780, 8, kStarLine);
        text("boss levels (every third)", w - right - 680, 8, kBossLine);
        text("rests (every tenth)", w - right - 450, 8, kRestDot);
        text("expert", w - right - 270, 8, kExpertLine);
        text("boss target", w - right - 190, 8, kBossLine);
        for (std::size_t i = 0; i < notes.size() && i < 2; ++i)
            text(notes[i], left, 34 + 20 * static_cast<int>(i), kInk);
        for (int k = 0; k < 3; ++k) {
            const int y0 = top + k * (panelHeight + gap);
            text(panels[k].title, left, y0 - 22, kInk);
            // Right-aligns the label by allowing nine pixels a character: "100%" starts at 64 - 8
            // - 36 = 20.
            text(panels[k].top, left - 8 - 9 * static_cast<int>(panels[k].top.size()), y0 - 8, kInk);
            text("0", left - 17, y0 + panelHeight - 8, kInk);
            for (int lv = 0; lv <= n; lv += 60)
                text(std::to_string(std::max(1, lv)), xOf(std::max(1, lv)) - 8, y0 + panelHeight + 4, kInk);
        }
    }
    return c.SavePng(path);
}

}  // namespace levelreport
