/*
 * Works out where a level's cells land on the screen and returns one readable sentence per
 * problem, so an empty list means a pass. Board, tray background and top bar are all placed within
 * the play area derived from the given visible size, which keeps them comparable. The tray check
 * runs three tests in turn: pieces inside the background, no two pieces touching, and a touch on
 * each cell's centre picking its own piece, using the areas from trayAreas.
 */
#include "tools/levelkit/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "Classes/block/puzzle/rules/LevelFormat.h"

namespace levelkit {

using rules::GridPos;

namespace {
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}
std::string where(GridPos p) {
    return "(row " + std::to_string(p.row) + ", column " + std::to_string(p.column) + ")";
}
}  // namespace

std::vector<std::string> boardClearanceFaults(const std::vector<rules::LevelCell>& board, qv::Size visible) {
    std::vector<std::string> faults;
    std::vector<GridPos> cells;
    for (const rules::LevelCell& c : board) cells.push_back(c.pos);
    // An empty board has no extent; the starting limits below would otherwise be reported as
    // faults.
    if (cells.empty()) return faults;
    const qv::Size area = rules::playArea(visible).size;
    const std::vector<qv::Vec2> pos = rules::centredBoardPositions(cells, rules::kCellFrame, area);
    // Starts inside out, so the first cell sets all four edges. Positions are cell centres, hence
    // the half frame added or taken off on each side.
    float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
    for (const qv::Vec2& p : pos) {
        low = std::min(low, p.y - rules::kCellFrame.height / 2);
        high = std::max(high, p.y + rules::kCellFrame.height / 2);
        left = std::min(left, p.x - rules::kCellFrame.width / 2);
        right = std::max(right, p.x + rules::kCellFrame.width / 2);
    }
    const qv::Rect bg = rules::trayBackgroundRect(rules::kTrayBackground, area);
    const std::string screen = num(visible.width) + " x " + num(visible.height);
    // y grows upwards, so the background's top is its getMaxY. A board that ends exactly on that
    // edge passes, as it does at the top bar and the screen sides.
    if (low < bg.getMaxY()) {
        faults.push_back("the board reaches down to " + num(low) + ", into the tray background (top " +
                         num(bg.getMaxY()) + ") at " + screen);
    }
    if (high > rules::topBarBottom(area)) {
        faults.push_back("the board reaches up to " + num(high) + ", under the top bar (from " +
                         num(rules::topBarBottom(area)) + ") at " + screen);
    }
    if (left < 0 || right > area.width) faults.push_back("the board is wider than the screen at " + screen);
    return faults;
}

// Entry i belongs to tray[i]; trayLayoutFaults relies on this when it compares a picked index with
// a piece's index.
std::vector<rules::TrayArea> trayAreas(const std::vector<rules::TrayPiece>& tray, qv::Size visible) {
    const qv::Size area = rules::playArea(visible).size;
    std::vector<rules::TrayArea> areas;
    for (const rules::TrayPiece& piece : tray)
        areas.push_back(rules::trayArea(piece.cells, rules::kCellFrame, area));
    return areas;
}

std::vector<std::string> trayLayoutFaults(const std::vector<rules::TrayPiece>& tray, qv::Size visible) {
    std::vector<std::string> faults;
    const qv::Size area = rules::playArea(visible).size;
    const qv::Rect bg = rules::trayBackgroundRect(rules::kTrayBackground, area);
    // The touch bar is stretched only in width, so the horizontal half size takes the extra factor
    // and the vertical one does not.
    const float halfW = rules::kCellFrame.width * rules::kTrayScale / 2 * rules::touchBarScaleX(area);
    const float halfH = rules::kCellFrame.height * rules::kTrayScale / 2;
    for (const rules::TrayPiece& piece : tray) {
        for (const GridPos& p : piece.cells) {
            // The background rectangle is in screen coordinates, so the cell's touch-bar position
            // is converted before the two are compared.
            const qv::Vec2 s =
                rules::touchBarToScreen(rules::trayCellPosition(p, rules::kCellFrame, area), area);
            if (s.x - halfW < bg.getMinX() || s.x + halfW > bg.getMaxX() || s.y - halfH < bg.getMinY() ||
                s.y + halfH > bg.getMaxY()) {
                faults.push_back(rules::colourName(piece.colour) + " lies outside the tray background at " +
                                 where(p));
                // One fault per piece is enough, so its remaining cells are skipped.
                break;
            }
        }
    }
    for (size_t i = 0; i < tray.size(); ++i) {
        // Starting at i + 1 compares each pair once and no piece with itself. Sharing a cell
        // counts as touching, just like lying side by side.
        for (size_t j = i + 1; j < tray.size(); ++j) {
            bool touch = false;
            for (const GridPos& a : tray[i].cells) {
                for (const GridPos& b : tray[j].cells) touch = touch || a == b || rules::areNeighbours(a, b);
            }
            if (touch) {
                faults.push_back(rules::colourName(tray[i].colour) + " touches " +
                                 rules::colourName(tray[j].colour) + " in the tray");
            }
        }
    }
    const std::vector<rules::TrayArea> areas = trayAreas(tray, visible);
    for (size_t i = 0; i < tray.size(); ++i) {
        for (const GridPos& p : tray[i].cells) {
            // Here the position stays in touch-bar coordinates, because the areas are in them too;
            // converting it as in the first test would shift the touch away from the areas.
            const int picked =
                rules::pickTrayPiece(areas, {}, rules::trayCellPosition(p, rules::kCellFrame, area));
            // A negative result means that no piece was hit. Otherwise it is the index of the
            // piece that took the touch, and the fault names that piece.
            if (picked != static_cast<int>(i)) {
                faults.push_back("a touch on " + rules::colourName(tray[i].colour) + " at " + where(p) +
                                 " picks " +
                                 (picked < 0 ? std::string("nothing")
                                             : rules::colourName(tray[static_cast<size_t>(picked)].colour)));
                break;
            }
        }
    }
    return faults;
}

}  // namespace levelkit
