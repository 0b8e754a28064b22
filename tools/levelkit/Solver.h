// Counts the ways to cover a board's open cells with its pieces, each used once and moved
// only as the anchor rule allows (no rotation). Placements come from the shared footprint
// rule. Two searches share them:
//  - count() branches on whatever is most constrained (the open cell fewest remaining
//    placements cover, or the piece with fewest places left) and gives up on a branch as
//    soon as some open cell or piece has nothing left: the fast one, for every check. Its
//    last few pieces go through the first open cell without counts.
//  - countInOrder() always fills the first open cell column by column, as a player working
//    across the board would. Its placements tried are the level's effort figure, which the
//    level curve is tuned to, so it stays exactly as it is.
// Both count covers with like pieces swapped as different covers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"

namespace levelkit {

struct SolveResult {
    uint64_t solutions = 0;               // capped at the limit
    uint64_t nodes = 0;                   // placements tried: the search effort
    bool complete = true;                 // false when the node budget ran out first
    std::vector<rules::BoardMask> first;  // the first cover found, one mask per piece
};

class Solver {
public:
    // `open` are the cells to cover (board cells that are not fixed); each piece is given by
    // its cells in tray order, the anchor first.
    Solver(rules::BoardMask open, std::span<const std::vector<rules::GridPos>> pieces);

    // Counts covers up to `limit` (at least 1). A non-zero nodeBudget stops the search after
    // that many placements (complete = false). Allocates nothing but the result.
    SolveResult count(uint64_t limit, uint64_t nodeBudget = 0) const;

    // count() runs a build of its search made with the x86-64 bit instructions where the
    // processor has them; this makes it run the plain build instead (to compare the two).
    static void usePlainSearch(bool plain);

    // The same count by the first-open-cell search; its `nodes` is the level's effort.
    SolveResult countInOrder(uint64_t limit, uint64_t nodeBudget = 0) const;

    // Where piece i can go on the empty board (its footprint masks, no duplicates).
    [[nodiscard]] const std::vector<rules::BoardMask>& placements(size_t piece) const {
        return placements_[piece];
    }
    [[nodiscard]] size_t pieceCount() const { return placements_.size(); }
    // False when the piece cells and the open cells differ in number: nothing can cover.
    [[nodiscard]] bool balanced() const { return balanced_; }

private:
    struct Option {
        uint64_t mask;  // in search order bits
        int piece;      // index among the pieces with cells
    };
    struct OrderedSearch;
    // kBuild tells the two builds of the search apart (see SolverSearch.h): 0 for any
    // processor, 1 with the x86-64 bit instructions.
    template <typename Set, int kBuild>
    struct Search;
    template <typename Set, int kBuild>
    SolveResult countWith(const Set* sets, uint64_t limit, uint64_t nodeBudget) const;

    [[nodiscard]] std::vector<rules::BoardMask> boardMasks(std::span<const uint64_t> chosen) const;
    // The same from the placements' indices.
    [[nodiscard]] std::vector<rules::BoardMask> boardMasksOf(std::span<const uint64_t> chosen) const;

    bool balanced_ = true;
    std::vector<std::vector<rules::BoardMask>> placements_;
    uint64_t full_ = 0;
    // The pieces with cells (an empty one covers nothing and is never placed).
    size_t searched_ = 0;
    // The first-open-cell search: options grouped by their first cell in search order.
    std::vector<std::vector<Option>> byFirst_;
    // The constrained search: each searched piece's placements (at most one per board
    // position, so at most 63) as one set of them per piece, in search order bits. A set is
    // 32 bits when no piece has more than 32 placements (most levels), else 64, so that the
    // tables of a level take few cache lines: a count is mostly waiting for them.
    // Everything a count reads lies in table_ (below, offsets_) and in one of the set
    // tables (setOffsets_), two blocks found straight from the solver.
    enum Table {
        kMasks,        // the placements, piece after piece, in search order bits
        kRootCounts,   // placements per cell on the empty board, bit planes
        kPieceCounts,  // per piece, the counts of its placements alone
        kFirstMask,    // per piece, where its placements start among kMasks
        kTrayIndex,    // per piece, its index in the tray
        kBoardBit,     // per cell in search order, its board bit (a byte each)
        kBoards,       // the placements as board masks, read only for the cover found
        kTables,
    };
    enum SetTable {
        kAllPlaced,  // per piece, the set of all its placements
        kCoverOf,    // per cell (search order), per piece: placements on it
        kClashOf,    // per placement, per piece: its placements sharing a cell
        kSetTables,
    };
    std::vector<uint64_t> table_;
    std::vector<uint32_t> narrowSets_;  // when every piece has at most 32 placements
    std::vector<uint64_t> wideSets_;    // otherwise
    uint32_t offsets_[kTables] = {};
    uint32_t setOffsets_[kSetTables] = {};
};

}  // namespace levelkit
