/*
 * Computes positions in three spaces: screen, play area and touch bar. Board and tray share one
 * hexagon grid formula; the board adds a vertical offset and is then shifted as a whole to its
 * target point, while the tray halves the grid. A piece's touch area comes from its cells' tray
 * positions, and the tray pick tests points against those areas. The functions keep no state, so
 * equal sizes give equal results.
 */
#include "Classes/block/puzzle/rules/GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {
// The board formulas without the vertical screen term; the tray uses them at half scale.
float gridX(GridPos p, qv::Size frame, qv::Size area) {
    const float w = frame.width;
    // With a 74 wide frame and an 800 wide area, columns are 57.5 apart and column 0 lies at x
    // 182.25.
    return static_cast<float>(p.column) * (3 * w / 4 + 2) + (area.width - 9 * (3 * w / 4 + 1) - 1 + w) / 2;
}
float gridY(GridPos p, qv::Size frame) {
    const float h = frame.height;
    // Rows run downwards, 65 apart for a 64 high frame, and even columns sit 32 lower than odd
    // ones.
    return -static_cast<float>(p.row) * (h + 1) - (p.column % 2 == 0 ? h / 2 : 0);
}
}  // namespace

PlayArea playArea(qv::Size visible) {
    const float minHeight = visible.width * kDesignSize.height / kDesignSize.width;
    if (visible.height >= minHeight || minHeight <= 0) return {visible, 1, {0, 0}};
    // For 800 x 1066 the minimum height is 1280, so the scale is about 0.833 and the left margin
    // about 67. The width in play units stays 800.
    const float scale = visible.height / minHeight;
    return {{visible.width, minHeight}, scale, {(visible.width - visible.width * scale) / 2, 0}};
}

qv::Vec2 boardCellPosition(GridPos p, qv::Size frame, qv::Size area) {
    return {gridX(p, frame, area), gridY(p, frame) + area.height - 100};
}

qv::Vec2 boardCentringShift(std::span<const qv::Vec2> positions, qv::Size area) {
    if (positions.empty()) return {};
    float minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (const qv::Vec2& p : positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const qv::Vec2 centre{(maxX + minX) / 2, (maxY + minY) / 2};
    const float band = area.height / 2 - 100;
    // At 800 x 1280 the band is 540 and the target point is (400, 910).
    return {centre.x - area.width / 2, centre.y - (area.height - band) / 2 - band};
}

std::vector<qv::Vec2> centredBoardPositions(std::span<const GridPos> cells, qv::Size frame, qv::Size area) {
    std::vector<qv::Vec2> out;
    out.reserve(cells.size());
    for (const GridPos& p : cells) out.push_back(boardCellPosition(p, frame, area));
    // The shift depends on the bounds of the whole set, so all positions must be known before the
    // first is moved.
    const qv::Vec2 shift = boardCentringShift(out, area);
    for (qv::Vec2& p : out) p -= shift;
    return out;
}

qv::Vec2 touchBarOrigin(qv::Size area) {
    return {0, area.height / 2 - 190};
}
float touchBarScaleX(qv::Size area) {
    return area.width / 800;
}

qv::Vec2 touchBarToScreen(qv::Vec2 p, qv::Size area) {
    const qv::Vec2 o = touchBarOrigin(area);
    // Only x is scaled; the bar's height keeps play units. At 800 x 1280 the bar starts at (0,
    // 450) with scale 1.
    return {o.x + p.x * touchBarScaleX(area), o.y + p.y};
}

qv::Vec2 trayCellPosition(GridPos p, qv::Size frame, qv::Size area) {
    // Halving the whole formula halves spacing and left offset alike: column 0, row 0 lands at
    // (91.125, 149) for a 74 x 64 frame and an 800 wide area.
    return {gridX(p, frame, area) / 2, gridY(p, frame) / 2 + 200 - 35};
}

qv::Rect trayBackgroundRect(qv::Size background, qv::Size area) {
    // The height test avoids dividing by zero when the picture has no size.
    const float scale = background.height > 0 ? 408 / background.height : 1;
    const qv::Size size = background * scale;
    const qv::Vec2 centre = touchBarOrigin(area) + qv::Vec2{area.width / 2, 0};
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

qv::Vec2 boundsCentre(std::span<const qv::Vec2> positions) {
    if (positions.empty()) return {};
    float minX = positions[0].x, maxX = minX, minY = positions[0].y, maxY = minY;
    for (const qv::Vec2& p : positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {(maxX + minX) / 2, (maxY + minY) / 2};
}

float distance(qv::Vec2 a, qv::Vec2 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

bool cellContains(qv::Vec2 centre, qv::Size frame, qv::Vec2 p) {
    const qv::Vec2 local = p - centre + qv::Vec2{frame.width / 2, frame.height / 2};
    // This tests the frame's rectangle, not the hexagon, so points in a corner count as inside.
    return local.x > 0 && local.x < frame.width && local.y > 0 && local.y < frame.height;
}

bool TrayArea::strictlyContains(qv::Vec2 p) const {
    return std::fabs(p.x - centre.x) < size.width / 2 && std::fabs(p.y - centre.y) < size.height / 2;
}

bool TrayArea::contains(qv::Vec2 p) const {
    return std::fabs(p.x - centre.x) <= size.width / 2 && std::fabs(p.y - centre.y) <= size.height / 2;
}

bool TrayArea::overlaps(const TrayArea& o) const {
    // Areas that just share a border do not overlap, because the comparison is strict.
    return std::fabs(centre.x - o.centre.x) < (size.width + o.size.width) / 2 &&
           std::fabs(centre.y - o.centre.y) < (size.height + o.size.height) / 2;
}

TrayArea trayArea(std::span<const qv::Vec2> cellPositions) {
    float minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (const qv::Vec2& p : cellPositions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Without cells the limits above are still reversed and would give a negative size; the zero
    // area returned here strictly contains no point.
    if (cellPositions.empty()) return {};
    // A piece of one cell has bounds of zero size, so its touch area is the margin alone, 45 x 40.
    return {{(maxX + minX) / 2, (maxY + minY) / 2},
            {maxX - minX + kTrayAreaMargin.width, maxY - minY + kTrayAreaMargin.height}};
}

TrayArea trayArea(std::span<const GridPos> cells, qv::Size frame, qv::Size area) {
    std::vector<qv::Vec2> pos;
    pos.reserve(cells.size());
    for (const GridPos& p : cells) pos.push_back(trayCellPosition(p, frame, area));
    return trayArea(pos);
}

int pickTrayPiece(std::span<const TrayArea> areas, std::span<const bool> available, qv::Vec2 touch) {
    for (size_t j = 0; j < areas.size(); ++j) {
        // An area without a flag in a list that is not empty counts as unavailable.
        if (!available.empty() && (j >= available.size() || !available[j])) continue;
        if (areas[j].strictlyContains(touch)) return static_cast<int>(j);
    }
    return -1;
}

}  // namespace rules
