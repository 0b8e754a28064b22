// A level element of a level file as plain data (its attributes and rows of letters), and
// what the game derives from it: the cells with their colours, the colour list and the
// tray's pieces. Values are copied out of the XML document, which need not outlive them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/HexGrid.h"

namespace rules {

// Which file an element comes from: a board ("level%d.xml") or a tray ("level%d_all.xml").
enum class ElementKind { Board, Tray };

struct LevelElement {
    std::optional<std::string> levelText;  // the raw "level" attribute, when present
    std::optional<std::string> colorText;  // the raw "color" attribute, when present
    std::vector<std::string> rows;         // texts of the child elements, top row first
    int line = 0;                          // line of the element in its file (0 when unknown)

    // The attributes as the game reads them (C library atoi; 0 when absent).
    [[nodiscard]] int level() const;
    [[nodiscard]] int color() const;
};

struct LevelCell {
    GridPos pos;
    int colour = 0;  // letter value: 1 to 12 for pieces, 13 for a fixed cell
    constexpr bool operator==(const LevelCell&) const = default;
};

// A piece of the tray: its colour and its cells in reading order (cells[0] is the anchor).
struct TrayPiece {
    int colour = 0;
    std::vector<GridPos> cells;
};

// Letters the game reads from each row: 9 for a board, 19 for a tray.
[[nodiscard]] constexpr int lettersPerRow(ElementKind kind) {
    return kind == ElementKind::Board ? kBoardColumns : kTrayColumns;
}

// The value of a letter ("a" is 0, "b" is 1, ... "n" is 13).
[[nodiscard]] constexpr int letterValue(char letter) {
    return letter - 'a';
}
[[nodiscard]] constexpr char letterOf(int value) {
    return static_cast<char>('a' + value);
}

// Every letter other than "a" within the letters the game reads, in reading order.
[[nodiscard]] std::vector<LevelCell> elementCells(const LevelElement& element, ElementKind kind);

// The colour list: letter values in order of first appearance (first 19 letters of each
// row), empty when colorCount < 1, at most 13 entries.
[[nodiscard]] std::vector<int> colourList(const LevelElement& element, int colorCount);

// The number of different letters other than "a" among the letters the game reads.
[[nodiscard]] int distinctLetters(const LevelElement& element, ElementKind kind);

// The tray's pieces in tray order: one per entry of the colour list limited to colorCount.
[[nodiscard]] std::vector<TrayPiece> trayPieces(const LevelElement& tray, int colorCount);

// The cells of one colour of a board element, in reading order.
[[nodiscard]] std::vector<GridPos> cellsOfColour(const std::vector<LevelCell>& cells, int colour);

}  // namespace rules
