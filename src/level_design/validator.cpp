/*
 * Checks a level against the shipping rules and gathers what it breaks as a list of problems.
 * Validate runs the boss check first, then codes, cell count, lines, obstacles, layers with the
 * star's path, and the first move. Foreign codes or too few cells end the run early, so a short
 * list may hide later problems. ProblemName and Describe turn a result into text.
 */
#include "level_design/validator.h"

#include "level_design/board_reach.h"

namespace levelgen {
namespace {

std::string At(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

void CheckStar(const Grid& grid, std::vector<Problem>& out) {
    // The star comes in at any cell of the highest row that has cells, and wins at the lowest
    // cell of that column. For its last step the jewel in that lowest cell must go, and with
    // the star just above, only a line across can take it.
    const int entry = StarEntryRow(grid);
    // The star may enter any column that has a cell in the entry row, so each of these must pass;
    // one bad column is enough for a problem.
    for (int x = 0; x < kColumns; ++x) {
        if (grid[x][entry] == 0) continue;
        const int goal = LowestCellRow(grid, x);
        // The entry row is the highest with cells, so equality means this column has a single cell
        // and the star would start on its goal with no step to make.
        if (goal == entry) {
            out.push_back({ProblemKind::kStarUnreachable, x, entry,
                           "star entering column " + std::to_string(x) + " has nowhere to fall"});
        } else if (!OnHorizontalLine(grid, x, goal)) {
            out.push_back({ProblemKind::kStarUnreachable, x, goal,
                           "goal cell " + At(x, goal) +
                               " is on no row of three, so it cannot be "
                               "cleared under the star"});
        }
    }
}

// The boss tail must be present exactly on boss levels. The range checks are independent, so one
// tail can give up to three problems.
void CheckBoss(const LevelData& data, int level, std::vector<Problem>& out) {
    if (!IsBossLevel(level)) {
        if (data.boss) out.push_back({ProblemKind::kBadBossParams, -1, -1, "boss tail on a non-boss level"});
        return;
    }
    if (!data.boss) {
        out.push_back({ProblemKind::kBadBossParams, -1, -1, "boss level without boss tail"});
        return;
    }
    // Reading the optional is valid only after the test above has returned for an empty one.
    const BossParams& b = *data.boss;
    if (b.health <= 0) out.push_back({ProblemKind::kBadBossParams, -1, -1, "boss health must be positive"});
    if (b.time_limit <= 0)
        out.push_back({ProblemKind::kBadBossParams, -1, -1, "time limit must be positive"});
    if (b.boss_number < 1 || b.boss_number > 3)
        out.push_back({ProblemKind::kBadBossParams, -1, -1, "boss number must be 1, 2 or 3"});
}

}  // namespace

std::vector<Problem> Validate(const LevelData& data, int level) {
    std::vector<Problem> out;
    const Grid& grid = data.grid;
    // Runs before the grid checks because it reads no cells, so boss problems are reported even
    // when the grid ends the run early.
    CheckBoss(data, level, out);

    // The return waits for the whole scan, so one run lists all the bad codes.
    bool bad_code = false;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            if (!IsAllowedCode(grid[x][y])) {
                out.push_back(
                    {ProblemKind::kBadCode, x, y, "code " + std::to_string(grid[x][y]) + " at " + At(x, y)});
                bad_code = true;
            }
    // The remaining rules read the codes, so they mean nothing on a grid with foreign codes.
    if (bad_code) return out;

    const int cells = CountCells(grid);
    // Exactly kMinCells is enough: 20 cells pass and 19 stop here.
    if (cells < kMinCells) {
        out.push_back({ProblemKind::kTooFewCells, -1, -1, std::to_string(cells) + " cells"});
        return out;
    }

    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            if (grid[x][y] != 0 && !OnLine(grid, x, y))
                out.push_back(
                    {ProblemKind::kUnmatchableCell, x, y, "cell " + At(x, y) + " is on no line of three"});

    const Settled settled = SettleObstacles(grid);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            // The code check has left only plain cells, locks and ice, so a stuck obstacle that is
            // not a lock is reported as ice.
            if (!settled.stuck_obstacle[x][y]) continue;
            if (EffectOf(grid[x][y]) == kEffectLock)
                out.push_back({ProblemKind::kSealedColumn, x, y,
                               "lock at " + At(x, y) + " never breaks, sealing column " + std::to_string(x)});
            else
                out.push_back({ProblemKind::kStuckObstacle, x, y, "ice at " + At(x, y) + " never breaks"});
        }

    const bool layered = CountLayered(grid) > 0;
    // Classic and boss levels must have no layered cell, and the star's path is not checked for
    // them. Other levels need at least one, and get the star check even when that fails.
    if (level == kClassicLevel || IsBossLevel(level)) {
        if (layered)
            out.push_back({ProblemKind::kUnwantedLayers, -1, -1,
                           level == kClassicLevel ? "Classic board with layered cells"
                                                  : "boss level with layered cells"});
    } else {
        if (!layered) out.push_back({ProblemKind::kNoLayeredCell, -1, -1, "no layered cell"});
        CheckStar(grid, out);
    }

    if (!StartCanHoldMove(grid))
        out.push_back({ProblemKind::kNoMove, -1, -1, "starting board holds no move"});
    return out;
}

// Returns string literals, so the caller never frees them. A new kind needs its own case here, or
// it reads as unknown.
const char* ProblemName(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::kBadCode:
            return "bad code";
        case ProblemKind::kTooFewCells:
            return "too few cells";
        case ProblemKind::kUnmatchableCell:
            return "unmatchable cell";
        case ProblemKind::kSealedColumn:
            return "sealed column";
        case ProblemKind::kStuckObstacle:
            return "stuck obstacle";
        case ProblemKind::kStarUnreachable:
            return "star unreachable";
        case ProblemKind::kNoMove:
            return "no move";
        case ProblemKind::kNoLayeredCell:
            return "no layered cell";
        case ProblemKind::kUnwantedLayers:
            return "unwanted layers";
        case ProblemKind::kBadBossParams:
            return "bad boss parameters";
    }
    return "unknown";
}

// A board of 12 cells reads "too few cells: 12 cells".
std::string Describe(const Problem& problem) {
    return std::string(ProblemName(problem.kind)) + ": " + problem.detail;
}

}  // namespace levelgen
