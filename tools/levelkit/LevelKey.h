// A level's likeness key: its board outline, fixed cells and piece shapes, independent of
// where the board lies in the grid, of the colours and of the tray layout. Two levels with
// the same key play the same.
#pragma once

#include <string>

#include "tools/levelkit/Level.h"

namespace levelkit {

[[nodiscard]] std::string levelKey(const Level& level);

}  // namespace levelkit
