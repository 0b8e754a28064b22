/*
 * Checks level elements and describes each fault as a sentence, collecting them instead of
 * stopping at the first; an empty list means none was found. formatFaults and loadFaults share the
 * two helpers for layout and piece size, so a change to a helper alters both lists.
 * consistencyFaults works on a board and tray pair and tests shapes by actually placing each piece
 * on its board area with footprintMask.
 */
#include "Classes/block/puzzle/rules/LevelFormat.h"

#include <algorithm>
#include <array>

namespace rules {

bool isDecimal(const std::string& text) {
    // At most 8 digits keeps the value within int for the later atoi. Leading zeros pass, so "007"
    // is accepted as 7.
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string colourName(int colour) {
    if (colour == kFixedColour) return "fixed cell (letter 'n')";
    return "piece " + std::to_string(colour) + " (letter '" + std::string(1, letterOf(colour)) + "')";
}

namespace {
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

namespace {
// More than 7 board rows, rows longer than the game reads, letters outside the element's
// range: the faults that would make the game read past its tables.
void layoutFaults(const LevelElement& element, ElementKind kind, std::vector<std::string>& faults) {
    const bool board = kind == ElementKind::Board;
    const int maxRows = board ? kBoardRows : 1000;
    const size_t maxLetters = static_cast<size_t>(lettersPerRow(kind));
    // Fixed cells belong to boards only, so a tray stops at 'm', value 12. The blank letter 'a' is
    // accepted in both.
    const char lastLetter = board ? 'n' : 'm';
    if (static_cast<int>(element.rows.size()) > maxRows) {
        faults.push_back("has " + std::to_string(element.rows.size()) + " rows (a board has at most 7)");
    }
    for (size_t r = 0; r < element.rows.size(); ++r) {
        const std::string& text = element.rows[r];
        if (text.size() > maxLetters) {
            faults.push_back("row " + std::to_string(r) + " has " + std::to_string(text.size()) +
                             " letters (at most " + std::to_string(maxLetters) + ")");
        }
        // The scan covers the whole row, including letters beyond the limit, so one row can give
        // both a length fault and a letter fault.
        for (size_t c = 0; c < text.size(); ++c) {
            if (text[c] < 'a' || text[c] > lastLetter) {
                faults.push_back("row " + std::to_string(r) + " column " + std::to_string(c) + ": letter '" +
                                 std::string(1, text[c]) + "' is not one of a to " +
                                 std::string(1, lastLetter));
                break;  // one fault per row is enough to find it
            }
        }
    }
}

// A tray colour with more than 50 cells would overflow the piece table.
void pieceSizeFaults(const std::vector<LevelCell>& cells, ElementKind kind,
                     std::vector<std::string>& faults) {
    if (kind != ElementKind::Tray) return;
    std::array<int, 32> perColour{};
    for (const LevelCell& cell : cells) {
        // layoutFaults only reports bad letters and does not remove them, so a colour may be out
        // of range here: 'A' gives -32. Without this test it would index outside the array.
        if (cell.colour >= 0 && cell.colour < 32) ++perColour[static_cast<size_t>(cell.colour)];
    }
    for (int k = 1; k <= kMaxPieceColour; ++k) {
        if (perColour[static_cast<size_t>(k)] > kMaxCellsPerPiece) {
            faults.push_back(colourName(k) + " has " + std::to_string(perColour[static_cast<size_t>(k)]) +
                             " cells (at most 50)");
        }
    }
}
}  // namespace

std::vector<std::string> formatFaults(const LevelElement& element, ElementKind kind) {
    std::vector<std::string> faults;
    if (!element.levelText) {
        faults.push_back("no \"level\" attribute");
    } else if (!isDecimal(*element.levelText)) {
        // The order of these tests matters: level() is consulted only after the text is known to
        // be all digits, since atoi would read "7x" as 7 and hide the fault.
        faults.push_back("\"level\" attribute " + quoted(*element.levelText) + " is not a decimal number");
    } else if (element.level() < 1 || element.level() > kLevelsPerScene) {
        faults.push_back("\"level\" attribute " + quoted(*element.levelText) + " is outside 1 to 50");
    }
    layoutFaults(element, kind, faults);
    // These cells are already cut to the width the game reads, so letters past it add neither
    // cells nor piece size.
    const std::vector<LevelCell> cells = elementCells(element, kind);
    if (cells.empty()) faults.push_back("has no cells");
    pieceSizeFaults(cells, kind, faults);

    // The fixed letter counts too: a board using b, c and n needs a "color" of 3.
    const int distinct = distinctLetters(element, kind);
    if (!element.colorText) {
        faults.push_back("no \"color\" attribute (it should be " + std::to_string(distinct) + ")");
    } else if (!isDecimal(*element.colorText)) {
        faults.push_back("\"color\" attribute " + quoted(*element.colorText) + " is not a decimal number");
    } else if (element.color() != distinct) {
        faults.push_back("\"color\" attribute is " + *element.colorText + " but the rows use " +
                         std::to_string(distinct) + " different letters");
    }
    return faults;
}

std::vector<std::string> loadFaults(const LevelElement& element, ElementKind kind) {
    std::vector<std::string> faults;
    layoutFaults(element, kind, faults);
    // Neither attribute is looked at here, which is what lets an element with a wrong "level" or
    // "color" load.
    pieceSizeFaults(elementCells(element, kind), kind, faults);
    return faults;
}

std::vector<std::string> consistencyFaults(const LevelElement& board, const LevelElement& tray) {
    std::vector<std::string> faults;
    const std::vector<LevelCell> boardCells = elementCells(board, ElementKind::Board);
    const std::vector<LevelCell> trayCells = elementCells(tray, ElementKind::Tray);
    // The pieces depend on the tray's "color" value: with the attribute absent it is 0, no piece
    // is built, and each board colour is reported as lacking one. A value that is too low drops
    // the colours that appear last.
    const std::vector<TrayPiece> pieces = trayPieces(tray, tray.color());

    int boardPieceCells = 0;
    std::vector<int> boardColours;
    for (const LevelCell& cell : boardCells) {
        // Fixed cells are filled from the start, so no piece has to cover them and they stay out
        // of the total.
        if (cell.colour == kFixedColour) continue;
        ++boardPieceCells;
        if (std::find(boardColours.begin(), boardColours.end(), cell.colour) == boardColours.end()) {
            boardColours.push_back(cell.colour);
        }
    }
    // boardColours holds each colour once, so a missing piece is reported once however many cells
    // its area has.
    for (int colour : boardColours) {
        const bool inTray =
            std::any_of(pieces.begin(), pieces.end(), [&](const TrayPiece& p) { return p.colour == colour; });
        if (!inTray) faults.push_back(colourName(colour) + " has a board area but no piece in the tray");
    }
    for (const TrayPiece& piece : pieces) {
        const std::vector<GridPos> area = cellsOfColour(boardCells, piece.colour);
        if (area.empty()) {
            faults.push_back(colourName(piece.colour) + " is in the tray but has no board area");
            continue;
        }
        // A differing size already rules out a fit. Reporting it here and moving on gives the more
        // exact message and avoids a second fault for the same piece.
        if (area.size() != piece.cells.size()) {
            faults.push_back(colourName(piece.colour) + " has " + std::to_string(piece.cells.size()) +
                             " cells in the tray but " + std::to_string(area.size()) + " on the board");
            continue;
        }
        BoardMask areaMask = 0;
        for (const GridPos& p : area) {
            // This function does not itself enforce the row limit, and a position off the board
            // has no valid bit in the mask.
            if (onBoard(p)) areaMask |= boardMaskOf(p);
        }
        // The anchor has to land on some cell of the area, so trying each one is enough. With tray
        // cells (0,0), (0,1) and board area (1,2), (2,1), target (1,2) puts the second cell on
        // (1,3), outside the area, and gives 0. Target (2,1) covers (2,1) and (1,2), bits 19 and
        // 11, which equals the area mask.
        const bool fits = std::any_of(area.begin(), area.end(), [&](const GridPos& target) {
            return footprintMask(piece.cells, target, areaMask) == areaMask;
        });
        if (!fits)
            faults.push_back(colourName(piece.colour) + " does not fit its board area (its shape differs)");
    }
    // The tray total comes from all its cells, including colours that the "color" limit kept out
    // of pieces, so it can reveal a mismatch that the loop over pieces does not see.
    if (boardPieceCells != static_cast<int>(trayCells.size())) {
        faults.push_back("the board has " + std::to_string(boardPieceCells) +
                         " cells to cover but the tray has " + std::to_string(trayCells.size()) +
                         " piece cells");
    }
    return faults;
}

}  // namespace rules
