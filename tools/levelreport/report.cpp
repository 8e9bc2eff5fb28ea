#include "report.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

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

bool WritePlot(const std::vector<Row>& rows, const std::string& path) {
    const int w = 1440, h = 520, left = 60, right = 20, top = 40, bottom = 50;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto fill = [&](int x, int y, int rw, int rh, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rc{x, y, rw, rh};
        SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
    };
    fill(0, 0, w, h, 250, 250, 246);
    const int pw = w - left - right, ph = h - top - bottom;
    fill(left, top, pw, ph, 255, 255, 255);
    for (int i = 0; i <= 4; ++i) fill(left, top + ph * i / 4, pw, 1, 220, 220, 220);
    const int n = rows.empty() ? 1 : rows.back().level;
    auto xOf = [&](int level) { return left + (level - 1) * pw / std::max(1, n); };
    // Mean stars as bars (0-3), win rate as dots (0-1), both on the same height.
    for (const auto& r : rows) {
        const int x = xOf(r.level);
        const int bw = std::max(1, pw / std::max(1, n));
        const int sh = static_cast<int>(r.meanStars / 3.0 * ph);
        if (r.kind == "boss")
            fill(x, top + ph - sh, bw, sh, 240, 170, 120);
        else
            fill(x, top + ph - sh, bw, sh, 150, 190, 235);
        const int wy = top + ph - static_cast<int>(r.winRate * ph);
        fill(x, wy - 1, std::max(2, bw), 3, 30, 120, 50);
    }
    fill(left, top + ph - static_cast<int>(0.25 * ph), pw, 1, 200, 40, 40);  // the quarter line
    if (TTF_WasInit() || TTF_Init() == 0) {
        if (TTF_Font* f = TTF_OpenFont(TORMALIN_FONT_PATH, 16)) {
            auto text = [&](const std::string& t, int x, int y) {
                SDL_Surface* ts = TTF_RenderUTF8_Blended(f, t.c_str(), SDL_Color{40, 40, 40, 255});
                if (!ts) return;
                SDL_Rect dst{x, y, ts->w, ts->h};
                SDL_BlitSurface(ts, nullptr, s, &dst);
                SDL_FreeSurface(ts);
            };
            text(
                "Tormalin: autoplay win rate (green, 0-100%) and mean stars (bars, 0-3; orange = boss) per "
                "level",
                left, 10);
            text("red line: 25% win rate", w - 220, 10);
            for (int lv = 0; lv <= n; lv += 60)
                text(std::to_string(std::max(1, lv)), xOf(std::max(1, lv)) - 8, h - 40);
            text("100%", 10, top - 8);
            text("0", 30, top + ph - 8);
            TTF_CloseFont(f);
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace levelreport
