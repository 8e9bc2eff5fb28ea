#include "shell/autoplay/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "platform/plot_canvas.h"

namespace levelreport {
namespace {
double Field(const std::string& line, const std::string& name, bool& found) {
    const std::regex re("\"" + name + "\":(-?[0-9.]+)");
    std::smatch m;
    found = std::regex_search(line, m, re);
    return found ? std::stod(m[1]) : 0;
}
}  // namespace

Play ParsePlay(const std::string& line, int level, int seed) {
    Play p;
    p.level = level;
    p.seed = seed;
    bool a = false, b = false, c = false;
    p.stars = static_cast<int>(Field(line, "stars", a));
    p.moves = static_cast<int>(Field(line, "moves", b));
    p.timeLeft = Field(line, "timeLeft", c);
    p.ok = a && b && c && line.find("\"result\"") != std::string::npos;
    p.win = p.ok && line.find("\"result\":\"win\"") != std::string::npos;
    return p;
}

std::vector<Row> Summarise(const std::vector<Play>& plays) {
    std::map<int, Row> rows;
    for (const auto& p : plays) {
        Row& r = rows[p.level];
        r.level = p.level;
        r.kind = p.level % 3 == 0 ? "boss" : "star";
        r.plays += 1;
        r.winRate += p.win ? 1 : 0;
        r.meanStars += p.stars;
        r.meanTimeLeft += p.timeLeft;
        r.meanMoves += p.moves;
    }
    std::vector<Row> out;
    for (auto& [level, r] : rows) {
        const double n = r.plays;
        r.winRate /= n;
        r.meanStars /= n;
        r.meanTimeLeft /= n;
        r.meanMoves /= n;
        out.push_back(r);
    }
    return out;
}

std::vector<Row> ReadCsv(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream f(path);
    std::string line;
    if (!std::getline(f, line)) return rows;  // the header
    while (std::getline(f, line)) {
        Row r;
        char kind[16] = {};
        if (std::sscanf(line.c_str(), "%d,%15[a-z],%lf,%lf,%lf,%lf", &r.level, kind, &r.winRate, &r.meanStars,
                        &r.meanTimeLeft, &r.meanMoves) != 6)
            continue;
        r.kind = kind;
        rows.push_back(r);
    }
    return rows;
}

bool WriteCsv(const std::vector<Row>& rows, const std::string& path) {
    std::ofstream f(path);
    if (!f) return false;
    f << "level,kind,win_rate,mean_stars,mean_time_left,mean_moves\n";
    char buf[160];
    for (const auto& r : rows) {
        std::snprintf(buf, sizeof buf, "%d,%s,%.3f,%.3f,%.1f,%.1f\n", r.level, r.kind.c_str(), r.winRate,
                      r.meanStars, r.meanTimeLeft, r.meanMoves);
        f << buf;
    }
    return static_cast<bool>(f);
}

std::vector<double> MovingAverage(const std::vector<double>& values, int window) {
    std::vector<double> out(values.size(), 0.0);
    const int n = static_cast<int>(values.size()), half = std::max(0, window / 2);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - half), b = std::min(n - 1, i + half);
        double sum = 0;
        for (int j = a; j <= b; ++j) sum += values[j];
        out[i] = sum / (b - a + 1);
    }
    return out;
}

namespace {

// Draws a polyline through (xs[i], ys[i]), `width` pixels thick.
void Line(const engine::PlotCanvas& c, const std::vector<int>& xs, const std::vector<int>& ys,
          engine::Rgba col, int width) {
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const int steps = std::max({1, std::abs(xs[i] - xs[i - 1]), std::abs(ys[i] - ys[i - 1])});
        for (int k = 0; k <= steps; ++k) {
            const int x = xs[i - 1] + (xs[i] - xs[i - 1]) * k / steps;
            const int y = ys[i - 1] + (ys[i] - ys[i - 1]) * k / steps;
            c.Fill(x - width / 2, y - width / 2, width, width, col);
        }
    }
}

constexpr engine::Rgba kInk{40, 40, 40, 255}, kGrid{222, 222, 222, 255}, kPaper{255, 255, 255, 255};
constexpr engine::Rgba kStarDot{150, 185, 235, 255}, kBossDot{240, 175, 130, 255};
constexpr engine::Rgba kStarLine{30, 90, 200, 255}, kBossLine{215, 95, 20, 255}, kQuarter{200, 40, 40, 255};
constexpr int kWindow = 21;  // levels in a moving average

}  // namespace

