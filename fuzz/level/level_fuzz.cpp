// Fuzzes the path a level takes from its two files to the board: both texts are parsed,
// every level the board file names is looked up in both, checked against the format, and
// only a level without faults has its cells, colours and pieces derived. Besides crashes,
// it checks what the game relies on once a level passes: every cell index is inside the
// arrays the board and the tray are built into.
//
// Input: the board file's text, the line "=== tray ===", the tray file's text.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/LevelElement.h"
#include "Classes/block/puzzle/rules/LevelFile.h"
#include "Classes/block/puzzle/rules/LevelFormat.h"
#include "fuzz/support/FuzzSupport.h"

using namespace rules;

namespace {

// The most levels of one input that are followed through (a real file has 50).
constexpr size_t kMaxLevelsPerInput = 64;

void checkParsed(const LevelFileResult& r, const std::string& name) {
    if (!r.ok()) {
        QV_FUZZ_CHECK(r.error.rfind(name + ": ", 0) == 0);
        return;
    }
    QV_FUZZ_CHECK(r.file->name == name);
}

void checkBoardCells(const LevelElement& board) {
    QV_FUZZ_CHECK(board.rows.size() <= static_cast<size_t>(kBoardRows));
    for (const LevelCell& cell : elementCells(board, ElementKind::Board)) {
        QV_FUZZ_CHECK(onBoard(cell.pos));  // the board's cell and shadow tables, by row and column
        QV_FUZZ_CHECK(cell.colour >= 1 && cell.colour <= kFixedColour);
    }
    const std::vector<int> colours = colourList(board, board.color());
    QV_FUZZ_CHECK(colours.size() <= 13);  // mapColors[13]
    for (int c : colours) QV_FUZZ_CHECK(c >= 1 && c <= kFixedColour);
    QV_FUZZ_CHECK(distinctLetters(board, ElementKind::Board) == board.color());
}

void checkTrayCells(const LevelElement& tray) {
    std::array<int, kMaxPieceColour + 1> perColour{};
    for (const LevelCell& cell : elementCells(tray, ElementKind::Tray)) {
        QV_FUZZ_CHECK(cell.pos.row >= 0 && cell.pos.column >= 0 && cell.pos.column < kTrayColumns);
        QV_FUZZ_CHECK(cell.colour >= 1 &&
                      cell.colour <= kMaxPieceColour);  // the board's piece-cell table, by colour
        ++perColour[static_cast<size_t>(cell.colour)];
    }
    for (int n : perColour)
        QV_FUZZ_CHECK(n <= kMaxCellsPerPiece);  // the board's piece-cell table: 50 cells a colour
    const std::vector<int> colours = colourList(tray, tray.color());
    QV_FUZZ_CHECK(colours.size() <= 13);  // trayColors[13]
    for (int c : colours) QV_FUZZ_CHECK(c >= 1 && c <= kMaxPieceColour);
    const std::vector<TrayPiece> pieces = trayPieces(tray, tray.color());
    QV_FUZZ_CHECK(static_cast<int>(pieces.size()) <= tray.color());
    for (const TrayPiece& piece : pieces) {
        QV_FUZZ_CHECK(!piece.cells.empty());
        QV_FUZZ_CHECK(piece.cells.size() <= static_cast<size_t>(kMaxCellsPerPiece));
        QV_FUZZ_CHECK(std::is_sorted(piece.cells.begin(), piece.cells.end()));  // cells[0] is the anchor
    }
}

// A board and tray that are consistent: every piece covers exactly its own area.
void checkConsistent(const LevelElement& board, const LevelElement& tray) {
    const std::vector<LevelCell> boardCells = elementCells(board, ElementKind::Board);
    size_t toCover = 0;
    for (const LevelCell& cell : boardCells) toCover += cell.colour != kFixedColour ? 1 : 0;
    size_t pieceCells = 0;
    for (const TrayPiece& piece : trayPieces(tray, tray.color())) {
        const std::vector<GridPos> area = cellsOfColour(boardCells, piece.colour);
        QV_FUZZ_CHECK(area.size() == piece.cells.size());
        BoardMask mask = 0;
        for (const GridPos& p : area) mask |= boardMaskOf(p);
        const bool fits = std::any_of(area.begin(), area.end(), [&](const GridPos& target) {
            return footprintMask(piece.cells, target, mask) == mask;
        });
        QV_FUZZ_CHECK(fits);
        pieceCells += piece.cells.size();
    }
    QV_FUZZ_CHECK(pieceCells == toCover);
}

void followLevel(const LevelFile& boardFile, const LevelFile& trayFile, int level) {
    const LevelElement* board = boardFile.find(level);
    const LevelElement* tray = trayFile.find(level);
    if (!board || !tray) return;
    const std::vector<std::string> boardFaults = formatFaults(*board, ElementKind::Board);
    const std::vector<std::string> trayFaults = formatFaults(*tray, ElementKind::Tray);
    for (const std::string& f : boardFaults) QV_FUZZ_CHECK(!f.empty());
    for (const std::string& f : trayFaults) QV_FUZZ_CHECK(!f.empty());
    if (!boardFaults.empty() || !trayFaults.empty()) return;

    QV_FUZZ_CHECK(board->level() == level && level >= 1 && level <= kLevelsPerScene);
    checkBoardCells(*board);
    checkTrayCells(*tray);
    const std::vector<std::string> faults = consistencyFaults(*board, *tray);
    for (const std::string& f : faults) QV_FUZZ_CHECK(!f.empty());
    if (faults.empty()) checkConsistent(*board, *tray);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qv::fuzz::LevelPair pair = qv::fuzz::splitLevelPair(qv::fuzz::asText(data, size));
    const LevelFileResult board = parseLevelFile(pair.board, "xml/Easy/level1.xml");
    checkParsed(board, "xml/Easy/level1.xml");
    if (!pair.tray) return 0;
    const LevelFileResult tray = parseLevelFile(*pair.tray, "xml/Easy/level1_all.xml");
    checkParsed(tray, "xml/Easy/level1_all.xml");
    if (!board.ok() || !tray.ok()) return 0;

    // The levels a player could open: those the board file names (once each), and one
    // that is never there.
    std::vector<int> levels{0};
    for (const LevelElement& e : board.file->elements) {
        if (levels.size() >= kMaxLevelsPerInput) break;
        if (e.levelText && std::find(levels.begin(), levels.end(), e.level()) == levels.end())
            levels.push_back(e.level());
    }
    for (int level : levels) followLevel(*board.file, *tray.file, level);
    return 0;
}
