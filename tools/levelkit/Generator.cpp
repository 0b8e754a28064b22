/*
 * Builds puzzle levels by trial: each attempt grows a board, fixes some cells, cuts the rest into
 * pieces, solves the result and lays out the tray, and the accepted candidate nearest the planned
 * effort wins. Levels are made in one running order, scene by scene and mode by mode within a
 * scene. That order matters, because a level is compared with the same slot of the mode below and
 * with the keys of the levels made before it. Each slot has its own random seed, yet its result
 * still depends on those earlier levels.
 */
#include "tools/levelkit/Generator.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "tools/levelkit/LayoutCheck.h"
#include "tools/levelkit/LevelKey.h"
#include "tools/levelkit/PieceCutter.h"
#include "tools/levelkit/Random.h"
#include "tools/levelkit/Solver.h"
#include "tools/levelkit/TrayPacker.h"

namespace levelkit {

using rules::BoardMask;
using rules::GridPos;

namespace {

// Bounds the attempts for one slot, rejected ones included; the loop ends sooner once enough
// candidates are accepted.
constexpr int kMaxAttempts = 6000;
constexpr uint64_t kMeasureBudget = 5'000'000;

// Moves a board to the grid's top left (whole rows, pairs of columns: the shape is kept).
void normalise(std::vector<GridPos>& cells) {
    // The starting values lie above any row or column of the 7 x 9 grid, so the first cell
    // replaces them.
    int minRow = 100, minCol = 100;
    for (const GridPos& p : cells) {
        minRow = std::min(minRow, p.row);
        minCol = std::min(minCol, p.column);
    }
    // Neighbouring columns are staggered by half a row, so an odd shift would change the shape. A
    // leftmost column of 3 gives a shift of 2, and the board then starts at column 1.
    minCol -= minCol % 2;
    for (GridPos& p : cells) {
        p.row -= minRow;
        p.column -= minCol;
    }
}

bool connected(const std::vector<GridPos>& cells) {
    return rules::isConnected(cells);
}

// Fixed cells: inner cells (at least five board neighbours), never side by side, taken by
// whole orbits of the board's symmetry. Returns false when the count cannot be met.
bool chooseFixed(const std::vector<GridPos>& board, int count, BoardStyle style, Random& random,
                 std::vector<GridPos>& fixed) {
    fixed.clear();
    if (count == 0) return true;
    auto inBoard = [&](GridPos p) { return std::find(board.begin(), board.end(), p) != board.end(); };
    std::vector<GridPos> candidates;
    for (const GridPos& p : board) {
        int k = 0;
        for (const GridPos& n : rules::neighbours(p)) k += inBoard(n) ? 1 : 0;
        // A cell has six neighbours on the hex grid, so at most one side may be open.
        if (k >= 5) candidates.push_back(p);
    }
    random.shuffle(candidates);
    for (const GridPos& p : candidates) {
        if (static_cast<int>(fixed.size()) >= count) break;
        if (std::find(fixed.begin(), fixed.end(), p) != fixed.end()) continue;
        std::vector<GridPos> orbit = symmetryOrbit(p, style);
        if (orbit.empty()) continue;
        // An orbit that would overshoot is skipped, not split, which would break the symmetry.
        // With 2 of 3 cells chosen, a pair is passed over but a single cell on the mirror axis can
        // still complete the count.
        if (static_cast<int>(fixed.size() + orbit.size()) > count) continue;
        bool ok = true;
        // The whole orbit must lie on the board, clear of the cells already fixed and of its own
        // members. Comparing q with itself does no harm, as a cell is not its own neighbour.
        for (const GridPos& q : orbit) {
            if (!inBoard(q)) ok = false;
            for (const GridPos& f : fixed) ok = ok && !rules::areNeighbours(q, f) && !(q == f);
            for (const GridPos& o : orbit) ok = ok && !rules::areNeighbours(q, o);
        }
        if (ok) fixed.insert(fixed.end(), orbit.begin(), orbit.end());
    }
    // The choice is greedy and never goes back, so false may only mean that this shuffle did not
    // work out; the caller then tries another board.
    return static_cast<int>(fixed.size()) == count;
}

BoardStyle pickStyle(Random& random) {
    static const BoardStyle kStyles[] = {BoardStyle::Organic, BoardStyle::MirrorSides,
                                         BoardStyle::MirrorTopBottom, BoardStyle::MirrorBoth,
                                         BoardStyle::Turned};
    // Weights pair with kStyles by position, so a new style needs an entry in both lists.
    const std::vector<uint32_t> weights{5, 5, 2, 2, 2};
    return kStyles[random.weighted(weights)];
}

// How far a candidate's effort lies from the plan's target, in sixteenths of a doubling.
int effortDistance(const LevelStats& s, const LevelPlan& p) {
    // Too easy and too hard weigh the same: for a target of 20, efforts of 2 (16) and 3 (24) are
    // both 4 away.
    return std::abs(log2x16(s.effort) - p.effortLog);
}

}  // namespace

LevelStats measure(const Level& level) {
    LevelStats s;
    s.boardCells = static_cast<int>(level.board.size());
    s.fixedCells = level.fixedCount();
    s.openCells = s.boardCells - s.fixedCells;
    s.pieces = static_cast<int>(level.tray.size());
    s.smallestPiece = 1000;
    for (const rules::TrayPiece& p : level.tray) {
        s.smallestPiece = std::min(s.smallestPiece, static_cast<int>(p.cells.size()));
        s.largestPiece = std::max(s.largestPiece, static_cast<int>(p.cells.size()));
    }
    // Without pieces the minimum would keep its starting value of 1000.
    if (level.tray.empty()) s.smallestPiece = 0;
    const auto cells = level.pieceCells();
    const Solver solver(level.openMask(), cells);
    for (size_t i = 0; i < solver.pieceCount(); ++i) {
        s.placements += static_cast<int>(solver.placements(i).size());
        s.choicePieces += solver.placements(i).size() > 1 ? 1 : 0;
    }
    // Stopping at the second cover measures the work of finding a solution and of showing whether
    // it is the only one. The plan's effort and the comparison between modes both rest on this
    // search order; count() takes another, so its nodes are not interchangeable.
    s.effort = solver.countInOrder(2).nodes;
    s.solutions = solver.count(kSolutionCap, kMeasureBudget).solutions;
    return s;
}

Generator::Generator(Settings settings) : settings_(std::move(settings)) {}

GeneratedLevel Generator::makeLevel(int mode, int scene, int levelNumber) {
    const LevelPlan plan = planFor(settings_, mode, scene, levelNumber);
    // Numbers the slots by mode, then scene, then level: mode 1, scene 2, level 3 gives (5 + 1) *
    // 50 + 2 = 302. This is not the build order, where the same level has index 252.
    const uint64_t slot = static_cast<uint64_t>((mode * kScenes + (scene - 1)) * 50 + (levelNumber - 1));
    Random random(mixSeed(settings_.seed, slot));
    // Needs the same slot of the mode below to be built already, which the order in scene()
    // ensures. The pointer stays valid because nothing is added to scenes_ until this method
    // returns.
    const LevelStats* lower = mode > 0
                                  ? &scenes_[static_cast<size_t>(mode - 1)][static_cast<size_t>(scene - 1)]
                                            [static_cast<size_t>(levelNumber - 1)]
                                                .stats
                                  : nullptr;

    GeneratedLevel best, fallback;
    bool haveBest = false, haveFallback = false;
    int fallbackShortfall = 1 << 30;
    int accepted = 0;
    int attempt = 0;
    for (; attempt < kMaxAttempts && accepted < settings_.candidates; ++attempt) {
        const BoardStyle style = pickStyle(random);
        std::vector<GridPos> board = growBoard(plan.openCells + plan.fixedCells, style, random);
        if (board.empty()) continue;
        std::vector<GridPos> fixed;
        if (!chooseFixed(board, plan.fixedCells, style, random, fixed)) continue;
        std::vector<GridPos> open;
        for (const GridPos& p : board) {
            if (std::find(fixed.begin(), fixed.end(), p) == fixed.end()) open.push_back(p);
        }
        // Taking out the fixed cells can split an area that was connected before.
        if (!connected(open)) continue;
        CutRequest cut{plan.pieces, plan.minSize, plan.maxSize, random.chance(1, 4) ? 2 : 0};
        std::vector<std::vector<GridPos>> pieces = cutPieces(open, cut, random);
        if (pieces.empty()) continue;

        // Solve before laying out the tray: most candidates fail here.
        BoardMask openMask = 0;
        for (const GridPos& p : open) openMask |= rules::boardMaskOf(p);
        const Solver solver(openMask, pieces);
        // Asking for one more than the plan allows tells "exactly the maximum" from "too many":
        // with a maximum of 1, a second cover is enough to reject.
        const SolveResult within = solver.count(static_cast<uint64_t>(plan.maxSolutions) + 1, kMeasureBudget);
        if (!within.complete || within.solutions == 0 ||
            within.solutions > static_cast<uint64_t>(plan.maxSolutions)) {
            continue;
        }
        int choices = 0;
        for (size_t i = 0; i < solver.pieceCount(); ++i) choices += solver.placements(i).size() > 1 ? 1 : 0;
        // Unless mayBePlain allows it, at least two pieces must have more than one possible place.
        if (choices < 2 && !mayBePlain(mode, scene, levelNumber)) continue;

        // Colours: a shuffled set, so levels do not all look alike.
        std::vector<int> colours{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Piece i takes colours[i], so a plan can have at most twelve pieces.
        random.shuffle(colours);
        // From here the piece order no longer matches `solver`, which is not used again; measure()
        // builds its own.
        random.shuffle(pieces);
        const std::vector<std::vector<GridPos>> trayCells = packTray(pieces);
        if (trayCells.empty()) continue;

        Level level;
        level.number = levelNumber;
        std::vector<rules::LevelCell> cells;
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The shared colour is the only link between a tray piece and its cells on the board,
            // and so it also records the solution.
            for (const GridPos& p : pieces[i]) cells.push_back({p, colours[i]});
            level.tray.push_back({colours[i], trayCells[i]});
        }
        for (const GridPos& p : fixed) cells.push_back({p, rules::kFixedColour});
        // Normalise the board's place in the grid, keeping every cell's colour.
        std::vector<GridPos> where;
        for (const auto& c : cells) where.push_back(c.pos);
        std::vector<GridPos> moved = where;
        normalise(moved);
        // normalise() keeps the order of the cells, so moved[i] still belongs to cell i and its
        // colour.
        for (size_t i = 0; i < cells.size(); ++i) cells[i].pos = moved[i];
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
        level.board = std::move(cells);
        std::sort(
            level.tray.begin(), level.tray.end(),
            [](const rules::TrayPiece& a, const rules::TrayPiece& b) { return a.cells[0] < b.cells[0]; });
        if (!trayLayoutFaults(level.tray).empty() || !boardClearanceFaults(level.board).empty()) continue;
        if (keys_.count(levelKey(level))) continue;

        LevelStats stats = measure(level);
        stats.style = style;
        // A level must not be easier than its counterpart in the mode below; equal figures pass.
        // One that fails does not count as accepted, so the search goes on.
        if (lower && (stats.pieces < lower->pieces || stats.openCells < lower->openCells ||
                      stats.effort < lower->effort || stats.solutions > lower->solutions)) {
            // Kept only in case no candidate beats the mode below: the one nearest to it.
            const int shortfall = 1000 * std::max(0, lower->pieces - stats.pieces) +
                                  1000 * std::max(0, lower->openCells - stats.openCells) +
                                  std::max(0, log2x16(lower->effort) - log2x16(stats.effort)) +
                                  (stats.solutions > lower->solutions ? 100 : 0);
            // Missing pieces or open cells outweigh the rest: half the effort (16) with too many
            // solutions (100) makes 116, still better than one piece short (1000).
            if (shortfall < fallbackShortfall) {
                fallbackShortfall = shortfall;
                fallback = {std::move(level), stats, plan, attempt + 1};
                haveFallback = true;
            }
            continue;
        }
        ++accepted;
        // On a tie the earlier candidate stays.
        if (!haveBest || effortDistance(stats, plan) < effortDistance(best.stats, plan)) {
            best = {std::move(level), stats, plan, attempt + 1};
            haveBest = true;
        }
    }
    if (!haveBest) {
        compromises_.push_back(std::string(rules::modeFolderName(mode)) + " scene " + std::to_string(scene) +
                               " level " + std::to_string(levelNumber) + ": no level met the plan in " +
                               std::to_string(attempt) + " attempts" +
                               (haveFallback ? " (kept one a little easier than the mode below)" : ""));
        if (haveFallback) {
            best = std::move(fallback);
        } else {
            // With no candidate at all, the slot is still filled by a level without board or tray,
            // so that later levels keep their index.
            best.plan = plan;
            best.level.number = levelNumber;
        }
    }
    // Replaces the number of the winning attempt with the total spent on the slot.
    best.attempts = attempt;
    keys_.insert(levelKey(best.level));
    return best;
}

const std::vector<GeneratedLevel>& Generator::scene(int mode, int scene,
                                                    const std::function<void(int, int)>& progress) {
    // The index just past the last level of the requested scene: scene 2 of mode 1 gives 200 + 50
    // + 50 = 300. Everything before it is built too, and a scene that is already complete skips
    // the loop.
    const int target = (scene - 1) * kModes * 50 + mode * 50 + 50;
    const int start = nextIndex_;
    while (nextIndex_ < target) {
        // Splits the running index: 252 gives scene 2, mode 1, level 3.
        const int s = nextIndex_ / (kModes * 50) + 1;
        const int m = (nextIndex_ / 50) % kModes;
        const int l = nextIndex_ % 50 + 1;
        scenes_[static_cast<size_t>(m)][static_cast<size_t>(s - 1)].push_back(makeLevel(m, s, l));
        ++nextIndex_;
        if (progress) progress(nextIndex_ - start, target - start);
    }
    return done(mode, scene);
}

void Generator::all(const std::function<void(int, int)>& progress) {
    // The last mode of the last scene ends the build order, so asking for it builds all 1000
    // levels.
    scene(kModes - 1, kScenes, progress);
}

}  // namespace levelkit
