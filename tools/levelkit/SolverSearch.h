// The constrained search behind Solver::count(), apart so that it can be compiled twice:
// for any processor (Solver.cpp), and with the bit instructions most x86-64 processors have
// had since about 2013 (SolverFast.cpp), which count() picks when the processor has them.
// Each of the two files gets its own copy of the helpers below.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "tools/levelkit/Solver.h"

namespace levelkit {

namespace {
// A balanced board has at most 63 open cells, so at most 63 pieces with cells are searched.
constexpr int kMaxPieces = 64;
// A cell is covered by at most one placement per piece cell, so by at most 63.
constexpr int kCountPlanes = 6;

// The search branches on a cell with at most this many placements left when there is one
// (the fewest), else on the first open cell in column order.
constexpr int kTightCell = 6;
// The last pieces are placed without counts, through the first open cell: counting costs
// more there than it saves.
constexpr int kFinish = 5;

// Bits set, without the library call a portable popcount becomes.
int bitCount(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// How many placements a non-empty set holds, counted up to kTightCell + 1: one instruction
// where the build has the bit count, else without branches (the portable popcount is a
// library call).
template <typename Set>
int placesCapped(Set set) {
#ifdef __POPCNT__
    const int c = std::popcount(set);
    return c < kTightCell + 1 ? c : kTightCell + 1;
#else
    int n = 1;
    for (int k = 0; k < kTightCell; ++k) {
        set &= set - 1;
        n += set != 0;
    }
    return n;
#endif
}
}  // namespace

// Exact cover over cells and pieces. A node knows, for each piece still to place, the
// placements that are still free, and for each cell how many of those cover it (as six bit
// planes of a count per cell: a cell is covered by at most 63). An open cell or a piece with
// nothing left ends the branch; otherwise it branches on the tightest cell or piece.
// Placing one takes away the placements that clash with it (looked up per placement) and
// subtracts only those from the counts. Every node keeps its state in fixed arrays of its
// own, so nothing is allocated.
template <typename Set, int kBuild>
struct Solver::Search {
    static constexpr int kSetBits = static_cast<int>(sizeof(Set) * 8);
    static constexpr Set kTopBit = Set{1} << (kSetBits - 1);

    Search(const Solver& solver, const Set* sets, uint64_t limit, uint64_t nodeBudget)
        : masks(solver.table_.data() + solver.offsets_[kMasks]),
          firstMask(solver.table_.data() + solver.offsets_[kFirstMask]),
          coverOf(sets + solver.setOffsets_[kCoverOf]),
          clashOf(sets + solver.setOffsets_[kClashOf]),
          pieces(solver.searched_),
          allPlaced(sets + solver.setOffsets_[kAllPlaced]),
          pieceCounts(solver.table_.data() + solver.offsets_[kPieceCounts]),
          full(solver.full_),
          limit(std::max<uint64_t>(limit, 1)),
          budget(nodeBudget ? nodeBudget : ~uint64_t{0}) {}

    const uint64_t* masks;
    const uint64_t* firstMask;
    const Set* coverOf;
    const Set* clashOf;
    size_t pieces;
    const Set* allPlaced;
    const uint64_t* pieceCounts;
    uint64_t full;
    uint64_t limit;
    uint64_t budget;  // the last placement allowed
    SolveResult result;
    bool stopped = false;
    // Per searched piece; every entry is set by the time a cover is complete.
    uint64_t chosen[kMaxPieces];  // per searched piece, its placement (index among all)
    uint64_t firstCover[kMaxPieces];

