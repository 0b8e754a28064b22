/*
 * Makes one random attempt to split the open cells into pieces; a dead end gives an empty result
 * rather than a retry, and calling again with the same Random takes a different course. pieceSizes
 * sets a target size per piece, then cutPieces places one seed per piece, grows the pieces towards
 * their targets and hands out the cells that growth left over. The owner grid and the piece lists
 * record the same assignment, so each step updates both. Targets only steer the growth: the
 * hand-out may lift a piece past its target, up to maxSize, while a blocked piece stays short.
 */
#include "tools/levelkit/PieceCutter.h"

#include <algorithm>
#include <array>

namespace levelkit {

using rules::GridPos;

std::vector<int> pieceSizes(int total, const CutRequest& request, Random& random) {
    const int n = request.pieces;
    // These bounds also let the loop below end: while the sum is off, some size still has room to
    // move. Three pieces of 2 to 6 cells accept totals from 6 to 18.
    if (n <= 0 || total < n * request.minSize || total > n * request.maxSize) return {};
    std::vector<int> sizes(static_cast<size_t>(n));
    for (int& s : sizes) s = random.range(request.minSize, request.maxSize);
    int sum = 0;
    for (int s : sizes) sum += s;
    // Sizes 5, 6, 4 for a total of 13 need two decrements on random pieces, perhaps giving 4, 6,
    // 3. A draw that hits a piece already at its bound changes nothing and is repeated.
    while (sum != total) {
        const size_t i = random.below(static_cast<uint32_t>(n));
        if (sum < total && sizes[i] < request.maxSize) {
            ++sizes[i];
            ++sum;
        } else if (sum > total && sizes[i] > request.minSize) {
            --sizes[i];
            --sum;
        }
    }
    return sizes;
}

std::vector<std::vector<GridPos>> cutPieces(const std::vector<GridPos>& open, const CutRequest& request,
                                            Random& random) {
    const int total = static_cast<int>(open.size());
    std::vector<int> target = pieceSizes(total, request, random);
    if (target.empty()) return {};
    const size_t n = target.size();

    // owner[row][column]: -2 not open, -1 open and free, else the piece.
    std::array<std::array<int, rules::kBoardColumns>, rules::kBoardRows> owner;
    for (auto& row : owner) row.fill(-2);
    for (const GridPos& p : open) owner[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)] = -1;
    auto at = [&](GridPos p) -> int& {
        return owner[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)];
    };
    // The board test must come first, because at() indexes the grid unchecked.
    auto isFree = [&](GridPos p) { return rules::onBoard(p) && at(p) == -1; };

    // Seeds far apart: each next seed is drawn with weight growing with its grid distance
    // to the seeds so far.
    std::vector<std::vector<GridPos>> pieces(n);
    std::vector<GridPos> seeds;
    for (size_t i = 0; i < n; ++i) {
        std::vector<uint32_t> weights;
        for (const GridPos& p : open) {
            if (at(p) != -1) {
                weights.push_back(0);
                continue;
            }
            int d = 100;
            for (const GridPos& s : seeds) {
                const int dc = std::abs(p.column - s.column);
                const int dy = std::abs(rules::halfRow(p) - rules::halfRow(s));
                // A step to the next column also moves one half row, so dc steps absorb dc half
                // rows and the rest cost two per step: dc 2 and dy 6 give 2 + (6 - 2) / 2 = 4.
                d = std::min(d, dc + std::max(0, (dy - dc) / 2));  // hex steps
            }
            // The fourth power favours distance strongly: 4 steps weigh 256, 2 steps only 16. The
            // first seed has nothing to keep away from, so each cell weighs 1.
            const uint32_t du = static_cast<uint32_t>(seeds.empty() ? 1 : d);
            weights.push_back(du * du * du * du);
        }
        if (std::all_of(weights.begin(), weights.end(), [](uint32_t w) { return w == 0; })) return {};
        const GridPos s = open[random.weighted(weights)];
        at(s) = static_cast<int>(i);
        pieces[i].push_back(s);
        seeds.push_back(s);
    }

    // Grow: the piece furthest below its size takes one free neighbour at a time.
    std::vector<bool> stuck(n, false);
    int assigned = static_cast<int>(n);
    while (assigned < total) {
        int best = -1, bestDeficit = 0;
        for (size_t i = 0; i < n; ++i) {
            const int deficit = target[i] - static_cast<int>(pieces[i].size());
            // Ties are broken by chance as the scan goes, so of three equal pieces the last wins
            // half the time and the others a quarter each.
            if (!stuck[i] && deficit > 0 &&
                (deficit > bestDeficit || (deficit == bestDeficit && random.chance(1, 2)))) {
                best = static_cast<int>(i);
                bestDeficit = deficit;
            }
        }
        // Targets sum to the total, so some piece is still short here; finding none means each
        // short piece is stuck.
        if (best < 0) break;
        std::vector<GridPos> options;
        std::vector<uint32_t> weights;
        for (const GridPos& p : pieces[static_cast<size_t>(best)]) {
            for (const GridPos& q : rules::neighbours(p)) {
                // A free cell may border several cells of the piece; it is listed once, as inPiece
                // already counts those contacts.
                if (!isFree(q) || std::find(options.begin(), options.end(), q) != options.end()) continue;
                int inPiece = 0, freeAround = 0;
                for (const GridPos& m : rules::neighbours(q)) {
                    if (!rules::onBoard(m)) continue;
                    if (at(m) == best) ++inPiece;
                    if (at(m) == -1) ++freeAround;
                }
                // Compact pieces like cells that touch the piece more; straggling ones less.
                uint32_t w = request.straggle > 0 ? static_cast<uint32_t>(8 / inPiece + request.straggle)
                                                  : static_cast<uint32_t>(inPiece * inPiece * 2);
                w = w * 4 + static_cast<uint32_t>(6 - freeAround);  // favour corners left over
                options.push_back(q);
                weights.push_back(w);
            }
        }
        if (options.empty()) {
            // Stuck is final: cells are never released, so no free neighbour can appear later.
            stuck[static_cast<size_t>(best)] = true;
            continue;
        }
        const GridPos q = options[random.weighted(weights)];
        at(q) = best;
        pieces[static_cast<size_t>(best)].push_back(q);
        ++assigned;
    }
    // Left-over pockets join a neighbouring piece that still has room; otherwise give up.
    bool changed = true;
    // Passes repeat because a cell deep in a pocket gets an owned neighbour only once the cells
    // around it are assigned.
    while (assigned < total && changed) {
        changed = false;
        for (const GridPos& p : open) {
            if (at(p) != -1) continue;
            int pick = -1;
            for (const GridPos& q : rules::neighbours(p)) {
                if (!rules::onBoard(q) || at(q) < 0) continue;
                const size_t o = static_cast<size_t>(at(q));
                if (static_cast<int>(pieces[o].size()) < request.maxSize &&
                    (pick < 0 || pieces[o].size() < pieces[static_cast<size_t>(pick)].size())) {
                    pick = at(q);
                }
            }
            if (pick >= 0) {
                at(p) = pick;
                pieces[static_cast<size_t>(pick)].push_back(p);
                ++assigned;
                changed = true;
            }
        }
    }
    if (assigned < total) return {};
    for (auto& piece : pieces) {
        // A piece blocked early can be under the minimum even though each open cell has an owner.
        if (static_cast<int>(piece.size()) < request.minSize) return {};
        std::sort(piece.begin(), piece.end());
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (rules::sameShape(pieces[i], pieces[j])) return {};
        }
    }
    return pieces;
}

}  // namespace levelkit
