// Lays pieces out in the tray: shelves of pieces side by side, each shelf centred, the
// shelves spread over the tray background, with at least one free column or a row and a
// half between pieces so they never touch and their touch areas stay apart.
#pragma once

#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"

namespace levelkit {

// Tray positions for each piece (same order as `pieces`, each piece's cells in reading
// order), or empty when the pieces do not fit.
[[nodiscard]] std::vector<std::vector<rules::GridPos>> packTray(
    const std::vector<std::vector<rules::GridPos>>& pieces);

}  // namespace levelkit
