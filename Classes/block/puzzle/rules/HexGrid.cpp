/*
 * Works out hexagon geometry on a grid stored as plain rows and columns, where the parity of a
 * column decides its half-cell offset. Because of that offset a plain row difference does not keep
 * a shape, so anchorLanding corrects it, and footprint and footprintMask send each cell of a piece
 * through it. The connection test builds on neighbours, while the shape comparison works in half
 * rows and needs no parity cases. The functions share no state.
 */
#include "Classes/block/puzzle/rules/HexGrid.h"

#include <algorithm>

namespace rules {

std::vector<GridPos> neighbours(GridPos p) {
    const int r = p.row, c = p.column;
    // Even columns sit lower, so their side neighbours are in the same row and the row below;
    // odd columns reach the row above and their own.
    const int side = (c % 2 == 0) ? 1 : -1;
    return {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}, {r + side, c - 1}, {r + side, c + 1}};
}

bool areNeighbours(GridPos a, GridPos b) {
    for (GridPos n : neighbours(a)) {
        if (n == b) return true;
    }
    return false;
}

// Moves the cell by the anchor-to-target difference, then repairs the row. A repair is needed only
// when anchor and target columns differ in parity and the landing column differs in parity from
// the target. Anchor (0,0), cell (0,1), target (2,1): the plain sum is (2,2), and the odd target
// with an even landing column makes it (1,2).
GridPos anchorLanding(GridPos anchor, GridPos cell, GridPos target) {
    const int dc = cell.column - anchor.column;
    const int dr = cell.row - anchor.row;
    GridPos out{target.row + dr, target.column + dc};
    const bool targetEven = target.column % 2 == 0;
    const bool anchorEven = ((anchor.column % 2) + 2) % 2 == 0;
    if (targetEven != anchorEven) {
        const bool outEven = ((out.column % 2) + 2) % 2 == 0;
        if (targetEven && !outEven) out.row += 1;
        if (!targetEven && outEven) out.row -= 1;
    }
    return out;
}

std::optional<std::vector<GridPos>> footprint(std::span<const GridPos> cells, GridPos target,
                                              BoardMask available) {
    if (cells.empty()) return std::nullopt;
    std::vector<GridPos> out;
    out.reserve(cells.size());
    for (const GridPos& m : cells) {
        const GridPos p = anchorLanding(cells[0], m, target);
        // The board test has to come first: a position such as row 0 column 9 would share bit 9
        // with row 1 column 0, and a negative bit number is no valid shift.
        if (!onBoard(p) || (available & boardMaskOf(p)) == 0) return std::nullopt;
        out.push_back(p);
    }
    return out;
}

BoardMask footprintMask(std::span<const GridPos> cells, GridPos target, BoardMask available) {
    // 0 can stand for failure because a piece that fits sets at least one bit.
    if (cells.empty()) return 0;
    BoardMask mask = 0;
    for (const GridPos& m : cells) {
        const GridPos p = anchorLanding(cells[0], m, target);
        if (!onBoard(p) || (available & boardMaskOf(p)) == 0) return 0;
        mask |= boardMaskOf(p);
    }
    return mask;
}

// Flood fill from the first cell; the set is connected when the count of reached cells equals its
// size.
bool isConnected(std::span<const GridPos> cells) {
    if (cells.empty()) return false;
    std::vector<GridPos> todo{cells[0]};
    std::vector<bool> seen(cells.size(), false);
    seen[0] = true;
    size_t reached = 1;
    while (!todo.empty()) {
        const GridPos p = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!seen[i] && areNeighbours(p, cells[i])) {
                // Marked when pushed, not when popped, so a cell with several reached neighbours
                // is queued and counted once.
                seen[i] = true;
                ++reached;
                todo.push_back(cells[i]);
            }
        }
    }
    return reached == cells.size();
}

namespace {
// The shape as (column, half-row) differences from its first cell in a fixed order.
std::vector<std::pair<int, int>> normalised(std::span<const GridPos> cells) {
    std::vector<std::pair<int, int>> v;
    v.reserve(cells.size());
    for (const GridPos& p : cells) v.emplace_back(p.column, halfRow(p));
    // Sorting makes the result independent of input order and puts the base in front. Cells (0,0)
    // and (0,1) become (0,1) and (1,0), then (0,0) and (1,-1) after the subtraction.
    std::sort(v.begin(), v.end());
    if (!v.empty()) {
        const auto base = v.front();
        for (auto& e : v) e = {e.first - base.first, e.second - base.second};
    }
    return v;
}
}  // namespace

bool sameShape(std::span<const GridPos> a, std::span<const GridPos> b) {
    // Turned or mirrored copies are not tried, and two empty sets count as equal.
    return a.size() == b.size() && normalised(a) == normalised(b);
}

}  // namespace rules
