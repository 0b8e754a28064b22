// The board's cells, their centring and the tray, as they appear on screens of three shapes.
#include <gtest/gtest.h>

#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "tests/game/puzzle/BoardFixture.h"

namespace {

struct Shape {
    float height;
};

class BoardGeometry : public ::testing::TestWithParam<Shape> {};

TEST_P(BoardGeometry, OneCellBoardIsCentredInTheUpperBand) {
    GameHarness::Options o;
    o.frame = {800, GetParam().height};
    GameHarness h(o);
    BoardFixture f(h);
    f.build(element({"ab"}, 1), element({"ab"}, 1));
    // In the board's own units: the play area, 1280 high on screens wider than 800 : 1280.
    float ph = rules::playArea(h.visibleSize()).size.height;
    EXPECT_EQ(ph, std::max(1280.0f, h.visibleSize().height));
    qv::Vec2 p = f.cell(0, 1)->getPosition();
    EXPECT_NEAR(p.x, 400, 1e-3);
    EXPECT_NEAR(p.y, 0.75f * ph - 50, 1e-3);
    // On screen it is in the middle across, whatever the shape.
    EXPECT_NEAR(f.onCell(0, 1).x, 400, 1e-3);
}

TEST_P(BoardGeometry, NeighbouringCellsKeepTheGridSpacingAfterCentring) {
    GameHarness::Options o;
    o.frame = {800, GetParam().height};
    GameHarness h(o);
    BoardFixture f(h);
    f.build(element({"bb", "bb"}, 1), element({"bb", "bb"}, 1));
    qv::Size s = f.cell(0, 0)->getContentSize();
    qv::Vec2 c00 = f.cell(0, 0)->getPosition(), c01 = f.cell(0, 1)->getPosition();
    qv::Vec2 c10 = f.cell(1, 0)->getPosition();
    // Column 0 sits half a cell lower than column 1, and 3w/4 + 2 to its left.
    EXPECT_NEAR(c01.x - c00.x, 3 * s.width / 4 + 2, 1e-3);
    EXPECT_NEAR(c01.y - c00.y, s.height / 2, 1e-3);
    EXPECT_NEAR(c00.y - c10.y, s.height + 1, 1e-3);
    // Centred on the middle of the cell centres, which differ by half a cell in height.
    float midY = (c01.y + c10.y) / 2;
    EXPECT_NEAR(midY, 0.75f * rules::playArea(h.visibleSize()).size.height - 50, 1e-3);
    EXPECT_NEAR((c00.x + c01.x) / 2, 400, 1e-3);
}

TEST_P(BoardGeometry, CentringTwiceMovesNothing) {
    GameHarness::Options o;
    o.frame = {800, GetParam().height};
    GameHarness h(o);
    BoardFixture f(h);
    f.build(element({"abc", "bcn"}, 3), element({"abc", "bca"}, 2));
    qv::Vec2 before = f.cell(1, 2)->getPosition();
    f.game->autoVec();
    EXPECT_EQ(f.cell(1, 2)->getPosition(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardGeometry, ::testing::Values(Shape{1280}, Shape{1422}, Shape{1066}));

TEST(BoardCells, TheAtlasFrameIsTheSizeTheLevelKitLaysLevelsOutFor) {
    GameHarness h;
    BoardFixture f(h);
    f.build(element({"b"}, 1), element({"b"}, 1));
    EXPECT_EQ(f.cell(0, 0)->getContentSize(), rules::kCellFrame);
}

TEST(BoardCells, FixedCellStartsFilledAndShowsTheStone) {
    GameHarness h;
    BoardFixture f(h);
    f.build(element({"abbc", "addc", "anda"}, 4), element({"abbc", "addc", "aada"}, 3));
    BlockCell* fixed = f.cell(2, 1);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->isFixed());
    EXPECT_TRUE(f.at(2, 1).fixed);
    EXPECT_TRUE(f.at(2, 1).filled);
    EXPECT_EQ(f.at(2, 1).fillColor, 0);
    EXPECT_FALSE(fixed->overlaySprite->isVisible());
    EXPECT_EQ(f.game->state().mapColors(), (std::vector<int>{1, 2, 3, 13}));
}

TEST(BoardCells, OnlyTheFirstNineLettersOfARowMakeCells) {
    GameHarness h;
    BoardFixture f(h);
    // The loader refuses such rows from files; the board itself still reads only nine.
    f.build(element({"bbbbbbbbbbb"}, 1), element({"bbbbbbbbb"}, 1));
    int n = 0;
    for (int c = 0; c < 9; ++c) n += f.cell(0, c) != nullptr;
    EXPECT_EQ(n, 9);
}

TEST(Tray, PiecesComeInColourListOrderAndSitOnTheirGreyHexagons) {
    GameHarness h;
    BoardFixture f(h);
    // Colours 4, 2 and 7, first seen in that order.
    f.build(element({"ecch", "eaah"}, 3), element({"eaccaah", "eaaaaah"}, 3));
    EXPECT_EQ(f.game->state().trayColors(), (std::vector<int>{4, 2, 7}));
    for (int k : {4, 2, 7}) {
        BlockBox* box = f.piece(k);
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(box->getScale(), 1.0f);
        EXPECT_EQ(box->getPosition(), box->home);
    }
}

TEST(Tray, ARowOfABBACMakesTwoPiecesAndThreeGreyHexagons) {
    GameHarness h;
    BoardFixture f(h);
    f.build(element({"bbc"}, 2), element({"abbac"}, 2));
    BlockBox* one = f.piece(1);
    BlockBox* two = f.piece(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(f.game->pieceCell(1, 0)->column, 1);
    EXPECT_EQ(f.game->pieceCell(1, 1)->column, 2);
    EXPECT_EQ(f.game->pieceCell(1, 2), nullptr);
    EXPECT_EQ(f.game->pieceCell(2, 0)->column, 4);
    // A single cell's touch area is the margin alone.
    EXPECT_EQ(two->getContentSize(), qv::Size(45, 40));
    int grey = 0;
    for (qv::Node* n : f.game->touchBar()->getChildren())
        if (n->getLocalZOrder() == 2) ++grey;
    EXPECT_EQ(grey, 3);
    // At rest the cells (scale 0.5 in a piece of scale 1) lie on their grey hexagons.
    qv::Vec2 cellOnScreen = f.onPieceCell(2);
    bool onGrey = false;
    for (qv::Node* n : f.game->touchBar()->getChildren())
        if (n->getLocalZOrder() == 2 &&
            n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2})
                    .distance(cellOnScreen) < 0.01f)
            onGrey = true;
    EXPECT_TRUE(onGrey);
}

}  // namespace