    // A count per cell as bit planes, kept in registers while placements are taken away.
    struct Counts {
        uint64_t p0, p1, p2, p3, p4, p5;
        Counts() : p0(0), p1(0), p2(0), p3(0), p4(0), p5(0) {}
        explicit Counts(const uint64_t* planes)
            : p0(planes[0]), p1(planes[1]), p2(planes[2]), p3(planes[3]), p4(planes[4]), p5(planes[5]) {}
        void subtract(uint64_t m) {  // one less on every cell of m (each at least 1)
            uint64_t b = m, t;
            t = b & ~p0, p0 ^= b, b = t;
            t = b & ~p1, p1 ^= b, b = t;
            t = b & ~p2, p2 ^= b, b = t;
            t = b & ~p3, p3 ^= b, b = t;
            t = b & ~p4, p4 ^= b, b = t;
            p5 ^= b;
        }
        void add(uint64_t m) {  // one more on every cell of m
            uint64_t c = m, t;
            t = c & p0, p0 ^= c, c = t;
            t = c & p1, p1 ^= c, c = t;
            t = c & p2, p2 ^= c, c = t;
            t = c & p3, p3 ^= c, c = t;
            t = c & p4, p4 ^= c, c = t;
            p5 ^= c;
        }
        void addPair(uint64_t a, uint64_t b) {  // one more for each of a and b
            const uint64_t u = a ^ b;
            uint64_t c = (a & b) | (p0 & u), t;  // the carry into twos, from a full add
            p0 ^= u;
            t = c & p1, p1 ^= c, c = t;
            t = c & p2, p2 ^= c, c = t;
            t = c & p3, p3 ^= c, c = t;
            t = c & p4, p4 ^= c, c = t;
            p5 ^= c;
        }
        void subtract(const uint64_t* planes) {  // cell by cell, counts no larger than these
            uint64_t borrow = 0;
            auto step = [&borrow](uint64_t& a, uint64_t b) {
                const uint64_t d = a ^ b ^ borrow;
                borrow = (~a & (b | borrow)) | (b & borrow);
                a = d;
            };
            step(p0, planes[0]), step(p1, planes[1]), step(p2, planes[2]);
            step(p3, planes[3]), step(p4, planes[4]), step(p5, planes[5]);
        }
        void store(uint64_t* planes) const {
            planes[0] = p0, planes[1] = p1, planes[2] = p2, planes[3] = p3, planes[4] = p4, planes[5] = p5;
        }
    };

    // `piece` and `live` (n entries) are the pieces to place and their free placements;
    // `planes` counts those placements per cell.
    void run(uint64_t filled, int n, uint8_t* piece, Set* live, const uint64_t* planes) {
        if (n == 0) {  // balanced: every cell is covered
            solved();
            return;
        }
        const uint64_t open = full & ~filled;
        uint64_t covered = 0;
        for (int j = 0; j < kCountPlanes; ++j) covered |= planes[j];
        if (open & ~covered) return;  // a cell nothing can reach

        int tightPiece = 0, tightCount = kTightCell + 1;
        for (int i = 0; i < n; ++i) {
            const int c = placesCapped(live[i]);
            if (c < tightCount) {
                tightCount = c;
                tightPiece = i;
            }
        }
        // The open cell with the fewest placements, if it has few; past that, the first
        // open cell in column order does as well and keeps the filled front compact. A piece
        // with as few places wins a tie.
        int cell = -1;
        for (int c = 1; c <= kTightCell && c < tightCount; ++c) {
            uint64_t exactly = open;
            for (int j = 0; j < kCountPlanes; ++j) exactly &= ((c >> j) & 1) ? planes[j] : ~planes[j];
            if (exactly) {
                cell = std::countr_zero(exactly);
                break;
            }
        }
        if (cell < 0 && tightCount > kTightCell) cell = std::countr_zero(open);
        if (cell < 0) {
            placeAll(filled, n, piece, live, planes, tightPiece, live[tightPiece]);
            return;
        }
        const Set* covering = coverOf + static_cast<size_t>(cell) * pieces;
        // The pieces that can cover it, gathered without a branch per piece.
        int which[kMaxPieces];
        Set here[kMaxPieces];
        int k = 0;
        for (int i = 0; i < n; ++i) {
            which[k] = i;
            here[k] = live[i] & covering[piece[i]];
            k += here[k] != 0;
        }
        for (int j = 0; j < k && !stopped; ++j) placeAll(filled, n, piece, live, planes, which[j], here[j]);
    }

