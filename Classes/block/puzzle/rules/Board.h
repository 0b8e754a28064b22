// The state of one level in play, as plain data: the board's cells (solution colour,
// position, fill), the tray's pieces (cells, home, touch area, placed or not), the colour
// lists and the drop target shown for the dragged piece. Every rule of play is a function
// here (picking, the drop-target search, placing, lifting, reset, hints, the skip's
// targets), so the game's board layer only draws this state and a test or a tool can play
// a level without a scene.
//
// Positions are in the board layer's units: the board is laid out in an area of `area`
// (the play area, GridGeometry), cells of size `frame`; tray positions are touch-bar units.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "Classes/block/puzzle/rules/HexGrid.h"
#include "Classes/block/puzzle/rules/LevelElement.h"

namespace rules {

inline constexpr qv::Vec2 kAnchorCorrection{45, 40};  // added to the anchor cell's origin
inline constexpr float kSnapDistance = 80;            // candidates lie strictly closer
inline constexpr int kColourListSize = 13;

struct BoardCell {
    GridPos pos;
    int color = 0;      // solution colour, 1..13 (13: fixed)
    qv::Vec2 position;  // centre in the board layer
    int fillColor = 0;  // colour of the piece that covers (or last covered) it
    bool filled = false;
    bool fixed = false;
    bool hinted = false;
};

struct Piece {
    int color = 0;
    std::vector<GridPos> cells;       // tray grid, reading order; cells[0] is the anchor
    std::vector<qv::Vec2> cellSpots;  // each cell's tray position minus the home
    TrayArea area;                    // the touch area; area.centre is the home
    bool placed = false;              // lies on the board (hidden in the tray)
};

// A hint: entry `entry` of the board's colour list, colour `color`.
struct Hint {
    int entry = -1;
    int color = 0;
};

class Board {
public:
    // The board and tray of a level. The elements must have passed the loader's checks
    // (rows within the limits); anything beyond the grid is ignored.
    static Board fromLevel(const LevelElement& board, const LevelElement& tray, qv::Size frame,
                           qv::Size area);

    // ---- What is there ----
    [[nodiscard]] const std::vector<BoardCell>& cells() const { return cells_; }
    [[nodiscard]] const BoardCell* cell(GridPos p) const;
    [[nodiscard]] const std::vector<Piece>& pieces() const { return pieces_; }  // tray order
    [[nodiscard]] const Piece* piece(int color) const;
    [[nodiscard]] const std::vector<qv::Vec2>& trayPlaces() const { return trayPlaces_; }  // grey hexagons
    // The colour lists (at most 13 entries each) and the colour count the tray was built with.
    [[nodiscard]] const std::vector<int>& mapColors() const { return mapColors_; }
    [[nodiscard]] const std::vector<int>& trayColors() const { return trayColors_; }
    [[nodiscard]] int colorCount() const { return colorCount_; }
    [[nodiscard]] bool colorHinted(int entry) const;
    [[nodiscard]] qv::Size frame() const { return frame_; }
    [[nodiscard]] qv::Size area() const { return area_; }

    // ---- Picking ----
    // The placed cell (filled, not fixed) whose picture strictly contains `p`, first in
    // reading order; null when none.
    [[nodiscard]] const BoardCell* placedCellAt(qv::Vec2 p) const;
    // The colour of the first piece in tray order that is not placed and whose touch area
    // strictly contains `t` (touch-bar units); 0 when none.
    [[nodiscard]] int trayPieceAt(qv::Vec2 t) const;

    // ---- Dragging ----
    // Where piece `color` would land with its anchor cell's origin at `anchorOrigin`: the
    // footprint (piece cell order) at the empty cell nearest to the anchor point, strictly
    // within the snap distance, at which every cell of the piece finds an empty cell;
    // ties go to the first in reading order. Empty when there is none.
    [[nodiscard]] std::vector<GridPos> dropTarget(int color, qv::Vec2 anchorOrigin) const;
    // The drop target shown while dragging ("can place" when not empty).
    void setPreview(std::vector<GridPos> cells) { preview_ = std::move(cells); }
    void clearPreview() { preview_.clear(); }
    [[nodiscard]] bool canPlace() const { return !preview_.empty(); }
    [[nodiscard]] const std::vector<GridPos>& preview() const { return preview_; }
    [[nodiscard]] bool isSelected(GridPos p) const;

    // Covers the preview's cells with piece `color` and clears the preview; the piece is
    // placed. Nothing happens without a preview.
    void place(int color);
    // Takes a placed piece off the board: every cell of that fill colour becomes empty
    // (its fill colour is kept) and the piece is no longer placed.
    void lift(int fillColor);
    [[nodiscard]] bool allFilled() const;
    // Empties every cell that is not fixed (fill colour 0) and takes every piece off.
    void reset();

    // ---- Skip ----
    // The centre of the solution cells of `color` (not fixed), or nothing when it has none.
    [[nodiscard]] std::optional<qv::Vec2> solutionCentre(int color) const;
    // Covers the solution cells of `color` with its own piece; the piece is placed.
    void fillSolution(int color);

    // ---- Hints ----
    // The next colour a hint reveals: the first entry of the colour list not yet revealed
    // whose cells (not fixed, not hinted) are not all covered by their own colour.
    [[nodiscard]] std::optional<Hint> nextHint() const;
    // Marks the hint's colour revealed and its solution cells hinted.
    void reveal(const Hint& hint);

    // ---- Centring ----
    // Moves the cells so that the board is centred in its area; returns the centre of the
    // cells before the move (nothing moves the second time).
    qv::Vec2 centre();

private:
    BoardCell* mutableCell(GridPos p);
    Piece* mutablePiece(int color);

    std::vector<BoardCell> cells_;                         // reading order
    std::array<int, kBoardRows * kBoardColumns> index_{};  // boardBit -> cells_ index + 1, 0 none
    std::vector<Piece> pieces_;
    std::vector<qv::Vec2> trayPlaces_;
    std::vector<int> mapColors_, trayColors_;
    std::vector<bool> colorHinted_;
    int colorCount_ = 0;
    std::vector<GridPos> preview_;
    qv::Size frame_, area_;
};

}  // namespace rules
