// The hexagon grid shared by the board and the tray: positions, neighbours, the anchor
// rule by which a dragged piece keeps its shape, and the footprint of a piece on a board.
// Plain values only; the board's availability is a 63-bit mask (bit row * 9 + column).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rules {

inline constexpr int kBoardRows = 7;
inline constexpr int kBoardColumns = 9;
inline constexpr int kTrayColumns = 19;  // letters of a tray row that the game reads
inline constexpr int kFixedColour = 13;  // letter "n": a cell filled from the start
inline constexpr int kMaxPieceColour = 12;
inline constexpr int kMaxCellsPerPiece = 50;

// A grid position. Columns with an even index are drawn half a cell lower than odd ones.
struct GridPos {
    int row = 0;
    int column = 0;
    constexpr bool operator==(const GridPos&) const = default;
    constexpr auto operator<=>(const GridPos&) const = default;  // reading order
};

using BoardMask = uint64_t;  // one bit per board position, bit boardBit(p)

[[nodiscard]] constexpr bool onBoard(GridPos p) {
    return p.row >= 0 && p.row < kBoardRows && p.column >= 0 && p.column < kBoardColumns;
}
[[nodiscard]] constexpr int boardBit(GridPos p) {
    return p.row * kBoardColumns + p.column;
}
[[nodiscard]] constexpr BoardMask boardMaskOf(GridPos p) {
    return BoardMask{1} << boardBit(p);
}
[[nodiscard]] constexpr GridPos boardPosOfBit(int bit) {
    return {bit / kBoardColumns, bit % kBoardColumns};
}

// The six neighbours of p on the unbounded grid (callers filter by their own bounds).
[[nodiscard]] std::vector<GridPos> neighbours(GridPos p);
[[nodiscard]] bool areNeighbours(GridPos a, GridPos b);

// Height of p in half rows, counted downwards: 2 * row, plus 1 in the lowered (even) columns.
// Two cell sets have the same shape exactly when one is the other moved by a fixed
// (column, half-row) difference.
[[nodiscard]] constexpr int halfRow(GridPos p) {
    return 2 * p.row + (p.column % 2 == 0 ? 1 : 0);
}

// The anchor rule: where the piece cell `cell` lands when the piece's anchor cell `anchor`
// is put on `target`. The result may lie off the grid; callers check.
[[nodiscard]] GridPos anchorLanding(GridPos anchor, GridPos cell, GridPos target);

// The cells a piece covers with its anchor (cells[0]) on `target`, in the piece's cell order,
// or nothing when the target or any landing position is off the board or not in `available`.
[[nodiscard]] std::optional<std::vector<GridPos>> footprint(std::span<const GridPos> cells, GridPos target,
                                                            BoardMask available);
// The same as a mask (0 when the piece does not fit there).
[[nodiscard]] BoardMask footprintMask(std::span<const GridPos> cells, GridPos target, BoardMask available);

// True when `cells` form one connected group on the grid (an empty set is not connected).
[[nodiscard]] bool isConnected(std::span<const GridPos> cells);

// True when the two cell sets (any order) have the same shape under the anchor rule.
[[nodiscard]] bool sameShape(std::span<const GridPos> a, std::span<const GridPos> b);

}  // namespace rules
