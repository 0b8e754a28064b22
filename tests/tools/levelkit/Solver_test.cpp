#include "tools/levelkit/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "tools/levelkit/Curve.h"
#include "tools/levelkit/LevelSource.h"
#include "tools/levelkit/Random.h"

namespace levelkit {
namespace {

using rules::BoardMask;
using rules::GridPos;
using Cells = std::vector<GridPos>;

BoardMask maskOf(const Cells& cells) {
    BoardMask m = 0;
    for (const GridPos& p : cells) m |= rules::boardMaskOf(p);
    return m;
}

// Both searches must agree; the count is returned.
uint64_t count(const Cells& board, const std::vector<Cells>& pieces, uint64_t limit = 1000) {
    const Solver solver(maskOf(board), pieces);
    const uint64_t solutions = solver.count(limit).solutions;
    EXPECT_EQ(solver.countInOrder(limit).solutions, solutions);
    return solutions;
}

// The cover is one of each piece's placements, disjoint, over exactly the open cells.
void expectCover(const Solver& solver, BoardMask open, const std::vector<BoardMask>& first,
                 const std::string& what) {
    ASSERT_EQ(first.size(), solver.pieceCount()) << what;
    BoardMask covered = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const auto& places = solver.placements(i);
        EXPECT_NE(std::find(places.begin(), places.end(), first[i]), places.end()) << what << " piece " << i;
        EXPECT_EQ(first[i] & covered, 0u) << what << " piece " << i;
        covered |= first[i];
    }
    EXPECT_EQ(covered, open) << what;
}

struct KnownBoard {
    const char* name;
    Cells board;
    std::vector<Cells> pieces;
    uint64_t solutions;
};

TEST(Solver, HandMadeBoardsWithKnownCounts) {
    const KnownBoard cases[] = {
        {"a domino on its own area", {{2, 3}, {3, 3}}, {{{0, 0}, {1, 0}}}, 1},
        {"a domino of the wrong slant", {{2, 3}, {2, 4}}, {{{0, 0}, {1, 0}}}, 0},
        // (0,0)-(0,1) rises to the right; so does (1,1)-(0,2) after an odd shift: same shape.
        {"odd column shift keeps a rising pair", {{1, 1}, {0, 2}}, {{{0, 0}, {0, 1}}}, 1},
        {"a falling pair is another shape", {{1, 1}, {1, 2}}, {{{0, 0}, {0, 1}}}, 0},
        {"a column of three: domino and single, either way up",
         {{0, 4}, {1, 4}, {2, 4}},
         {{{0, 0}, {1, 0}}, {{5, 5}}},
         2},
        {"two like dominoes count as two covers",
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}},
         {{{0, 0}, {1, 0}}, {{3, 3}, {4, 3}}},
         2},
        {"three singles on three cells", {{0, 0}, {0, 1}, {0, 2}}, {{{0, 0}}, {{1, 1}}, {{2, 2}}}, 6},
        {"too few cells for the pieces", {{0, 0}, {1, 0}}, {{{0, 0}}, {{0, 2}}, {{0, 4}}}, 0},
        // Two columns of three and two like vertical triples: they can only swap columns.
        {"two like triples in a six-cell block",
         {{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}},
         {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}},
         2},
        {"a vertical pair and a single in a corner of three",
         {{0, 1}, {1, 1}, {0, 2}},
         {{{0, 0}, {1, 0}}, {{4, 4}}},
         1},
        {"the same corner with a slanted pair", {{0, 1}, {1, 1}, {0, 2}}, {{{1, 1}, {0, 2}}, {{4, 4}}}, 1},
        {"a fixed cell splits the column", {{0, 4}, {2, 4}}, {{{0, 0}, {1, 0}}}, 0},
    };
    for (const KnownBoard& c : cases) EXPECT_EQ(count(c.board, c.pieces), c.solutions) << c.name;
}

