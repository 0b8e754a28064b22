/*
 * Turns the letter rows of an element into coloured cells and groups them into pieces.
 * elementCells is the base for distinctLetters and trayPieces, while colourList scans the rows
 * itself to fix the order of the colours. Letters are not validated here, so an unexpected
 * character simply yields an unusual colour value.
 */
#include "Classes/block/puzzle/rules/LevelElement.h"

#include <algorithm>
#include <cstdlib>

namespace rules {

int LevelElement::level() const {
    // atoi stops at the first character that is not a digit, so "12x" reads as 12 and text without
    // a leading number as 0.
    return levelText ? std::atoi(levelText->c_str()) : 0;
}
int LevelElement::color() const {
    return colorText ? std::atoi(colorText->c_str()) : 0;
}

std::vector<LevelCell> elementCells(const LevelElement& element, ElementKind kind) {
    std::vector<LevelCell> cells;
    const size_t perRow = static_cast<size_t>(lettersPerRow(kind));
    for (size_t r = 0; r < element.rows.size(); ++r) {
        const std::string& text = element.rows[r];
        // Short rows are fine and letters past the read width are dropped; a character below 'a'
        // gives a negative colour.
        for (size_t c = 0; c < text.size() && c < perRow; ++c) {
            if (text[c] == 'a') continue;
            cells.push_back({{static_cast<int>(r), static_cast<int>(c)}, letterValue(text[c])});
        }
    }
    return cells;
}

std::vector<int> colourList(const LevelElement& element, int colorCount) {
    std::vector<int> list;
    // colorCount only switches the list on or off here; trayPieces does the cutting.
    if (colorCount < 1) return list;
    for (const std::string& text : element.rows) {
        for (size_t c = 0; c < text.size() && c < static_cast<size_t>(kTrayColumns); ++c) {
            if (text[c] == 'a') continue;
            const int v = letterValue(text[c]);
            if (std::find(list.begin(), list.end(), v) == list.end() && list.size() < 13) list.push_back(v);
        }
    }
    return list;
}

int distinctLetters(const LevelElement& element, ElementKind kind) {
    std::vector<int> seen;
    for (const LevelCell& cell : elementCells(element, kind)) {
        if (std::find(seen.begin(), seen.end(), cell.colour) == seen.end()) seen.push_back(cell.colour);
    }
    return static_cast<int>(seen.size());
}

std::vector<TrayPiece> trayPieces(const LevelElement& tray, int colorCount) {
    std::vector<int> list = colourList(tray, colorCount);
    // Colours are cut by first appearance, not by value: rows "bbad" and "cc" give 1, 3, 2, so a
    // count of 2 keeps 1 and 3, and colour 2 gets no piece. A count above the list size adds
    // nothing.
    if (static_cast<int>(list.size()) > colorCount) list.resize(static_cast<size_t>(colorCount));
    const std::vector<LevelCell> cells = elementCells(tray, ElementKind::Tray);
    std::vector<TrayPiece> pieces;
    for (int colour : list) {
        TrayPiece piece{colour, cellsOfColour(cells, colour)};
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<GridPos> cellsOfColour(const std::vector<LevelCell>& cells, int colour) {
    std::vector<GridPos> out;
    for (const LevelCell& cell : cells) {
        // Input order is kept, which makes the first cell in reading order the piece's anchor.
        if (cell.colour == colour) out.push_back(cell.pos);
    }
    return out;
}

}  // namespace rules
