#include "tools/levelkit/TrayPacker.h"

#include <algorithm>
#include <climits>

namespace levelkit {

using rules::GridPos;

namespace {
// The tray cells that lie inside the background at 800 wide: columns 0 to 18 and half rows
// 0 to 21 (rows 0 to 10). The background's middle is near column 10.75 and half row 10.
constexpr int kColumns = rules::kTrayColumns;
constexpr int kHalfRows = 22;
constexpr int kMiddleColumnX4 = 43;   // 10.75, in quarters
constexpr int kMiddleHalfRowX2 = 21;  // 10.5, in halves

struct Shape {
    std::vector<std::pair<int, int>> cells;  // (column, half row) from the top-left corner
    int width = 0;                           // columns used
    int height = 0;                          // half rows spanned (last - first)
    int parity = 0;                          // (column + half row) parity of offsets that keep the grid
};

Shape shapeOf(const std::vector<GridPos>& piece) {
    Shape s;
    int minC = INT_MAX, minY = INT_MAX, maxC = INT_MIN, maxY = INT_MIN;
    for (const GridPos& p : piece) {
        minC = std::min(minC, p.column);
        maxC = std::max(maxC, p.column);
        minY = std::min(minY, rules::halfRow(p));
        maxY = std::max(maxY, rules::halfRow(p));
    }
    for (const GridPos& p : piece) s.cells.emplace_back(p.column - minC, rules::halfRow(p) - minY);
    s.width = maxC - minC + 1;
    s.height = maxY - minY;
    // A cell (c, y) exists when c + y is odd; offsets keep that when ox + oy has this parity.
    s.parity = ((minC + minY) % 2 + 2) % 2;
    return s;
}

GridPos fromHalfRow(int column, int halfRow) {
    const int e = column % 2 == 0 ? 1 : 0;
    return {(halfRow - e) / 2, column};
}

struct Layout {
    std::vector<std::vector<GridPos>> cells;
    int score = INT_MAX;  // lower is better
};

// Shelves: pieces [breaks[s], breaks[s+1]) side by side.
Layout layoutShelves(const std::vector<Shape>& shapes, const std::vector<size_t>& breaks) {
    Layout out;
    const size_t shelves = breaks.size() - 1;
    std::vector<int> widths(shelves, 0), heights(shelves, 0), counts(shelves, 0);
    int maxWidth = 0, totalHeight = 0;
    for (size_t s = 0; s < shelves; ++s) {
        for (size_t i = breaks[s]; i < breaks[s + 1]; ++i) {
            widths[s] += shapes[i].width;
            heights[s] = std::max(heights[s], shapes[i].height + 1);  // one spare for the grid's parity
            ++counts[s];
        }
        widths[s] += counts[s] - 1;  // one free column between pieces
        maxWidth = std::max(maxWidth, widths[s]);
        totalHeight += heights[s];
    }
    const int minShelfGap = 3;  // half rows: keeps cells apart and touch areas from overlapping
    totalHeight += minShelfGap * static_cast<int>(shelves - 1);
    if (maxWidth > kColumns || totalHeight > kHalfRows - 1) return out;

    // Spread the spare room a little: wider gaps between shelves and between pieces.
    const int spareRows = kHalfRows - 1 - totalHeight;
    const int shelfGap = shelves > 1 ? minShelfGap + std::min(3, spareRows / static_cast<int>(shelves)) : 0;
    int blockHeight = shelfGap * static_cast<int>(shelves - 1);
    for (int h : heights) blockHeight += h;
    int top = std::max(0, (kMiddleHalfRowX2 - blockHeight + 1) / 2);
    if (top + blockHeight > kHalfRows - 1) top = kHalfRows - 1 - blockHeight;

    for (size_t s = 0; s < shelves; ++s) {
        const int n = counts[s];
        const int spareCols = 15 - widths[s];
        const int extra = n > 1 && spareCols > 0 ? std::min(2, spareCols / (n - 1)) : 0;
        const int width = widths[s] + extra * (n - 1);
        int left = (kMiddleColumnX4 - 2 * (width - 1) + 2) / 4;
        left = std::clamp(left, 0, kColumns - width);
        int x = left;
        for (size_t i = breaks[s]; i < breaks[s + 1]; ++i) {
            const Shape& shape = shapes[i];
            int oy = top + (heights[s] - 1 - shape.height) / 2;
            if (((x + oy) % 2 + 2) % 2 != shape.parity) ++oy;
            std::vector<GridPos> cells;
            for (const auto& [c, y] : shape.cells) cells.push_back(fromHalfRow(c + x, y + oy));
            std::sort(cells.begin(), cells.end());
            out.cells.push_back(std::move(cells));
            x += shape.width + 1 + extra;
        }
        top += heights[s] + shelfGap;
    }
    // Prefer layouts that leave the most room in their tighter direction (background 740 x 376
    // at the cells' centres), so the tray looks balanced.
    const int wUnits = (maxWidth - 1) * 2875 / 100 + 45;
    const int hUnits = totalHeight * 1625 / 100 + 40;
    out.score = std::max(wUnits * 1000 / 740, hUnits * 1000 / 376);
    return out;
}

// Splits pieces (in order) into `shelves` runs with the widest run as narrow as possible.
std::vector<size_t> balancedBreaks(const std::vector<Shape>& shapes, size_t shelves) {
    const size_t n = shapes.size();
    std::vector<std::vector<int>> best(shelves + 1, std::vector<int>(n + 1, INT_MAX));
    std::vector<std::vector<size_t>> from(shelves + 1, std::vector<size_t>(n + 1, 0));
    best[0][0] = 0;
    for (size_t s = 1; s <= shelves; ++s) {
        for (size_t end = 1; end <= n; ++end) {
            int width = -1;
            for (size_t begin = end; begin-- > 0;) {
                width += shapes[begin].width + 1;
                if (best[s - 1][begin] == INT_MAX) continue;
                const int cost = std::max(best[s - 1][begin], width);
                if (cost < best[s][end]) {
                    best[s][end] = cost;
                    from[s][end] = begin;
                }
            }
        }
    }
    if (best[shelves][n] == INT_MAX) return {};
    std::vector<size_t> breaks(shelves + 1, 0);
    breaks[shelves] = n;
    for (size_t s = shelves; s > 0; --s) breaks[s - 1] = from[s][breaks[s]];
    return breaks;
}
}  // namespace

std::vector<std::vector<GridPos>> packTray(const std::vector<std::vector<GridPos>>& pieces) {
    std::vector<Shape> shapes;
    for (const auto& p : pieces) shapes.push_back(shapeOf(p));
    Layout best;
    for (size_t shelves = 1; shelves <= std::min<size_t>(5, pieces.size()); ++shelves) {
        const std::vector<size_t> breaks = balancedBreaks(shapes, shelves);
        if (breaks.empty()) continue;
        Layout l = layoutShelves(shapes, breaks);
        if (l.score < best.score) best = std::move(l);
    }
    return best.cells;
}

}  // namespace levelkit
