// The game's four modes, in the order of their keys, their level folders and the screens
// that list them. Plain data: the level kit uses the same numbers.
#pragma once

enum Difficulty { Easy = 0, Normal = 1, Hard = 2, VeryHard = 3 };

namespace rules {
inline constexpr int kModeCount = 4;
[[nodiscard]] constexpr bool isMode(int m) {
    return m >= Easy && m <= VeryHard;
}
}  // namespace rules
