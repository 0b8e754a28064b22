// Board outlines for the generator: compact blobs grown cell by cell on the 7 x 9 grid,
// either free ("organic") or mirrored left to right, top to bottom, or both, with no
// enclosed holes. The grid's (column, half-row) form makes the mirrors exact.
#pragma once

#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"
#include "tools/levelkit/Random.h"

namespace levelkit {

enum class BoardStyle { Organic, MirrorSides, MirrorTopBottom, MirrorBoth, Turned };

// A board of `cells` positions (the result may have one more when a mirror pair closes it),
// connected and without holes; empty when the attempt failed (the caller retries).
[[nodiscard]] std::vector<rules::GridPos> growBoard(int cells, BoardStyle style, Random& random);

// The images of p under the style's symmetry (p itself included, no duplicates); empty when
// an image falls off the grid.
[[nodiscard]] std::vector<rules::GridPos> symmetryOrbit(rules::GridPos p, BoardStyle style);

[[nodiscard]] const char* styleName(BoardStyle style);

}  // namespace levelkit
