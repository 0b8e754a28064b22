// Where cells are drawn: the game screen's play area, board cell positions (with the
// board's centring), tray cell positions in the touch bar, the tray pieces' touch areas and
// the tray pick. Plain arithmetic over the frame size of "Hexagonal.png" and the size of the
// play area, in its units. Functions that take `area` take the play area's size.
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

// The game screen lays out its board, tray and controls in a play area at least as tall as
// the reference screen (800 x 1280). On a screen relatively taller than that, the play area
// is the visible area itself. On a wider one (a 3:4 tablet, 800 x 1066) it is the reference
// screen, shown uniformly scaled to the visible height and centred across, the way pop-up
// layouts are fitted; so nothing that clears at 800 x 1280 overlaps there.
struct PlayArea {
    qv::Size size;    // in play units
    float scale = 1;  // screen units per play unit
    qv::Vec2 origin;  // screen position of the area's lower-left corner
    [[nodiscard]] qv::Vec2 toScreen(qv::Vec2 p) const { return origin + p * scale; }
    [[nodiscard]] qv::Vec2 toPlay(qv::Vec2 s) const { return (s - origin) / scale; }
};
[[nodiscard]] PlayArea playArea(qv::Size visible);

// A board cell's position before centring (its sprite's centre).
[[nodiscard]] qv::Vec2 boardCellPosition(GridPos p, qv::Size frame, qv::Size area);

// The move that centres a set of positions on the board's target point (V.width / 2,
// 3/4 V.height - 50): subtract the result from every position.
[[nodiscard]] qv::Vec2 boardCentringShift(std::span<const qv::Vec2> positions, qv::Size area);

// Board cell positions after centring, in the order of `cells`.
[[nodiscard]] std::vector<qv::Vec2> centredBoardPositions(std::span<const GridPos> cells, qv::Size frame,
                                                          qv::Size area);

// The touch bar: its origin in the board layer and its horizontal scale.
[[nodiscard]] qv::Vec2 touchBarOrigin(qv::Size area);
[[nodiscard]] float touchBarScaleX(qv::Size area);
// A point of the touch bar in play-area (board-layer) coordinates.
[[nodiscard]] qv::Vec2 touchBarToScreen(qv::Vec2 p, qv::Size area);

// A tray letter's centre in touch-bar coordinates.
[[nodiscard]] qv::Vec2 trayCellPosition(GridPos p, qv::Size frame, qv::Size area);

// The tray background's rectangle in play-area coordinates (centred, scaled to 408 high).
[[nodiscard]] qv::Rect trayBackgroundRect(qv::Size background, qv::Size area);
// The lowest height of the top bar in the play area.
[[nodiscard]] inline float topBarBottom(qv::Size area) {
    return area.height - kTopBarHeight;
}

// The middle of the bounding box of `positions` (zero for none).
[[nodiscard]] qv::Vec2 boundsCentre(std::span<const qv::Vec2> positions);
// The distance between two points, as the drag's candidate search measures it.
[[nodiscard]] float distance(qv::Vec2 a, qv::Vec2 b);
// True when `p` lies strictly inside the picture of a cell (size `frame`) centred at `centre`.
[[nodiscard]] bool cellContains(qv::Vec2 centre, qv::Size frame, qv::Vec2 p);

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
// The touch area of a piece of the tray whose cells lie at `cells` of the tray grid.
[[nodiscard]] TrayArea trayArea(std::span<const GridPos> cells, qv::Size frame, qv::Size area);

// The tray pick: the index of the first area (in tray order) that is available and strictly
// contains `touch`, or -1. `available` may be empty (all available) or one flag per area.
[[nodiscard]] int pickTrayPiece(std::span<const TrayArea> areas, std::span<const bool> available,
                                qv::Vec2 touch);

}  // namespace rules
