/*
 * Imitates a player who looks at one part of the board, overlooks moves and sometimes tries a swap
 * that fails. Look is the entry: it may slip, else it filters the accepted moves by their distance
 * from the gaze, then follows a hint or draws one by appeal. The gaze moves with each outcome, so
 * a look depends on the ones before it. All chance comes from one seeded stream, so the order and
 * number of draws are part of the result.
 */
#include "shell/autoplay/casual_player.h"

#include <algorithm>
#include <cmath>

#include "match/swap_rule.h"

namespace autoplay {
namespace {

constexpr int kStar = 99;
constexpr int kColour = 8;
constexpr double kPi = 3.14159265358979323846;

bool Movable(const Slot& s) {
    return s.cell && s.effect == 0 && s.kind >= 0;
}

// The layers a line through (x, y) would peel, the jewel's own old cell left out.
int LayersPeeled(const BoardView& b, const Runs& r, int x, int y) {
    // A run of one is no line and adds nothing, since Column() and Row() are 0 below two. The
    // crossing cell is taken here and skipped in both loops.
    int n = b.at(x, y).layers;
    if (r.Column())
        for (int i = -r.down; i <= r.up; ++i)
            if (i) n += b.at(x, y + i).layers;
    if (r.Row())
        for (int i = -r.left; i <= r.right; ++i)
            if (i) n += b.at(x + i, y).layers;
    return n;
}

}  // namespace

double Crowding(const BoardView& b) {
    int cells = 0, busy = 0;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const Slot& s = b.at(x, y);
            if (!s.cell) continue;
            ++cells;
            if (s.layers > 0 || s.effect != 0) ++busy;
        }
    // 16 busy cells out of 64 give 0.25; a board with no cells gives 0 instead of dividing by
    // zero.
    return cells ? static_cast<double>(busy) / cells : 0.0;
}

CasualPlayer::CasualPlayer(std::uint64_t seed, CasualTraits traits)
    : traits_(traits), state_(seed ^ 0x63617375616C2121ULL) {}

// SplitMix64: the model's own stream, so its choices depend only on its seed and what it saw.
double CasualPlayer::Uniform() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits divided by 2^53 give a number from 0 up to, but not including, 1, which a
    // double holds exactly.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double CasualPlayer::Normal() {
    // Box-Muller; 1 - u keeps the logarithm away from 0.
    const double u = 1.0 - Uniform(), v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
}

void CasualPlayer::SetGaze(double x, double y) {
    gazeX_ = x;
    gazeY_ = y;
}

double CasualPlayer::ThinkingDelay(const BoardView& b, bool enjoyed) {
    // The exponential of a normal draw is a positive factor with a long tail towards slow moves; a
    // draw of 0 gives thinkMedian itself. The cascade and crowding factors come before the clamp,
    // so they cannot carry the delay past its bounds.
    double d = traits_.thinkMedian * std::exp(traits_.thinkSpread * Normal());
    if (enjoyed) d *= traits_.afterCascade;
    d *= 1.0 + traits_.crowdedSlowdown * Crowding(b);
    return std::clamp(d, traits_.thinkMin, traits_.thinkMax);
}

double CasualPlayer::RescanDelay() {
    const double d = traits_.rescanMedian * std::exp(traits_.thinkSpread * Normal());
    return std::clamp(d, traits_.thinkMin, traits_.thinkMax);
}

std::vector<CasualPlayer::Candidate> CasualPlayer::AcceptedMoves(const BoardView& b,
                                                                 const Move* refused) const {
    std::vector<Candidate> out;
    // The game's own swap rule says which swaps work; the model only judges their appeal.
    const swap_rule::SwapBoard rules = ToSwapBoard(b);
    auto consider = [&](int x1, int y1, int x2, int y2) {
        if (refused && ((refused->x1 == x1 && refused->y1 == y1 && refused->x2 == x2 && refused->y2 == y2) ||
                        (refused->x1 == x2 && refused->y1 == y2 && refused->x2 == x1 && refused->y2 == y1)))
            return;
        if (!swap_rule::Accepted(rules, {x1, y1}, {x2, y2})) return;
        const Slot& a = b.at(x1, y1);
        const Slot& c = b.at(x2, y2);
        // The full preference goes to row 0 and falls evenly to 0 for a level swap in the top row.
        double appeal = traits_.bottomPreference * (1.0 - std::min(y1, y2) / double(kBoardHeight - 1));
        if (a.kind == kColour || c.kind == kColour) {
            appeal += traits_.colourPreference;
        } else {
            // Each jewel lands in the other's cell.
            const Runs ra = RunsAt(b, a.kind, x2, y2, x1, y1), rc = RunsAt(b, c.kind, x1, y1, x2, y2);
            const bool lineA = a.kind != kStar && ra.Length() >= 3,
                       lineC = c.kind != kStar && rc.Length() >= 3;
            // A swap accepted for some other reason than a line of ordinary jewels is no candidate
            // here.
            if (!lineA && !lineC) return;
            auto plainThree = [](const Runs& r) {
                return r.Length() == 3 && (r.Row() == 0 || r.Column() == 0);
            };
            if ((lineA && plainThree(ra)) || (lineC && plainThree(rc)))
                appeal += traits_.straightThreePreference;
            int layers = 0;
            if (lineA) layers += LayersPeeled(b, ra, x2, y2);
            if (lineC) layers += LayersPeeled(b, rc, x1, y1);
            appeal += traits_.layerPreference * layers;
        }
        out.push_back({Move{x1, y1, x2, y2, appeal}, appeal, a.hinted && c.hinted});
    };
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            if (x + 1 < kBoardWidth) consider(x, y, x + 1, y);
            if (y + 1 < kBoardHeight) consider(x, y, x, y + 1);
        }
    return out;
}

