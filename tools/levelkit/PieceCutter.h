// Cuts the open cells of a board into connected pieces of chosen sizes: seeds spread far
// apart grow in turns, the smallest first, preferring cells that keep a piece compact.
// Pieces of one level all differ in shape, so each is told apart at a glance.
#pragma once

#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"
#include "tools/levelkit/Random.h"

namespace levelkit {

struct CutRequest {
    int pieces = 3;
    int minSize = 2;  // cells per piece
    int maxSize = 6;
    int straggle = 0;  // 0: compact pieces; higher: longer, branchier pieces
};

// Piece sizes summing to `total`, each within the request's bounds, varied; empty when impossible.
[[nodiscard]] std::vector<int> pieceSizes(int total, const CutRequest& request, Random& random);

// The pieces (cells in reading order), or empty when this attempt failed.
[[nodiscard]] std::vector<std::vector<rules::GridPos>> cutPieces(const std::vector<rules::GridPos>& open,
                                                                 const CutRequest& request, Random& random);

}  // namespace levelkit
