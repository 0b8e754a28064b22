#include "tools/levelkit/Level.h"

#include <algorithm>

namespace levelkit {

using rules::GridPos;
using rules::LevelCell;
using rules::LevelElement;

rules::BoardMask Level::openMask() const {
    rules::BoardMask m = 0;
    for (const LevelCell& c : board) {
        if (c.colour != rules::kFixedColour && rules::onBoard(c.pos)) m |= rules::boardMaskOf(c.pos);
    }
    return m;
}

rules::BoardMask Level::fixedMask() const {
    rules::BoardMask m = 0;
    for (const LevelCell& c : board) {
        if (c.colour == rules::kFixedColour && rules::onBoard(c.pos)) m |= rules::boardMaskOf(c.pos);
    }
    return m;
}

int Level::fixedCount() const {
    return static_cast<int>(std::count_if(
        board.begin(), board.end(), [](const LevelCell& c) { return c.colour == rules::kFixedColour; }));
}

std::vector<std::vector<GridPos>> Level::pieceCells() const {
    std::vector<std::vector<GridPos>> out;
    for (const rules::TrayPiece& p : tray) out.push_back(p.cells);
    return out;
}

namespace {
// Rows of letters covering every cell, each row `width` letters wide.
std::vector<std::string> rowsOf(const std::vector<LevelCell>& cells, int width, int minRows) {
    int rows = minRows;
    for (const LevelCell& c : cells) rows = std::max(rows, c.pos.row + 1);
    std::vector<std::string> out(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), 'a'));
    for (const LevelCell& c : cells) {
        out[static_cast<size_t>(c.pos.row)][static_cast<size_t>(c.pos.column)] = rules::letterOf(c.colour);
    }
    return out;
}

LevelElement elementOf(int number, std::vector<std::string> rows, rules::ElementKind kind) {
    LevelElement e;
    e.levelText = std::to_string(number);
    e.rows = std::move(rows);
    e.colorText = std::to_string(rules::distinctLetters(e, kind));
    return e;
}
}  // namespace

LevelElement boardElement(const Level& level) {
    return elementOf(level.number, rowsOf(level.board, rules::kBoardColumns, 1), rules::ElementKind::Board);
}

LevelElement trayElement(const Level& level) {
    std::vector<LevelCell> cells;
    for (const rules::TrayPiece& p : level.tray) {
        for (const GridPos& pos : p.cells) cells.push_back({pos, p.colour});
    }
    return elementOf(level.number, rowsOf(cells, rules::kTrayColumns, 1), rules::ElementKind::Tray);
}

Level levelFromElements(int number, const LevelElement& board, const LevelElement& tray) {
    Level level;
    level.number = number;
    level.board = rules::elementCells(board, rules::ElementKind::Board);
    level.tray = rules::trayPieces(tray, tray.color());
    return level;
}

std::string levelFileText(const std::vector<Level>& levels, rules::ElementKind kind, const std::string& mode,
                          int sceneNumber) {
    const bool board = kind == rules::ElementKind::Board;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<!-- Quorvane, " + mode + " scene " + std::to_string(sceneNumber) + ": " +
           (board ? "boards (solution colours; n = fixed cell)" : "trays (one letter per piece)") +
           ". Made by levelkit generate; do not edit by hand. -->\n";
    out += board ? "<boards" : "<trays";
    out += " mode=\"" + mode + "\" scene=\"" + std::to_string(sceneNumber) + "\">\n";
    for (const Level& level : levels) {
        const LevelElement e = board ? boardElement(level) : trayElement(level);
        out += "  <level level=\"" + *e.levelText + "\" color=\"" + *e.colorText + "\">\n";
        for (const std::string& row : e.rows) out += "    <row>" + row + "</row>\n";
        out += "  </level>\n";
    }
    out += board ? "</boards>\n" : "</trays>\n";
    return out;
}

}  // namespace levelkit
