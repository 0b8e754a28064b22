/*
 * Turns a board and its pieces into bit tables of placements, then counts the covers by searching
 * over them. The constructor does the rule work once: it numbers the open cells in search order
 * and rewrites each placement as a mask over those numbers. It stores them twice, grouped by first
 * cell for countInOrder() and packed into flat tables for count(). Both counts are const and read
 * what the constructor left, keeping their progress outside the solver. A cover is found in search
 * terms and turned back into board masks in tray order at the end.
 */
#include "tools/levelkit/Solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

#include "tools/levelkit/SolverSearch.h"

namespace levelkit {

using rules::BoardMask;
using rules::GridPos;

// Works in two numberings that must not be mixed: board bits, as the rules use them, and
// search-order bits, where bit 0 is the first open cell. Pieces likewise have a tray index and, if
// they have cells, a searched index.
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
    // The inverse of order, from board bit to search position. Cells that are not open keep -1, so
    // the shift that uses it further down relies on every placement lying within the open cells.
    int orderOfBit[64];
    std::fill(std::begin(orderOfBit), std::end(orderOfBit), -1);
    for (size_t i = 0; i < order.size(); ++i) orderOfBit[rules::boardBit(order[i])] = static_cast<int>(i);
    // One bit per open cell: 3 cells give 0b111. Shifting a 64-bit value by 64 is undefined, hence
    // the separate case.
    full_ = order.size() >= 64 ? ~uint64_t{0} : ((uint64_t{1} << order.size()) - 1);
    byFirst_.resize(order.size());