    // Counts a placement tried; false (and the search stopped) once the budget is spent.
    bool tryOne() {
        if (result.nodes >= budget) {
            result.complete = false;
            stopped = true;
            return false;
        }
        ++result.nodes;
        return true;
    }
    void solved() {
        if (result.solutions == 0) std::copy(chosen, chosen + pieces, firstCover);
        if (++result.solutions >= limit) stopped = true;
    }

    // The last kFinish pieces or fewer, without counts. Every free placement lies on open
    // cells only, so the last piece fits exactly wherever it is still free, and a pair fits
    // when the second piece is free on what the first leaves.
    void finish(uint64_t filled, int n, const uint8_t* piece, const Set* live) {
        if (n == 0) {
            solved();
            return;
        }
        if (n == 1) {
            for (Set rest = live[0]; rest && !stopped; rest &= rest - 1) {
                if (!tryOne()) return;
                chosen[piece[0]] = firstMask[piece[0]] + static_cast<uint64_t>(std::countr_zero(rest));
                solved();
            }
            return;
        }
        if (n > 2) {
            // Through the first open cell: whatever covers it starts there, as every cell
            // before it is filled. The others keep what does not clash.
            const int cell = std::countr_zero(full & ~filled);
            const Set* covering = coverOf + static_cast<size_t>(cell) * pieces;
            for (int a = 0; a < n && !stopped; ++a) {
                const Set here = live[a] & covering[piece[a]];
                if (!here) continue;
                uint8_t childPiece[kMaxPieces];
                Set childLive[kMaxPieces];
                int others = 0;
                for (int i = 0; i < n; ++i) {
                    if (i != a) childPiece[others++] = piece[i];
                }
                const uint64_t first = firstMask[piece[a]];
                for (Set rest = here; rest && !stopped; rest &= rest - 1) {
                    if (!tryOne()) return;
                    const uint64_t option = first + static_cast<uint64_t>(std::countr_zero(rest));
                    chosen[piece[a]] = option;
                    const Set* clashes = clashOf + static_cast<size_t>(option) * pieces;
                    bool dead = false;
                    for (int q = 0, k = 0; q < n; ++q) {
                        if (q == a) continue;
                        childLive[k] = live[q] & ~clashes[piece[q]];
                        dead |= childLive[k] == 0;
                        ++k;
                    }
                    if (!dead) finish(filled | masks[option], others, childPiece, childLive);
                }
            }
            return;
        }
        // Two pieces: go through the one with fewer places.
        const int a = placesCapped(live[0]) <= placesCapped(live[1]) ? 0 : 1, b = 1 - a;
        const uint64_t* am = masks + firstMask[piece[a]];
        const uint64_t* bm = masks + firstMask[piece[b]];
        const uint64_t open = full & ~filled;
        for (Set rest = live[a]; rest && !stopped; rest &= rest - 1) {
            if (!tryOne()) return;
            const uint64_t m = am[std::countr_zero(rest)];
            chosen[piece[a]] = firstMask[piece[a]] + static_cast<uint64_t>(std::countr_zero(rest));
            const uint64_t left = open & ~m;
            for (Set other = live[b]; other; other &= other - 1) {
                if (bm[std::countr_zero(other)] != left) continue;
                if (!tryOne()) return;
                chosen[piece[b]] = firstMask[piece[b]] + static_cast<uint64_t>(std::countr_zero(other));
                solved();
                break;  // placements are distinct: no other one fits
            }
        }
    }

