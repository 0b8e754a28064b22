/*
 * Finds exact covers by depth-first search on 64-bit masks. The constructor renumbers the open
 * cells in search order and files each placement under its first cell; count() then runs a Search
 * that reads these tables and keeps its own progress, so one Solver can be counted repeatedly. Two
 * bit numberings are in use: board bits in placements_ and the returned cover, search-order bits
 * in byFirst_, full_ and the running masks.
 */
#include "tools/levelkit/Solver.h"

#include <algorithm>
#include <bit>

namespace levelkit {

using rules::BoardMask;
using rules::GridPos;

Solver::Solver(BoardMask open, std::span<const std::vector<GridPos>> pieces) {
    // Search order: by column, then by height on screen (half rows), which follows the grid.
    std::vector<GridPos> order;
    for (int bit = 0; bit < rules::kBoardRows * rules::kBoardColumns; ++bit) {
        if (open & (BoardMask{1} << bit)) order.push_back(rules::boardPosOfBit(bit));
    }
    std::sort(order.begin(), order.end(), [](GridPos a, GridPos b) {
        if (a.column != b.column) return a.column < b.column;
        return rules::halfRow(a) < rules::halfRow(b);
    });
    int orderOfBit[64];
    std::fill(std::begin(orderOfBit), std::end(orderOfBit), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        orderOfBit[rules::boardBit(order[i])] = static_cast<int>(i);
        boardBitOfOrder_.push_back(rules::boardBit(order[i]));
    }
    // Shifting by 64 is undefined, so a full 64 cells get all ones directly; 5 cells give 31.
    full_ = order.size() >= 64 ? ~uint64_t{0} : ((uint64_t{1} << order.size()) - 1);
    byFirst_.resize(order.size());

    size_t pieceCells = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieceCells += pieces[i].size();
        std::vector<BoardMask> masks;
        for (const GridPos& target : order) {
            const BoardMask m = rules::footprintMask(pieces[i], target, open);
            // A repeated mask would make the search count the same cover twice.
            if (m && std::find(masks.begin(), masks.end(), m) == masks.end()) masks.push_back(m);
        }
        for (BoardMask m : masks) {
            uint64_t s = 0;
            for (BoardMask rest = m; rest; rest &= rest - 1)
                s |= uint64_t{1} << orderOfBit[std::countr_zero(rest)];
            // Cells 3, 4 and 7 in search order give 8 + 16 + 128 = 152, filed under 3, the lowest
            // set bit.
            byFirst_[static_cast<size_t>(std::countr_zero(s))].push_back({s, static_cast<int>(i)});
        }
        placements_.push_back(std::move(masks));
    }
    balanced_ = pieceCells == order.size();
}

struct Solver::Search {
    const Solver& solver;
    uint64_t limit;
    uint64_t budget;
    SolveResult result;
    std::vector<uint64_t> chosen;  // per piece, search-order mask

    void run(uint64_t filled, uint32_t used) {
        if (filled == solver.full_) {
            if (result.solutions == 0) {
                result.first.clear();
                for (uint64_t s : chosen) {
                    BoardMask m = 0;
                    for (uint64_t rest = s; rest; rest &= rest - 1) {
                        m |= BoardMask{1}
                             << solver.boardBitOfOrder_[static_cast<size_t>(std::countr_zero(rest))];
                    }
                    result.first.push_back(m);
                }
            }
            ++result.solutions;
            return;
        }
        // Everything before this cell is filled, so a placement that fits and covers it must have
        // it as its first cell. This list therefore misses no candidate, and each cover is reached
        // in one order only.
        const int cell = std::countr_zero(~filled);
        for (const Option& o : solver.byFirst_[static_cast<size_t>(cell)]) {
            // used has one bit per piece, so piece indices must stay below 32.
            if ((used >> o.piece) & 1u) continue;
            if (o.mask & filled) continue;
            if (budget && result.nodes >= budget) {
                result.complete = false;
                return;
            }
            ++result.nodes;
            chosen[static_cast<size_t>(o.piece)] = o.mask;
            run(filled | o.mask, used | (1u << o.piece));
            if (result.solutions >= limit || !result.complete) return;
        }
    }
};

SolveResult Solver::count(uint64_t limit, uint64_t nodeBudget) const {
    Search s{
        *this, std::max<uint64_t>(limit, 1), nodeBudget, {}, std::vector<uint64_t>(placements_.size(), 0)};
    // With equal cell counts a full cover has to use up the pieces, so run() needs no test for
    // unused ones. An empty board reports zero solutions.
    if (!balanced_ || full_ == 0) return s.result;
    s.run(0, 0);
    return s.result;
}

}  // namespace levelkit
