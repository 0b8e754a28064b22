// Where cells are drawn: board cell positions (with the board's centring), tray cell
// positions in the touch bar, the tray pieces' touch areas and the tray pick. Plain
// arithmetic over the frame size of "Hexagonal.png" and the visible size, in design units.
#pragma once

#include <span>
#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"
#include "engine/base/Types.h"

namespace rules {

inline constexpr qv::Size kCellFrame{74, 64};         // "Hexagonal.png"
inline constexpr qv::Size kTrayBackground{780, 408};  // "xiaoyuanshudiban.png"
inline constexpr qv::Size kDesignSize{800, 1280};     // the reference screen
inline constexpr float kTopBarHeight = 120;           // the game screen's top panel
inline constexpr float kTrayScale = 0.5f;             // tray hexagons are half size
inline constexpr qv::Size kTrayAreaMargin{45, 40};    // added to a piece's cell bounds

// A board cell's position before centring (its sprite's centre).
[[nodiscard]] qv::Vec2 boardCellPosition(GridPos p, qv::Size frame, qv::Size visible);

// The move that centres a set of positions on the board's target point (V.width / 2,
// 3/4 V.height - 50): subtract the result from every position.
[[nodiscard]] qv::Vec2 boardCentringShift(std::span<const qv::Vec2> positions, qv::Size visible);

// Board cell positions after centring, in the order of `cells`.
[[nodiscard]] std::vector<qv::Vec2> centredBoardPositions(std::span<const GridPos> cells, qv::Size frame,
                                                          qv::Size visible);

// The touch bar: its origin in the board layer and its horizontal scale.
[[nodiscard]] qv::Vec2 touchBarOrigin(qv::Size visible);
[[nodiscard]] float touchBarScaleX(qv::Size visible);
// A point of the touch bar in board-layer (screen) coordinates.
[[nodiscard]] qv::Vec2 touchBarToScreen(qv::Vec2 p, qv::Size visible);

// A tray letter's centre in touch-bar coordinates.
[[nodiscard]] qv::Vec2 trayCellPosition(GridPos p, qv::Size frame, qv::Size visible);

// The tray background's rectangle in screen coordinates (centred, scaled to 408 high).
[[nodiscard]] qv::Rect trayBackgroundRect(qv::Size background, qv::Size visible);
// The lowest screen height of the top bar.
[[nodiscard]] inline float topBarBottom(qv::Size visible) {
    return visible.height - kTopBarHeight;
}

// A tray piece's touch area: centred on the middle of its cells' bounds, of the bounds'
// size plus the margin. `centre` is also the piece's home.
struct TrayArea {
    qv::Vec2 centre;
    qv::Size size;
    // Strictly inside, as the tray pick tests.
    [[nodiscard]] bool strictlyContains(qv::Vec2 p) const;
    // Inside or on the border.
    [[nodiscard]] bool contains(qv::Vec2 p) const;
    [[nodiscard]] bool overlaps(const TrayArea& o) const;  // interiors intersect
};
[[nodiscard]] TrayArea trayArea(std::span<const qv::Vec2> cellPositions);

// The tray pick: the index of the first area (in tray order) that is available and strictly
// contains `touch`, or -1. `available` may be empty (all available) or one flag per area.
[[nodiscard]] int pickTrayPiece(std::span<const TrayArea> areas, std::span<const bool> available,
                                qv::Vec2 touch);

}  // namespace rules