    // Tries piece i (of the node's n) at each placement in `which`.
    void placeAll(uint64_t filled, int n, uint8_t* piece, Set* live, const uint64_t* planes, int i,
                  Set which) {
        const uint8_t p = piece[i];
        const uint64_t* pm = masks + firstMask[p];
        const int others = n - 1;
        // The counts without piece p: every one of its placements goes. The last pieces
        // (kFinish) are placed without counts, so then none are needed.
        // When most of its places are still free, all of them go at once and the few
        // gone before come back.
        Counts withoutPiece(planes);
        if (others > kFinish) {
            const Set gone = allPlaced[p] & ~live[i];
            if (bitCount(gone) < bitCount(live[i])) {
                withoutPiece.subtract(pieceCounts + static_cast<size_t>(p) * kCountPlanes);
                for (Set rest = gone; rest; rest &= rest - 1) withoutPiece.add(pm[std::countr_zero(rest)]);
            } else {
                for (Set rest = live[i]; rest; rest &= rest - 1)
                    withoutPiece.subtract(pm[std::countr_zero(rest)]);
            }
        }
        // The child sees the other n - 1 pieces: piece i swapped to the end for the while.
        std::swap(piece[i], piece[n - 1]);
        std::swap(live[i], live[n - 1]);
        for (Set rest = which; rest; rest &= rest - 1) {
            if (result.nodes >= budget) {
                result.complete = false;
                stopped = true;
                break;
            }
            ++result.nodes;
            const uint64_t option = firstMask[p] + static_cast<uint64_t>(std::countr_zero(rest));
            const uint64_t m = masks[option];
            chosen[p] = option;
            const Set* clashes = clashOf + static_cast<size_t>(option) * pieces;
            Set childLive[kMaxPieces];
            bool dead = false;
            // The child works on the first n - 1 entries of piece (it puts back what it moves).
            for (int q = 0; q < others; ++q) {
                childLive[q] = live[q] & ~clashes[piece[q]];
                dead |= childLive[q] == 0;
            }
            if (dead) {
            } else if (others <= kFinish) {
                finish(filled | m, others, piece, childLive);
            } else {
                // The counts lose what went, only once the child is known to live.
                // What went is counted apart, two placements at a time, then taken away
                // from the counts in one go.
                Counts went;
                for (int q = 0; q < others; ++q) {
                    const Set gone = live[q] & ~childLive[q];
                    const uint64_t* qm = masks + firstMask[piece[q]];
                    // Mostly none, one or two go: those without a branch (nothing added
                    // changes nothing; the index stays in the padded table).
                    const Set second = gone & (gone - 1);
                    went.addPair(qm[std::countr_zero(gone | kTopBit)] & (uint64_t{0} - (gone != 0)),
                                 qm[std::countr_zero(second | kTopBit)] & (uint64_t{0} - (second != 0)));
                    for (Set g = second & (second - 1); g; g &= g - 1) went.add(qm[std::countr_zero(g)]);
                }
                uint64_t wentPlanes[kCountPlanes];
                went.store(wentPlanes);
                Counts counts = withoutPiece;
                counts.subtract(wentPlanes);
                uint64_t childPlanes[kCountPlanes];
                counts.store(childPlanes);
                run(filled | m, others, piece, childLive, childPlanes);
            }
            if (result.solutions >= limit) stopped = true;
            if (stopped) break;
        }
        std::swap(piece[i], piece[n - 1]);
        std::swap(live[i], live[n - 1]);
    }
};

template <typename Set, int kBuild>
SolveResult Solver::countWith(const Set* sets, uint64_t limit, uint64_t nodeBudget) const {
    Search<Set, kBuild> s(*this, sets, limit, nodeBudget);
    const int n = static_cast<int>(searched_);
    uint8_t piece[kMaxPieces];
    Set live[kMaxPieces];
    for (int i = 0; i < n; ++i) {
        piece[i] = static_cast<uint8_t>(i);
        live[i] = s.allPlaced[i];
        if (!live[i]) return s.result;
    }
    s.run(0, n, piece, live, table_.data() + offsets_[kRootCounts]);
    if (s.result.solutions > 0) s.result.first = boardMasksOf({s.firstCover, searched_});
    return std::move(s.result);
}

}  // namespace levelkit