bool WritePlot(const std::vector<Row>& rows, const std::string& path) {
    const int w = 1440, left = 64, right = 20, panelHeight = 220, gap = 64, top = 60;
    const int h = top + 3 * panelHeight + 2 * gap + 36;
    const engine::PlotCanvas c(w, h);
    if (!c.Ok()) return false;
    c.Fill(0, 0, w, h, engine::Rgba{250, 250, 246, 255});
    const int pw = w - left - right;
    const int n = rows.empty() ? 1 : rows.back().level;
    auto xOf = [&](int level) { return left + (level - 1) * pw / std::max(1, n); };
    double maxMoves = 10;
    for (const auto& r : rows) maxMoves = std::max(maxMoves, r.meanMoves);
    maxMoves = std::ceil(maxMoves / 20.0) * 20.0;

    struct Panel {
        std::string title, top;
        double max;
        double (*value)(const Row&);
    };
    const Panel panels[3] = {
        {"Win rate (dots per level, lines: moving average over " + std::to_string(kWindow) + " levels)",
         "100%", 1.0, [](const Row& r) { return r.winRate; }},
        {"Mean stars of a play (0-3; a loss earns none)", "3", 3.0, [](const Row& r) { return r.meanStars; }},
        {"Mean moves to the end of the level", std::to_string(static_cast<int>(maxMoves)), maxMoves,
         [](const Row& r) { return r.meanMoves; }},
    };
    for (int k = 0; k < 3; ++k) {
        const Panel& panel = panels[k];
        const int y0 = top + k * (panelHeight + gap);
        c.Fill(left, y0, pw, panelHeight, kPaper);
        for (int i = 0; i <= 4; ++i) c.Fill(left, y0 + panelHeight * i / 4, pw, 1, kGrid);
        auto yOf = [&](double v) {
            return y0 + panelHeight - static_cast<int>(std::clamp(v / panel.max, 0.0, 1.0) * panelHeight);
        };
        if (k == 0) c.Fill(left, yOf(0.25), pw, 1, kQuarter);
        for (const std::string kind : {"star", "boss"}) {
            std::vector<double> values;
            std::vector<int> xs, ys;
            for (const auto& r : rows)
                if (r.kind == kind) {
                    values.push_back(panel.value(r));
                    xs.push_back(xOf(r.level));
                }
            const engine::Rgba line = kind == "boss" ? kBossLine : kStarLine;
            const engine::Rgba dot = kind == "boss" ? kBossDot : kStarDot;
            for (std::size_t i = 0; i < xs.size(); ++i) c.Fill(xs[i] - 1, yOf(values[i]) - 1, 3, 3, dot);
            // Bosses come every third level, so their window spans as many levels as the stars'.
            const int window = kind == "boss" ? kWindow / 3 : kWindow * 2 / 3;
            for (double v : MovingAverage(values, window)) ys.push_back(yOf(v));
            Line(c, xs, ys, line, 3);
        }
    }
    if (c.HasFont()) {
        auto text = [&](const std::string& t, int x, int y, engine::Rgba col) { c.Text(t, x, y, col); };
        text("Tormalin: the autoplay bot on all " + std::to_string(rows.size()) + " levels", left, 8, kInk);
        text("star levels", w - right - 560, 8, kStarLine);
        text("boss levels (every third)", w - right - 450, 8, kBossLine);
        text("red line: 25% win rate", w - right - 220, 8, kQuarter);
        for (int k = 0; k < 3; ++k) {
            const int y0 = top + k * (panelHeight + gap);
            text(panels[k].title, left, y0 - 22, kInk);
            text(panels[k].top, left - 8 - 9 * static_cast<int>(panels[k].top.size()), y0 - 8, kInk);
            text("0", left - 17, y0 + panelHeight - 8, kInk);
            for (int lv = 0; lv <= n; lv += 60)
                text(std::to_string(std::max(1, lv)), xOf(std::max(1, lv)) - 8, y0 + panelHeight + 4, kInk);
        }
    }
    return c.SavePng(path);
}

}  // namespace levelreport
