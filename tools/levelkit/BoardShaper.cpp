/*
 * Grows a board by adding whole symmetry orbits beside the cells already chosen, so the shape is
 * symmetric after each step, then fills enclosed holes and returns the positions row by row. The
 * random draws come from the caller's generator in a fixed order: the bias grid, the start, then
 * one per growth step. Equal generator states and arguments therefore give equal boards, and a
 * retry after an empty result must go on with the same generator rather than a reseeded one.
 */
#include "tools/levelkit/BoardShaper.h"

#include <algorithm>
#include <array>

namespace levelkit {

using rules::GridPos;

namespace {
constexpr int kRows = rules::kBoardRows, kCols = rules::kBoardColumns;
// The top-bottom mirror maps half-row Y to 12 - Y (odd columns keep their seven rows; the
// lowest cell of an even column has no image).
constexpr int kMirrorHalfRows = 12;

std::optional<GridPos> fromHalfRow(int column, int halfRow) {
    const int e = column % 2 == 0 ? 1 : 0;
    // Row r sits at half-row 2r + 1 in even columns and 2r in odd ones: half-row 5 is row 2 in
    // column 4 but no cell in column 3. The lowest cell of an even column, half-row 13, mirrors to
    // -1, which passes the parity test (-2 is even) and is stopped by the sign test.
    if ((halfRow - e) % 2 != 0 || halfRow - e < 0) return std::nullopt;
    GridPos p{(halfRow - e) / 2, column};
    if (!rules::onBoard(p)) return std::nullopt;
    return p;
}
}  // namespace

const char* styleName(BoardStyle style) {
    switch (style) {
        case BoardStyle::Organic:
            return "organic";
        case BoardStyle::MirrorSides:
            return "mirror-sides";
        case BoardStyle::MirrorTopBottom:
            return "mirror-top-bottom";
        case BoardStyle::MirrorBoth:
            return "mirror-both";
        case BoardStyle::Turned:
            return "half-turn";
    }
    return "?";
}

// With MirrorBoth, (2, 3) at half-row 4 gives (2, 5), (4, 3) and (4, 5), since 12 - 4 = 8 is row 4
// in an odd column. A cell on an axis is its own image and is listed once.
std::vector<GridPos> symmetryOrbit(GridPos p, BoardStyle style) {
    std::vector<GridPos> out{p};
    auto add = [&](std::optional<GridPos> q) -> bool {
        if (!q) return false;
        if (std::find(out.begin(), out.end(), *q) == out.end()) out.push_back(*q);
        return true;
    };
    const int y = rules::halfRow(p);
    const bool sides = style == BoardStyle::MirrorSides || style == BoardStyle::MirrorBoth;
    const bool topBottom = style == BoardStyle::MirrorTopBottom || style == BoardStyle::MirrorBoth;
    bool ok = true;
    if (sides) ok = ok && add(GridPos{p.row, kCols - 1 - p.column});
    if (topBottom) ok = ok && add(fromHalfRow(p.column, kMirrorHalfRows - y));
    if (style == BoardStyle::MirrorBoth)
        ok = ok && add(fromHalfRow(kCols - 1 - p.column, kMirrorHalfRows - y));
    if (style == BoardStyle::Turned) ok = ok && add(fromHalfRow(kCols - 1 - p.column, kMirrorHalfRows - y));
    if (!ok) return {};
    return out;
}

std::vector<GridPos> growBoard(int cells, BoardStyle style, Random& random) {
    std::array<std::array<bool, kCols>, kRows> in{};
    // A coarse bias per position gives the free blobs lobes instead of plain discs.
    std::array<std::array<uint32_t, kCols>, kRows> bias{};
    for (auto& row : bias) {
        for (auto& b : row) b = 1 + random.below(style == BoardStyle::Organic ? 4 : 3);
    }
    int count = 0;
    auto addOrbit = [&](const std::vector<GridPos>& orbit) {
        for (const GridPos& q : orbit) {
            if (!in[static_cast<size_t>(q.row)][static_cast<size_t>(q.column)]) {
                in[static_cast<size_t>(q.row)][static_cast<size_t>(q.column)] = true;
                ++count;
            }
        }
    };
    // Start in the middle of the grid (on the mirror axes for the mirrored styles).
    std::vector<GridPos> starts;
    if (style == BoardStyle::Organic) {
        starts = {{2, 3}, {2, 4}, {3, 4}, {3, 3}, {3, 5}, {2, 5}};
    } else {
        // These two have half-rows 7 and 5, which 12 - Y swaps, so with a top-bottom mirror either
        // start gives the same pair.
        starts = {{3, 4}, {2, 4}};
    }
    const GridPos start = starts[random.below(static_cast<uint32_t>(starts.size()))];
    const std::vector<GridPos> startOrbit = symmetryOrbit(start, style);
    if (startOrbit.empty()) return {};
    addOrbit(startOrbit);

    // Each round adds at least one cell, because the chosen orbit contains an empty position, so
    // the loop ends. The shape stays connected: it is symmetric, so the images of a touching cell
    // touch it too.
    while (count < cells) {
        std::vector<std::vector<GridPos>> options;
        std::vector<uint32_t> weights;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (in[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
                int k = 0;
                for (const GridPos& n : rules::neighbours({r, c})) {
                    if (rules::onBoard(n) && in[static_cast<size_t>(n.row)][static_cast<size_t>(n.column)])
                        ++k;
                }
                if (k == 0) continue;
                std::vector<GridPos> orbit = symmetryOrbit({r, c}, style);
                if (orbit.empty()) continue;
                // One cell too many is allowed, or a pair could not close a board that lacks one
                // cell. At 19 of 20, a pair gives 21 and passes; an orbit of four gives 23 and
                // does not.
                if (count + static_cast<int>(orbit.size()) > cells + 1) continue;
                const uint32_t kk = static_cast<uint32_t>(k);
                // The cube favours compact shapes: three taken neighbours weigh at least 27, while
                // one neighbour weighs at most 4 even with the highest bias.
                weights.push_back(kk * kk * kk * bias[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                options.push_back(std::move(orbit));
            }
        }
        if (options.empty()) return {};
        addOrbit(options[random.weighted(weights)]);
    }

    // Fill enclosed holes: empty positions that cannot reach the grid's edge through empties.
    std::array<std::array<bool, kCols>, kRows> outside{};
    std::vector<GridPos> todo;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const bool edge = r == 0 || c == 0 || r == kRows - 1 || c == kCols - 1;
            if (edge && !in[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
                outside[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
                todo.push_back({r, c});
            }
        }
    }
    while (!todo.empty()) {
        const GridPos p = todo.back();
        todo.pop_back();
        for (const GridPos& n : rules::neighbours(p)) {
            if (!rules::onBoard(n)) continue;
            auto& o = outside[static_cast<size_t>(n.row)][static_cast<size_t>(n.column)];
            if (!o && !in[static_cast<size_t>(n.row)][static_cast<size_t>(n.column)]) {
                o = true;
                todo.push_back(n);
            }
        }
    }
    std::vector<GridPos> out;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (in[static_cast<size_t>(r)][static_cast<size_t>(c)] ||
                !outside[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
                out.push_back({r, c});
            }
        }
    }
    // Filling holes adds cells after the size limit was applied, so the size is tested again.
    if (static_cast<int>(out.size()) > cells + 1) return {};
    return out;
}

}  // namespace levelkit
