// One level as the kit handles it: the board's cells with their solution colours and the
// tray's pieces at their tray positions; converted to and from the two level elements,
// and written as the text of a level file.
#pragma once

#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/LevelElement.h"

namespace levelkit {

struct Level {
    int number = 0;                       // 1 to 50
    std::vector<rules::LevelCell> board;  // reading order; colour 13 for fixed cells
    std::vector<rules::TrayPiece> tray;   // tray order; cells in reading order

    [[nodiscard]] rules::BoardMask openMask() const;  // board cells a piece must cover
    [[nodiscard]] rules::BoardMask fixedMask() const;
    [[nodiscard]] int fixedCount() const;
    [[nodiscard]] std::vector<std::vector<rules::GridPos>> pieceCells() const;  // tray order
};

[[nodiscard]] rules::LevelElement boardElement(const Level& level);
[[nodiscard]] rules::LevelElement trayElement(const Level& level);
// Builds a level from its two elements (which should pass the format checks).
[[nodiscard]] Level levelFromElements(int number, const rules::LevelElement& board,
                                      const rules::LevelElement& tray);

// The text of a board or tray file holding `levels` (in the order given).
[[nodiscard]] std::string levelFileText(const std::vector<Level>& levels, rules::ElementKind kind,
                                        const std::string& mode, int sceneNumber);

}  // namespace levelkit