// A swap near the eyes that lines nothing up: the one a player believes would work.
std::optional<Move> CasualPlayer::Slip(const BoardView& b) {
    const swap_rule::SwapBoard rules = ToSwapBoard(b);
    std::vector<Move> near;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int x2 = x + dx, y2 = y + dy;
                if (x2 >= kBoardWidth || y2 >= kBoardHeight) continue;
                const Slot& a = b.at(x, y);
                const Slot& c = b.at(x2, y2);
                if (!Movable(a) || !Movable(c) || a.kind == kColour || c.kind == kColour || a.kind == kStar ||
                    c.kind == kStar)
                    continue;
                // With the eyes at (3,3), the swap (5,3) to (6,3) has its middle at (5.5,3), 2.5
                // away, and stays; (6,3) to (7,3) is 3.5 away and falls out.
                if (std::hypot((x + x2) / 2.0 - gazeX_, (y + y2) / 2.0 - gazeY_) > 2.5) continue;
                // The game bounces it: the rule finds no line either way.
                if (swap_rule::Judge(rules, {x, y}, {x2, y2}) != swap_rule::Verdict::NoLine) continue;
                near.push_back(Move{x, y, x2, y2, 0});
            }
    if (near.empty()) return std::nullopt;
    // Of 7 swaps, a draw of 0.5 gives 3.5 and so index 3; the remainder keeps the index in range
    // should rounding reach the size.
    return near[static_cast<size_t>(Uniform() * near.size()) % near.size()];
}

std::optional<CasualChoice> CasualPlayer::Look(const BoardView& b, const Move* refused) {
    if (Uniform() < traits_.refusedSwapChance)
        if (const std::optional<Move> slip = Slip(b)) {
            SetGaze((slip->x1 + slip->x2) / 2.0, (slip->y1 + slip->y2) / 2.0);
            return CasualChoice{*slip, true, false};
        }
    // What catches the eye on this look; the hint always does.
    std::vector<Candidate> seen;
    for (const Candidate& c : AcceptedMoves(b, refused)) {
        const double d =
            std::hypot((c.move.x1 + c.move.x2) / 2.0 - gazeX_, (c.move.y1 + c.move.y2) / 2.0 - gazeY_);
        // With missAtGaze 0.1 and missPerCell 0.2, a move 3 cells away is missed with a chance of
        // 0.7. At the cap of 1 it goes unnoticed unless hinted, as a draw stays below 1.
        const double miss = std::min(1.0, traits_.missAtGaze + traits_.missPerCell * d);
        // Drawn for hinted moves too, so a hint does not shift the draws for the moves after it.
        const bool noticed = Uniform() >= miss;
        if (c.hinted || noticed) seen.push_back(c);
    }
    if (seen.empty()) {
        // Nothing here: the eyes wander to another part of the board.
        SetGaze(Uniform() * (kBoardWidth - 1), Uniform() * (kBoardHeight - 1));
        return std::nullopt;
    }
    // A hint, once seen, is followed.
    const auto hinted = std::find_if(seen.begin(), seen.end(), [](const Candidate& c) { return c.hinted; });
    const Candidate* pick = hinted != seen.end() ? &*hinted : nullptr;
    if (!pick) {
        // Softmax over appeal: the most appealing move is likeliest, but not certain.
        double top = seen.front().appeal;
        for (const Candidate& c : seen) top = std::max(top, c.appeal);
        std::vector<double> weight;
        double sum = 0;
        for (const Candidate& c : seen) {
            // Subtracting the top makes the largest weight 1, so the exponential cannot overflow.
            // Appeals 2 and 1 with a looseness of 1 weigh 1 and about 0.37, which picks the first
            // about 73% of the time.
            weight.push_back(std::exp((c.appeal - top) / traits_.choiceLooseness));
            sum += weight.back();
        }
        double r = Uniform() * sum;
        // The last one stands in case rounding leaves r at 0 or above after the loop.
        pick = &seen.back();
        for (size_t i = 0; i < seen.size(); ++i) {
            r -= weight[i];
            if (r < 0) {
                pick = &seen[i];
                break;
            }
        }
    }
    SetGaze((pick->move.x1 + pick->move.x2) / 2.0, (pick->move.y1 + pick->move.y2) / 2.0);
    return CasualChoice{pick->move, false, pick->hinted};
}

}  // namespace autoplay