    // The tables, built here and then laid out one after another.
    std::vector<uint64_t> optionMasks, allPlaced, coverOf, clashOf, rootCounts, pieceCounts, firstMask,
        trayIndex, boardBit, boards;
    size_t pieceCells = 0, mostPlaced = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieceCells += pieces[i].size();
        std::vector<BoardMask> masks;
        for (const GridPos& target : order) {
            const BoardMask m = rules::footprintMask(pieces[i], target, open);
            if (m && std::find(masks.begin(), masks.end(), m) == masks.end()) masks.push_back(m);
        }
        // An empty piece gets no searched index, but its empty placement list is still stored, so
        // placements_ stays indexed by tray position.
        if (!pieces[i].empty()) {
            const int searched = static_cast<int>(trayIndex.size());
            trayIndex.push_back(i);
            firstMask.push_back(optionMasks.size());
            for (BoardMask m : masks) {
                uint64_t s = 0;
                for (BoardMask rest = m; rest; rest &= rest - 1)
                    s |= uint64_t{1} << orderOfBit[std::countr_zero(rest)];
                // The lowest set bit is the placement's first cell in search order, so each
                // placement is filed under exactly one cell.
                byFirst_[static_cast<size_t>(std::countr_zero(s))].push_back({s, searched});
                optionMasks.push_back(s);
                boards.push_back(m);
            }
            // One target per open cell, duplicates dropped: never more than 63 placements.
            allPlaced.push_back(masks.size() >= 64 ? ~uint64_t{0} : (uint64_t{1} << masks.size()) - 1);
            mostPlaced = std::max(mostPlaced, masks.size());
        }
        placements_.push_back(std::move(masks));
    }
    searched_ = trayIndex.size();
    // Also false from kMaxPieces non-empty pieces up, which keeps every searched index inside the
    // chosen array of the ordered search.
    balanced_ = pieceCells == order.size() && searched_ < kMaxPieces;
    const size_t placed = optionMasks.size();
    // A closing entry, so that the last piece's range has an end too: pieces with 3 and 5
    // placements give 0, 3, 8.
    firstMask.push_back(placed);
    auto placementsOf = [&](size_t k) { return std::pair{firstMask[k], firstMask[k + 1]}; };
    // The placements covering each cell on the empty board, as bit planes of the count.
    // The same for each piece alone.
    auto addTo = [](uint64_t* planes, uint64_t m) {
        // A ripple-carry add on all 64 cells at once: plane j holds bit j of each cell's count,
        // and m carries on to the next plane. A cell at 3 (planes 1, 1, 0) becomes 4 (0, 0, 1). A
        // carry out of the last plane is lost, so kCountPlanes must be enough for the largest
        // count.
        for (int j = 0; j < kCountPlanes; ++j) {
            const uint64_t p = planes[j];
            planes[j] = p ^ m;
            m &= p;
        }
    };
    rootCounts.assign(kCountPlanes, 0);
    pieceCounts.assign(kCountPlanes * searched_, 0);
    coverOf.assign(order.size() * searched_, 0);
    for (size_t k = 0; k < searched_; ++k) {
        const auto [first, end] = placementsOf(k);
        for (uint64_t j = first; j < end; ++j) {
            addTo(rootCounts.data(), optionMasks[j]);
            addTo(&pieceCounts[k * kCountPlanes], optionMasks[j]);
            // Sets number a piece's placements from 0, hence j - first, while optionMasks numbers
            // them across all pieces.
            for (uint64_t rest = optionMasks[j]; rest; rest &= rest - 1)
                coverOf[static_cast<size_t>(std::countr_zero(rest)) * searched_ + k] |= uint64_t{1}
                                                                                        << (j - first);
        }
    }
    // Per placement, per piece: that piece's placements sharing a cell with it.
    clashOf.assign(placed * searched_, 0);
    // Joins the cover rows of the placement's cells. For its own piece the set includes the
    // placement itself.
    for (size_t o = 0; o < placed; ++o) {
        for (uint64_t rest = optionMasks[o]; rest; rest &= rest - 1) {
            const uint64_t* row = &coverOf[static_cast<size_t>(std::countr_zero(rest)) * searched_];
            for (size_t k = 0; k < searched_; ++k) clashOf[o * searched_ + k] |= row[k];
        }
    }
    // Eight board bits to a word, one byte each: cell 10 lies in word 1, shifted by 16.
    boardBit.assign((order.size() + 7) / 8, 0);
    for (size_t i = 0; i < order.size(); ++i)
        boardBit[i / 8] |= static_cast<uint64_t>(rules::boardBit(order[i])) << (8 * (i % 8));

    // The order must match the Table enum, whose values index offsets_. kMasks has to stay first,
    // at offset 0, because the padding below is measured from the start of table_.
    const std::vector<uint64_t>* parts[kTables] = {&optionMasks, &rootCounts, &pieceCounts, &firstMask,
                                                   &trayIndex,   &boardBit,   &boards};
    for (int t = 0; t < kTables; ++t) {
        offsets_[t] = static_cast<uint32_t>(table_.size());
        table_.insert(table_.end(), parts[t]->begin(), parts[t]->end());
    }
    // Room past the last piece's placements for a branch-free read at its last set bit.
    table_.resize(std::max(table_.size(), placed + 64), 0);
    const std::vector<uint64_t>* sets[kSetTables] = {&allPlaced, &coverOf, &clashOf};
    for (int t = 0; t < kSetTables; ++t) {
        // With at most 32 placements per piece no set has a bit above 31, so narrowing to 32 bits
        // loses nothing. Only one of the two vectors is filled, and count() tells the width by
        // whether wideSets_ is empty.
        if (mostPlaced <= 32) {
            setOffsets_[t] = static_cast<uint32_t>(narrowSets_.size());
            narrowSets_.insert(narrowSets_.end(), sets[t]->begin(), sets[t]->end());
        } else {
            setOffsets_[t] = static_cast<uint32_t>(wideSets_.size());
            wideSets_.insert(wideSets_.end(), sets[t]->begin(), sets[t]->end());
        }
    }
}

// Here chosen holds indices into the whole placement list, one per searched piece. Empty pieces
// keep mask 0 in the result.
std::vector<BoardMask> Solver::boardMasksOf(std::span<const uint64_t> chosen) const {
    std::vector<BoardMask> out(placements_.size(), 0);
    const uint64_t* trayIndex = table_.data() + offsets_[kTrayIndex];
    const uint64_t* boards = table_.data() + offsets_[kBoards];
    for (size_t k = 0; k < searched_; ++k) out[trayIndex[k]] = boards[chosen[k]];
    return out;
}

// Here chosen holds search-order masks, so each cell is translated back through its byte in
// kBoardBit.
std::vector<BoardMask> Solver::boardMasks(std::span<const uint64_t> chosen) const {
    std::vector<BoardMask> out(placements_.size(), 0);
    const uint64_t* trayIndex = table_.data() + offsets_[kTrayIndex];
    const uint64_t* boardBit = table_.data() + offsets_[kBoardBit];
    for (size_t k = 0; k < searched_; ++k) {
        BoardMask m = 0;
        for (uint64_t rest = chosen[k]; rest; rest &= rest - 1) {
            const auto cell = static_cast<unsigned>(std::countr_zero(rest));
            m |= BoardMask{1} << ((boardBit[cell / 8] >> (8 * (cell % 8))) & 0xffu);
        }
        out[trayIndex[k]] = m;
    }
    return out;
}

