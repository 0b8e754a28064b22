/*
 * Checks how the text rows of a level element become coloured cells, a colour list and tray
 * pieces. Elements are built in memory, so no XML is involved. The letter 'a' leaves a cell empty
 * and 'b' onwards count up from colour 1. The same rows can give different cells for board and
 * tray, because each kind reads a different number of letters per row.
 */
#include "Classes/block/puzzle/rules/LevelElement.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

LevelElement element(std::vector<std::string> rows, const char* color = nullptr) {
    LevelElement e;
    e.levelText = "1";
    if (color) e.colorText = color;
    e.rows = std::move(rows);
    return e;
}

TEST(LevelElement, BoardCellsColoursAndColourList) {
    const LevelElement board = element({"abbc", "addc", "anda"}, "4");
    const std::vector<LevelCell> expected{{{0, 1}, 1}, {{0, 2}, 1}, {{0, 3}, 2},  {{1, 1}, 3},
                                          {{1, 2}, 3}, {{1, 3}, 2}, {{2, 1}, 13}, {{2, 2}, 3}};
    EXPECT_EQ(elementCells(board, ElementKind::Board), expected);
    EXPECT_EQ(colourList(board, board.color()), (std::vector<int>{1, 2, 3, 13}));
    EXPECT_EQ(distinctLetters(board, ElementKind::Board), 4);
    EXPECT_TRUE(colourList(board, 0).empty());
}

TEST(LevelElement, BoardReadsNineLettersTrayNineteen) {
    const LevelElement e = element({"bbbbbbbbbbb"});
    EXPECT_EQ(elementCells(e, ElementKind::Board).size(), 9u);
    EXPECT_EQ(elementCells(e, ElementKind::Tray).size(), 11u);
    // The 'c' is the twentieth letter, one past what a tray row is read to, so only empty cells
    // remain.
    const LevelElement wide = element({std::string(19, 'a') + "c"});
    EXPECT_TRUE(elementCells(wide, ElementKind::Tray).empty());
}

TEST(LevelElement, TrayPiecesInOrderOfFirstLetter) {
    const std::vector<TrayPiece> two = trayPieces(element({"abbac"}, "2"), 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].colour, 1);
    EXPECT_EQ(two[0].cells, (std::vector<GridPos>{{0, 1}, {0, 2}}));
    EXPECT_EQ(two[1].colour, 2);
    EXPECT_EQ(two[1].cells, (std::vector<GridPos>{{0, 4}}));

    // Row by row, 'e' comes first, then 'c', then 'h' in the second row, which gives 4, 2, 7 and
    // not sorted colours.
    const std::vector<TrayPiece> three = trayPieces(element({"aeaac", "ahcee"}, "3"), 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].colour, 4);
    EXPECT_EQ(three[1].colour, 2);
    EXPECT_EQ(three[2].colour, 7);
    EXPECT_EQ(three[0].cells.front(), (GridPos{0, 1}));  // the anchor is the first in reading order
    EXPECT_EQ(trayPieces(element({"aeaac", "ahcee"}), 2).size(), 2u);  // limited to the count
}

TEST(LevelElement, AttributesReadLikeAtoi) {
    LevelElement e;
    EXPECT_EQ(e.level(), 0);
    e.levelText = "17";
    // Reading stops at the first character that is not a digit, so "3x" gives 3.
    e.colorText = "3x";
    EXPECT_EQ(e.level(), 17);
    EXPECT_EQ(e.color(), 3);
}

}  // namespace
}  // namespace rules
