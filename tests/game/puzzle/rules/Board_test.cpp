#include "Classes/block/puzzle/rules/Board.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

LevelElement element(std::vector<std::string> rows, int color) {
    LevelElement e;
    e.levelText = "1";
    e.colorText = std::to_string(color);
    e.rows = std::move(rows);
    return e;
}

// The anchor cell origin that puts the anchor point (origin + correction) on `p`.
qv::Vec2 originFor(qv::Vec2 p) {
    return p - kAnchorCorrection;
}

TEST(Board, ALevelsCellsPiecesAndColourListsAsPlainData) {
    const Board b = Board::fromLevel(element({"abbc", "addc", "anda"}, 4), element({"abbaccaddd"}, 3),
                                     kCellFrame, kDesignSize);
    EXPECT_EQ(b.cells().size(), 8u);
    EXPECT_EQ(b.mapColors(), (std::vector<int>{1, 2, 3, 13}));
    EXPECT_EQ(b.trayColors(), (std::vector<int>{1, 2, 3}));
    ASSERT_NE(b.cell({2, 1}), nullptr);
    EXPECT_TRUE(b.cell({2, 1})->fixed && b.cell({2, 1})->filled);
    EXPECT_EQ(b.cell({0, 0}), nullptr);
    ASSERT_EQ(b.pieces().size(), 3u);
    EXPECT_EQ(b.pieces()[2].cells, (std::vector<GridPos>{{0, 7}, {0, 8}, {0, 9}}));
    EXPECT_EQ(b.trayPlaces().size(), 7u);
    // Each piece's cells sit around its home, which is the middle of its touch area.
    const Piece& one = b.pieces()[0];
    EXPECT_EQ(one.area.centre,
              boundsCentre(std::vector<qv::Vec2>{trayCellPosition({0, 1}, kCellFrame, kDesignSize),
                                                 trayCellPosition({0, 2}, kCellFrame, kDesignSize)}));
    EXPECT_EQ(one.cellSpots[0] + one.area.centre, trayCellPosition({0, 1}, kCellFrame, kDesignSize));
}

TEST(Board, PlacingLiftingAndResetting) {
    Board b = Board::fromLevel(element({"bbc"}, 2), element({"bbac"}, 2), kCellFrame, kDesignSize);
    const qv::Vec2 first = b.cell({0, 0})->position;
    EXPECT_EQ(b.dropTarget(1, originFor(first)), (std::vector<GridPos>{{0, 0}, {0, 1}}));
    // Nothing is placed without a preview.
    b.place(1);
    EXPECT_FALSE(b.cell({0, 0})->filled);
    b.setPreview(b.dropTarget(1, originFor(first)));
    EXPECT_TRUE(b.canPlace() && b.isSelected({0, 1}) && !b.isSelected({0, 2}));
    b.place(1);
    EXPECT_FALSE(b.canPlace());
    EXPECT_TRUE(b.pieces()[0].placed);
    EXPECT_EQ(b.cell({0, 1})->fillColor, 1);
    EXPECT_EQ(b.trayPieceAt(b.pieces()[0].area.centre), 0);  // a placed piece is not in the tray
    EXPECT_EQ(b.placedCellAt(b.cell({0, 1})->position), b.cell({0, 1}));
    EXPECT_EQ(b.placedCellAt(b.cell({0, 2})->position), nullptr);  // empty
    // The placed piece leaves no room for itself; the other fits the last cell.
    EXPECT_TRUE(b.dropTarget(1, originFor(first)).empty());
    EXPECT_EQ(b.dropTarget(2, originFor(first + qv::Vec2{60, 0})), (std::vector<GridPos>{{0, 2}}));
    b.lift(1);
    EXPECT_FALSE(b.cell({0, 0})->filled);
    EXPECT_EQ(b.cell({0, 0})->fillColor, 1);  // kept until a reset
    EXPECT_EQ(b.trayPieceAt(b.pieces()[0].area.centre), 1);
    b.reset();
    EXPECT_EQ(b.cell({0, 0})->fillColor, 0);
}

TEST(Board, TheDropTargetIsTheNearestFittingCellStrictlyWithinTheSnapDistance) {
    Board b = Board::fromLevel(element({"abacb"}, 2), element({"bac"}, 2), kCellFrame, kDesignSize);
    const qv::Vec2 c1 = b.cell({0, 1})->position, c3 = b.cell({0, 3})->position;
    EXPECT_EQ(b.dropTarget(1, originFor((c1 + c3) / 2)),
              (std::vector<GridPos>{{0, 1}}));  // a tie: reading order
    EXPECT_EQ(b.dropTarget(1, originFor(c1 - qv::Vec2{79.5f, 0})), (std::vector<GridPos>{{0, 1}}));
    EXPECT_TRUE(b.dropTarget(1, originFor(c1 - qv::Vec2{80, 0})).empty());
}

TEST(Board, HintsFollowTheColourListAndSkipColoursCoveredByTheirOwnPiece) {
    // Colour list 1, 4, 13; piece 1 on its own cells.
    Board b = Board::fromLevel(element({"bbeen"}, 3), element({"bbaee"}, 2), kCellFrame, kDesignSize);
    b.setPreview(b.dropTarget(1, originFor(b.cell({0, 0})->position)));
    b.place(1);
    auto h = b.nextHint();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->color, 4);
    b.reveal(*h);
    EXPECT_TRUE(b.cell({0, 2})->hinted);
    EXPECT_TRUE(b.colorHinted(1));
    EXPECT_FALSE(b.nextHint());
    // A skip's piece flies to the middle of its solution cells and covers them.
    EXPECT_EQ(*b.solutionCentre(4), (b.cell({0, 2})->position + b.cell({0, 3})->position) / 2);
    EXPECT_FALSE(b.solutionCentre(13));  // fixed cells are no piece's
    b.fillSolution(4);
    EXPECT_TRUE(b.allFilled());
}

}  // namespace
}  // namespace rules
