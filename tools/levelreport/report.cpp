/*
 * Turns the line of text a play produces into numbers, averages the plays of each level into one
 * row, and writes the rows as a CSV table or a PNG graph. The rows leave the averaging step sorted
 * by level, and the graph relies on that order: it takes the last row's level as the end of its
 * horizontal axis. The graph is painted straight onto an SDL surface from back to front, so the
 * order of the drawing calls decides what covers what. The two writers return false when they
 * fail.
 */
#include "report.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

namespace levelreport {
namespace {
// Finds a number by its quoted key: in "moves":42 the key moves gives 42. The digits must follow
// the colon directly. A missing key gives 0, so only `found` tells it from a real 0. The name goes
// into the pattern as it is, so it must hold no regex characters.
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
    // A play is ok only when all three numbers and a result key were found. A lost play is
    // therefore ok but not a win, while a line without these is neither.
    p.ok = a && b && c && line.find("\"result\"") != std::string::npos;
    p.win = p.ok && line.find("\"result\":\"win\"") != std::string::npos;
    return p;
}

std::vector<Row> Summarise(const std::vector<Play>& plays) {
    // Keyed by level, so plays may come in any order and the rows come out rising. The fields hold
    // sums until the loop below divides them.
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
        // A row exists only because a play created it, so this is at least 1.
        const double n = r.plays;
        r.winRate /= n;
        r.meanStars /= n;
        r.meanTimeLeft /= n;
        r.meanMoves /= n;
        out.push_back(r);
    }
    return out;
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

// Averages each value with up to window / 2 neighbours on either side. At the ends the span is cut
// short and divided by its real length: with window 7, the first result is the mean of 4 values.
// An even window takes in one more value, so 14 spans 15.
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

// Only borrows the surface; WritePlot creates and frees it.
struct Canvas {
    SDL_Surface* s;
    void Fill(int x, int y, int w, int h, SDL_Color c) const {
        SDL_Rect rc{x, y, w, h};
        SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    }
    // A polyline through (xs[i], ys[i]), `width` pixels thick.
    void Line(const std::vector<int>& xs, const std::vector<int>& ys, SDL_Color c, int width) const {
        for (std::size_t i = 1; i < xs.size(); ++i) {
            // One step per pixel along the longer axis leaves no gaps: (0, 0) to (10, 4) takes 10
            // steps, and step 5 lands on (5, 2). The minimum of 1 avoids dividing by zero when
            // both points are the same.
            const int steps = std::max({1, std::abs(xs[i] - xs[i - 1]), std::abs(ys[i] - ys[i - 1])});
            for (int k = 0; k <= steps; ++k) {
                const int x = xs[i - 1] + (xs[i] - xs[i - 1]) * k / steps;
                const int y = ys[i - 1] + (ys[i] - ys[i - 1]) * k / steps;
                Fill(x - width / 2, y - width / 2, width, width, c);
            }
        }
    }
};

constexpr SDL_Color kInk{40, 40, 40, 255}, kGrid{222, 222, 222, 255}, kPaper{255, 255, 255, 255};
constexpr SDL_Color kStarBar{170, 200, 238, 255}, kBossBar{244, 190, 150, 255};
constexpr SDL_Color kStarLine{30, 90, 200, 255}, kBossLine{215, 95, 20, 255}, kQuarter{200, 40, 40, 255};
constexpr int kWindow = 21;  // levels in a moving average

}  // namespace

