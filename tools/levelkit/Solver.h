// Counts the ways to cover a board's open cells with its pieces, each used once and moved
// only as the anchor rule allows (no rotation). Placements come from the shared footprint
// rule; the search fills the first open cell in a fixed order and backtracks.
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
    // that many placements (complete = false).
    SolveResult count(uint64_t limit, uint64_t nodeBudget = 0) const;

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
        int piece;
    };
    struct Search;

    bool balanced_ = true;
    std::vector<std::vector<rules::BoardMask>> placements_;
    // Cells renumbered column by column (top to bottom), so the first open cell scans a
    // narrow front; options grouped by their first cell in that order.
    std::vector<int> boardBitOfOrder_;
    uint64_t full_ = 0;
    std::vector<std::vector<Option>> byFirst_;
};

}  // namespace levelkit
