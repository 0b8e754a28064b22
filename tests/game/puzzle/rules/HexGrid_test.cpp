#include "Classes/block/puzzle/rules/HexGrid.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

constexpr BoardMask kAll = (BoardMask{1} << 63) - 1;

TEST(HexGrid, NeighboursFollowTheLoweredEvenColumns) {
    // An even column sits lower: its side neighbours are in its row and the row below.
    EXPECT_TRUE(areNeighbours({2, 4}, {2, 5}));
    EXPECT_TRUE(areNeighbours({2, 4}, {3, 5}));
    EXPECT_FALSE(areNeighbours({2, 4}, {1, 5}));
    // An odd column reaches the row above and its own.
    EXPECT_TRUE(areNeighbours({2, 5}, {1, 4}));
    EXPECT_TRUE(areNeighbours({2, 5}, {2, 6}));
    EXPECT_FALSE(areNeighbours({2, 5}, {3, 6}));
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            for (GridPos n : neighbours({r, c})) EXPECT_TRUE(areNeighbours(n, {r, c})) << r << "," << c;
        }
    }
}

struct LandingCase {
    GridPos anchor, cell, target, expected;
};

TEST(HexGrid, AnchorRuleCorrectsRowsOnOddColumnShifts) {
    const LandingCase cases[] = {
        {{0, 0}, {0, 2}, {3, 2}, {3, 4}},   // even shift: plain translation
        {{0, 1}, {0, 2}, {2, 4}, {3, 5}},   // target even, anchor odd, cell lands odd: one row down
        {{0, 1}, {1, 1}, {2, 4}, {3, 4}},   // lands in an even column: no correction
        {{0, 0}, {0, 1}, {2, 3}, {1, 4}},   // target odd, anchor even, cell lands even: one row up
        {{1, 2}, {0, 3}, {0, 0}, {-1, 1}},  // may land off the grid; callers check
    };
    for (const LandingCase& c : cases) {
        EXPECT_EQ(anchorLanding(c.anchor, c.cell, c.target), c.expected)
            << "anchor " << c.anchor.row << "," << c.anchor.column << " target " << c.target.row << ","
            << c.target.column;
    }
}

TEST(HexGrid, AnchorRuleKeepsTheShapeEverywhere) {
    const std::vector<GridPos> piece{{0, 1}, {0, 2}, {1, 2}, {1, 3}};
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            auto fp = footprint(piece, {r, c}, kAll);
            if (fp) {
                EXPECT_TRUE(sameShape(*fp, piece)) << r << "," << c;
            }
        }
    }
}

TEST(HexGrid, FootprintNeedsEveryLandingAvailable) {
    const std::vector<GridPos> domino{{0, 0}, {1, 0}};
    EXPECT_EQ(footprintMask(domino, {2, 3}, kAll), boardMaskOf({2, 3}) | boardMaskOf({3, 3}));
    EXPECT_EQ(footprintMask(domino, {6, 3}, kAll), 0u);                         // off the grid
    EXPECT_EQ(footprintMask(domino, {2, 3}, kAll & ~boardMaskOf({3, 3})), 0u);  // filled or missing
    EXPECT_EQ(footprintMask(domino, {2, 3}, kAll & ~boardMaskOf({2, 3})), 0u);  // the target itself
    EXPECT_FALSE(footprint({}, {0, 0}, kAll).has_value());
}

TEST(HexGrid, ShapesAndConnection) {
    EXPECT_TRUE(sameShape(std::vector<GridPos>{{0, 0}, {0, 1}}, std::vector<GridPos>{{1, 1}, {0, 2}}));
    EXPECT_FALSE(sameShape(std::vector<GridPos>{{0, 0}, {0, 1}}, std::vector<GridPos>{{1, 1}, {1, 2}}));
    EXPECT_TRUE(isConnected(std::vector<GridPos>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(isConnected(std::vector<GridPos>{{0, 0}, {0, 2}}));
    EXPECT_FALSE(isConnected(std::vector<GridPos>{}));
}

}  // namespace
}  // namespace rules