bool WritePlot(const std::vector<Row>& rows, const std::string& path) {
    const int w = 1440, h = 760, left = 64, right = 20;
    const int topA = 56, heightA = 330;                   // win rate and stars
    const int topB = topA + heightA + 64, heightB = 220;  // moves
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const Canvas c{s};
    c.Fill(0, 0, w, h, SDL_Color{250, 250, 246, 255});
    const int pw = w - left - right;
    c.Fill(left, topA, pw, heightA, kPaper);
    c.Fill(left, topB, pw, heightB, kPaper);
    for (int i = 0; i <= 4; ++i) c.Fill(left, topA + heightA * i / 4, pw, 1, kGrid);
    for (int i = 0; i <= 4; ++i) c.Fill(left, topB + heightB * i / 4, pw, 1, kGrid);
    // The last row must have the highest level. With n = 720 the 1356 pixels of pw give bars 1
    // pixel wide, level 1 at x = 64 and level 720 at x = 1418.
    const int n = rows.empty() ? 1 : rows.back().level;
    auto xOf = [&](int level) { return left + (level - 1) * pw / std::max(1, n); };
    const int bw = std::max(1, pw / std::max(1, n));
    double maxMoves = 10;
    for (const auto& r : rows) maxMoves = std::max(maxMoves, r.meanMoves);
    // Rounds the top of the scale up to a multiple of 20, so 47.3 becomes 60. Starting from 10
    // keeps it at 20 or more, never a zero divisor.
    maxMoves = std::ceil(maxMoves / 20.0) * 20.0;

    // Mean stars as bars (0-3) behind, win rate dots and moving averages in front.
    for (const auto& r : rows) {
        const int sh = static_cast<int>(r.meanStars / 3.0 * heightA);
        c.Fill(xOf(r.level), topA + heightA - sh, bw, sh, r.kind == "boss" ? kBossBar : kStarBar);
    }
    c.Fill(left, topA + heightA - static_cast<int>(0.25 * heightA), pw, 1, kQuarter);
    for (const std::string kind : {"star", "boss"}) {
        std::vector<double> win, moves;
        std::vector<int> xs;
        for (const auto& r : rows)
            if (r.kind == kind) {
                win.push_back(r.winRate);
                moves.push_back(r.meanMoves);
                xs.push_back(xOf(r.level) + bw / 2);
            }
        const SDL_Color line = kind == "boss" ? kBossLine : kStarLine;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            c.Fill(xs[i] - 1, topA + heightA - static_cast<int>(win[i] * heightA) - 1, 3, 3, line);
            c.Fill(xs[i] - 1, topB + heightB - static_cast<int>(moves[i] / maxMoves * heightB) - 1, 3, 3,
                   line);
        }
        // Bosses come every third level, so their window spans as many levels as the stars'.
        const int window = kind == "boss" ? kWindow / 3 : kWindow * 2 / 3;
        std::vector<int> ys;
        for (double v : MovingAverage(win, window))
            ys.push_back(topA + heightA - static_cast<int>(v * heightA));
        c.Line(xs, ys, line, 3);
        ys.clear();
        for (double v : MovingAverage(moves, window))
            ys.push_back(topB + heightB - static_cast<int>(v / maxMoves * heightB));
        c.Line(xs, ys, line, 3);
    }
    // Labels are optional: if the font library or the font cannot be opened, the graph is saved
    // without text.
    if (TTF_WasInit() || TTF_Init() == 0) {
        if (TTF_Font* f = TTF_OpenFont(TORMALIN_FONT_PATH, 15)) {
            auto text = [&](const std::string& t, int x, int y, SDL_Color col) {
                SDL_Surface* ts = TTF_RenderUTF8_Blended(f, t.c_str(), col);
                if (!ts) return;
                SDL_Rect dst{x, y, ts->w, ts->h};
                SDL_BlitSurface(ts, nullptr, s, &dst);
                SDL_FreeSurface(ts);
            };
            text("Tormalin: the autoplay bot on every level. Win rate (dots, moving average over " +
                     std::to_string(kWindow) + " levels) and mean stars (bars, 0-3)",
                 left, 12, kInk);
            text("star levels", left, 32, kStarLine);
            text("boss levels", left + 110, 32, kBossLine);
            text("red line: 25% win rate", left + 230, 32, kQuarter);
            text("Mean moves to the end of the level (dots, moving average)", left, topB - 24, kInk);
            // Labels 1, 60, 120 and so on; the 0 step is shown as level 1, where the axis starts.
            for (int lv = 0; lv <= n; lv += 60) {
                text(std::to_string(std::max(1, lv)), xOf(std::max(1, lv)) - 8, topA + heightA + 4, kInk);
                text(std::to_string(std::max(1, lv)), xOf(std::max(1, lv)) - 8, topB + heightB + 4, kInk);
            }
            text("100%", 16, topA - 8, kInk);
            text("0", 40, topA + heightA - 8, kInk);
            text(std::to_string(static_cast<int>(maxMoves)), 24, topB - 8, kInk);
            text("0", 40, topB + heightB - 8, kInk);
            TTF_CloseFont(f);
        }
    }
    // The result is kept so that the surface is freed whether or not saving worked.
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace levelreport
