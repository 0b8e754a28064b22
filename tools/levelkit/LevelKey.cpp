#include "tools/levelkit/LevelKey.h"

#include <algorithm>
#include <vector>

namespace levelkit {

namespace {
using Shape = std::vector<std::pair<int, int>>;

// Cells as (column, half-row) offsets from the smallest, so any allowed move gives the same.
Shape shapeOf(const std::vector<rules::GridPos>& cells) {
    Shape s;
    for (const rules::GridPos& p : cells) s.emplace_back(p.column, rules::halfRow(p));
    std::sort(s.begin(), s.end());
    if (!s.empty()) {
        const auto base = s.front();
        for (auto& e : s) e = {e.first - base.first, e.second - base.second};
    }
    return s;
}

std::string text(const Shape& s) {
    std::string out;
    for (const auto& [c, h] : s) out += std::to_string(c) + "," + std::to_string(h) + ";";
    return out;
}
}  // namespace

std::string levelKey(const Level& level) {
    // The board relative to its first cell: all cells, then which of them are fixed.
    Shape board, fixed;
    std::vector<rules::GridPos> all;
    for (const rules::LevelCell& c : level.board) all.push_back(c.pos);
    board = shapeOf(all);
    std::pair<int, int> base{1000, 1000};
    for (const rules::GridPos& p : all) base = std::min(base, std::make_pair(p.column, rules::halfRow(p)));
    for (const rules::LevelCell& c : level.board) {
        if (c.colour == rules::kFixedColour)
            fixed.emplace_back(c.pos.column - base.first, rules::halfRow(c.pos) - base.second);
    }
    std::sort(fixed.begin(), fixed.end());
    std::vector<std::string> pieces;
    for (const rules::TrayPiece& p : level.tray) pieces.push_back(text(shapeOf(p.cells)));
    std::sort(pieces.begin(), pieces.end());
    std::string key = text(board) + "|" + text(fixed) + "|";
    for (const std::string& p : pieces) key += p + "/";
    return key;
}

}  // namespace levelkit