TEST(Solver, StopsAtTheLimitAndReportsEffort) {
    const Cells row{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    const std::vector<Cells> singles{{{0, 0}}, {{0, 1}}, {{0, 2}}, {{0, 3}}};
    const Solver solver(maskOf(row), singles);
    using Search = SolveResult (Solver::*)(uint64_t, uint64_t) const;
    for (Search search : {&Solver::count, &Solver::countInOrder}) {
        EXPECT_EQ((solver.*search)(1000, 0).solutions, 24u);
        const SolveResult two = (solver.*search)(2, 0);
        EXPECT_EQ(two.solutions, 2u);
        EXPECT_GE(two.nodes, 4u);
        EXPECT_LT(two.nodes, (solver.*search)(1000, 0).nodes);
        expectCover(solver, maskOf(row), two.first, "row of singles");
        const SolveResult cut = (solver.*search)(1000, 5);
        EXPECT_FALSE(cut.complete);
        EXPECT_LE(cut.nodes, 5u);
        EXPECT_LT(cut.solutions, 24u);
    }
}

// An empty tray piece covers nothing and is never placed; a piece that fits nowhere leaves
// no cover.
TEST(Solver, EmptyAndHomelessPieces) {
    const Cells column{{0, 4}, {1, 4}};
    const std::vector<Cells> withEmpty{{}, {{0, 0}, {1, 0}}};
    const Solver solver(maskOf(column), withEmpty);
    const SolveResult r = solver.count(10);
    EXPECT_EQ(r.solutions, 1u);
    ASSERT_EQ(r.first.size(), 2u);
    EXPECT_EQ(r.first[0], 0u);
    EXPECT_EQ(r.first[1], maskOf(column));
    EXPECT_EQ(solver.countInOrder(10).solutions, 1u);
    // A slanted pair and a single on a vertical pair: cells balance, the pair fits nowhere.
    EXPECT_EQ(count(column, {{{0, 0}, {0, 1}}}), 0u);
}

// Calls `check(level, what)` for every committed level, `what` naming it ("Easy 1-7").
void forEachCommittedLevel(const std::function<void(const Level&, const std::string&)>& check) {
    for (int m = 0; m < kModes; ++m) {
        for (int s = 1; s <= kScenes; ++s) {
            std::string error;
            const auto scene = loadScene(std::string(QV_SOURCE_DIR) + "/assets/xml", m, s, error);
            ASSERT_TRUE(scene) << error;
            for (const Level& level : *scene)
                check(level, std::string(rules::modeFolderName(m)) + " " + std::to_string(s) + "-" +
                                 std::to_string(level.number));
        }
    }
}

// Every committed level: the fast search counts what the first-open-cell search counts, and
// a level with one cover gets back exactly the committed solution (its board colours).
TEST(Solver, CommittedLevelsCountTheSameByBothSearches) {
    int levels = 0, single = 0;
    forEachCommittedLevel([&](const Level& level, const std::string& what) {
        const auto pieces = level.pieceCells();
        const Solver solver(level.openMask(), pieces);
        const SolveResult fast = solver.count(1000);
        const SolveResult ordered = solver.countInOrder(1000);
        ASSERT_TRUE(fast.complete && ordered.complete) << what;
        EXPECT_EQ(fast.solutions, ordered.solutions) << what;
        EXPECT_EQ(solver.count(2).solutions, std::min<uint64_t>(ordered.solutions, 2)) << what;
        ASSERT_GE(fast.solutions, 1u) << what;
        expectCover(solver, level.openMask(), fast.first, what);
        if (fast.solutions == 1) {
            ++single;
            for (size_t i = 0; i < level.tray.size(); ++i) {
                BoardMask committed = 0;
                for (const GridPos& p : rules::cellsOfColour(level.board, level.tray[i].colour))
                    committed |= rules::boardMaskOf(p);
                EXPECT_EQ(fast.first[i], committed) << what << " piece " << i;
            }
        }
        ++levels;
    });
    EXPECT_EQ(levels, 1000);
    EXPECT_EQ(single, 991);
}

// The plain build of the search and the one with the x86-64 bit instructions (the one this
// processor runs when it has them) search alike: the same covers, placements tried and first
// cover on every committed level, and the same cut when the budget runs out.
TEST(Solver, BothBuildsOfTheSearchAgree) {
    struct Plain {
        Plain() { Solver::usePlainSearch(true); }
        ~Plain() { Solver::usePlainSearch(false); }
    };
    forEachCommittedLevel([&](const Level& level, const std::string& what) {
        const auto pieces = level.pieceCells();
        const Solver solver(level.openMask(), pieces);
        for (const uint64_t budget : {uint64_t{0}, uint64_t{7}}) {
            const SolveResult usual = solver.count(1000, budget);
            SolveResult plain;
            {
                const Plain scoped;
                plain = solver.count(1000, budget);
            }
            EXPECT_EQ(plain.solutions, usual.solutions) << what;
            EXPECT_EQ(plain.nodes, usual.nodes) << what;
            EXPECT_EQ(plain.complete, usual.complete) << what;
            EXPECT_EQ(plain.first, usual.first) << what;
        }
    });
}

// An independent count: every assignment of translations (column, half-row moves) to
// pieces, tried one piece after another, without the anchor rule or the cell order.
uint64_t bruteForce(const Cells& board, const std::vector<Cells>& pieces) {
    std::set<std::pair<int, int>> cells;
    for (const GridPos& p : board) cells.insert({p.column, rules::halfRow(p)});
    std::vector<std::vector<std::set<std::pair<int, int>>>> options(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (int dc = -20; dc <= 20; ++dc) {
            for (int dy = -30; dy <= 30; ++dy) {
                // Even columns have odd half-rows and odd columns even ones, so only moves with an
                // even sum land on cells. From column 0, half-row 1, the move (1, 1) reaches
                // column 1, half-row 2, which is row 1; the move (1, 0) would reach half-row 1,
                // where column 1 has no cell.
                if ((dc + dy) % 2 != 0) continue;
                std::set<std::pair<int, int>> placed;
                bool ok = true;
                for (const GridPos& p : pieces[i]) {
                    std::pair<int, int> q{p.column + dc, rules::halfRow(p) + dy};
                    ok = ok && cells.count(q);
                    placed.insert(q);
                }
                if (ok) options[i].push_back(placed);
            }
        }
    }
    uint64_t total = 0;
    std::set<std::pair<int, int>> used;
    auto rec = [&](auto& self, size_t i) -> void {
        if (i == pieces.size()) {
            // Options lie inside the board and overlaps are refused, so equal sizes mean that no
            // cell is left open.
            total += used.size() == cells.size() ? 1 : 0;
            return;
        }
        for (const auto& o : options[i]) {
            if (std::any_of(o.begin(), o.end(), [&](const auto& q) { return used.count(q); })) continue;
            used.insert(o.begin(), o.end());
            self(self, i + 1);
            for (const auto& q : o) used.erase(q);
        }
    };
    rec(rec, 0);
    return total;
}

TEST(Solver, AgreesWithBruteForceOnRandomSmallBoards) {
    Random random(7);
    int nonZero = 0;
    for (int round = 0; round < 60; ++round) {
        // A 3 x 4 window of the grid, cut into random pieces by stripes of random lengths.
        const int r0 = random.range(0, 4), c0 = random.range(0, 5);
        Cells board;
        for (int c = c0; c < c0 + 4; ++c) {
            for (int r = r0; r < r0 + 3; ++r) board.push_back({r, c});
        }
        std::vector<Cells> pieces;
        Cells current;
        for (const GridPos& p : board) {
            current.push_back(p);
            // Cells come column by column, so a piece may run from the bottom of one column to the
            // top of the next and need not be connected. Sizes are 2 or 3, except that the last
            // piece may be a single cell.
            if (current.size() >= 2 && (random.chance(1, 2) || current.size() == 3)) {
                pieces.push_back(current);
                current.clear();
            }
        }
        if (!current.empty()) pieces.push_back(current);
        const uint64_t expected = bruteForce(board, pieces);
        nonZero += expected > 0 ? 1 : 0;
        EXPECT_EQ(count(board, pieces, 1u << 30), expected) << "round " << round;
    }
    EXPECT_EQ(nonZero, 60);  // the pieces were cut from the board, so each has a cover
}

}  // namespace
}  // namespace levelkit
