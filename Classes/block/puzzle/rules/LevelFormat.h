// Checks of level elements against the level format: attributes, letters, row limits and
// the "color" count of one element, and the consistency of a board with its tray (same
// colours, each tray piece fitting its board area). Each fault is one readable sentence.
#pragma once

#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/LevelElement.h"

namespace rules {

inline constexpr int kLevelsPerScene = 50;

// Faults of one element on its own, e.g. "row 3 has 11 letters (at most 9)".
[[nodiscard]] std::vector<std::string> formatFaults(const LevelElement& element, ElementKind kind);

// The faults the game refuses to build a board from, a subset of formatFaults: more than
// 7 board rows, rows longer than the letters the game reads, letters out of range, a tray
// colour with more than 50 cells. A missing or wrong "color" or "level" text is outside the
// format but loads (a board without "color" just gives no hints).
[[nodiscard]] std::vector<std::string> loadFaults(const LevelElement& element, ElementKind kind);
// Faults between a board element and its tray element (both assumed to pass formatFaults).
[[nodiscard]] std::vector<std::string> consistencyFaults(const LevelElement& board, const LevelElement& tray);

// True when `text` is a plain decimal number ("7", "50"; no sign, spaces or other text).
[[nodiscard]] bool isDecimal(const std::string& text);

// "piece 3 (letter 'd')", the way faults name a colour.
[[nodiscard]] std::string colourName(int colour);

}  // namespace rules