// The first open cell in search order, every option that covers it.
struct Solver::OrderedSearch {
    const Solver& solver;
    uint64_t limit;
    uint64_t budget;
    SolveResult result;
    uint64_t chosen[kMaxPieces] = {};  // per searched piece, search-order mask

    void run(uint64_t filled, uint64_t used) {
        // Since the piece cells and open cells are equal in number, a full board means every
        // searched piece is placed and all of chosen is current.
        if (filled == solver.full_) {
            if (result.solutions == 0) result.first = solver.boardMasks({chosen, solver.searched_});
            ++result.solutions;
            return;
        }
        // The lowest unfilled cell: filled 0b1011 gives cell 2. All cells before it are filled, so
        // a placement that covers it without overlap must have it as first cell, and its byFirst_
        // group is enough.
        const int cell = std::countr_zero(~filled);
        for (const Option& o : solver.byFirst_[static_cast<size_t>(cell)]) {
            if ((used >> o.piece) & 1u) continue;
            if (o.mask & filled) continue;
            // A budget of 0 means no limit. The test comes before the count, so nodes never
            // exceeds the budget, and complete turns false only when a further placement was
            // waiting to be tried.
            if (budget && result.nodes >= budget) {
                result.complete = false;
                return;
            }
            ++result.nodes;
            // Needs no undoing on the way back: filled and used are passed by value, and the next
            // option tried for this piece overwrites the entry.
            chosen[o.piece] = o.mask;
            run(filled | o.mask, used | (uint64_t{1} << o.piece));
            if (result.solutions >= limit || !result.complete) return;
        }
    }
};

// Built in SolverFast.cpp.
extern template SolveResult Solver::countWith<uint32_t, 1>(const uint32_t*, uint64_t, uint64_t) const;
extern template SolveResult Solver::countWith<uint64_t, 1>(const uint64_t*, uint64_t, uint64_t) const;

namespace {
// Shared by every solver in the process. Relaxed order is enough because no other data depends on
// the flag.
std::atomic<bool> plainSearch{false};

// The search built with the bit instructions runs where the processor has them.
bool withBitInstructions() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return has && !plainSearch.load(std::memory_order_relaxed);
#else
    return false;
#endif
}
}  // namespace

// Takes effect from the next count(); one already searching has made its choice.
void Solver::usePlainSearch(bool plain) {
    plainSearch.store(plain, std::memory_order_relaxed);
}

// An unbalanced level or one without open cells gives 0 solutions with complete still true, as
// nothing was cut short.
SolveResult Solver::count(uint64_t limit, uint64_t nodeBudget) const {
    if (!balanced_ || full_ == 0) return {};
    // The search jumps about the cover and clash tables, one cold line after another when
    // the solver was made long ago: ask for all of them at once.
    for (size_t k = 0; k < offsets_[kBoards]; k += 8) __builtin_prefetch(&table_[k]);
    const bool fast = withBitInstructions();
    if (!wideSets_.empty()) {
        // Steps of 8 words here and 16 half-size ones below are both 64 bytes, one cache line on
        // common processors.
        for (size_t k = 0; k < wideSets_.size(); k += 8) __builtin_prefetch(&wideSets_[k]);
        return fast ? countWith<uint64_t, 1>(wideSets_.data(), limit, nodeBudget)
                    : countWith<uint64_t, 0>(wideSets_.data(), limit, nodeBudget);
    }
    for (size_t k = 0; k < narrowSets_.size(); k += 16) __builtin_prefetch(&narrowSets_[k]);
    return fast ? countWith<uint32_t, 1>(narrowSets_.data(), limit, nodeBudget)
                : countWith<uint32_t, 0>(narrowSets_.data(), limit, nodeBudget);
}

// A limit of 0 is raised to 1. The early return gives the same empty result as count().
SolveResult Solver::countInOrder(uint64_t limit, uint64_t nodeBudget) const {
    OrderedSearch s{*this, std::max<uint64_t>(limit, 1), nodeBudget, {}};
    if (!balanced_ || full_ == 0) return s.result;
    s.run(0, 0);
    // The explicit move is needed because a member of a local is otherwise copied on return, with
    // its vector of masks.
    return std::move(s.result);
}

}  // namespace levelkit
