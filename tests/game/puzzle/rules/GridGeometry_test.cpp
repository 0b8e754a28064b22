#include "Classes/block/puzzle/rules/GridGeometry.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

TEST(GridGeometry, BoardCellsAndCentring) {
    const qv::Vec2 a = boardCellPosition({0, 0}, kCellFrame, kDesignSize);
    const qv::Vec2 b = boardCellPosition({0, 1}, kCellFrame, kDesignSize);
    EXPECT_FLOAT_EQ(b.x - a.x, 57.5f);  // 3w/4 + 2
    EXPECT_FLOAT_EQ(b.y - a.y, 32.0f);  // the even column is h/2 lower
    EXPECT_FLOAT_EQ(a.x, 182.25f);
    EXPECT_FLOAT_EQ(a.y, 1280 - 100 - 32);

    const std::vector<GridPos> one{{4, 7}};
    const std::vector<qv::Vec2> centred = centredBoardPositions(one, kCellFrame, kDesignSize);
    EXPECT_FLOAT_EQ(centred[0].x, 400);
    EXPECT_FLOAT_EQ(centred[0].y, 910);

    // A full board is centred on the middle of its cell centres: 243 units above and below
    // its centre including the cells' half height, clear of the tray (654) and the bar (1160).
    std::vector<GridPos> all;
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) all.push_back({r, c});
    }
    float low = 1e9f, high = -1e9f;
    for (const qv::Vec2& p : centredBoardPositions(all, kCellFrame, kDesignSize)) {
        low = std::min(low, p.y - 32);
        high = std::max(high, p.y + 32);
    }
    EXPECT_FLOAT_EQ(low, 667);
    EXPECT_FLOAT_EQ(high, 1153);
    EXPECT_FLOAT_EQ(trayBackgroundRect(kTrayBackground, kDesignSize).getMaxY(), 654);
    EXPECT_FLOAT_EQ(topBarBottom(kDesignSize), 1160);
}

TEST(GridGeometry, TrayCellsAreTheBoardGridAtHalfScale) {
    const qv::Vec2 a = trayCellPosition({0, 1}, kCellFrame, kDesignSize);
    EXPECT_FLOAT_EQ(a.x, (57.5f + 182.25f) / 2);
    EXPECT_FLOAT_EQ(a.y, 165);
    const qv::Vec2 b = trayCellPosition({1, 0}, kCellFrame, kDesignSize);
    EXPECT_FLOAT_EQ(b.y, 165 - 32.5f - 16);
    EXPECT_EQ(touchBarToScreen({10, 20}, kDesignSize), (qv::Vec2{10, 470}));
    EXPECT_EQ(touchBarToScreen({10, 20}, {1600, 1280}), (qv::Vec2{20, 470}));
}

TEST(GridGeometry, TrayPickIsStrictAndInTrayOrder) {
    const std::vector<qv::Vec2> single{{100, 50}};
    const TrayArea one = trayArea(single);
    EXPECT_EQ(one.size, (qv::Size{45, 40}));
    EXPECT_TRUE(one.strictlyContains({122, 69}));
    EXPECT_FALSE(one.strictlyContains({122.5f, 50}));  // on the border
    EXPECT_TRUE(one.contains({122.5f, 50}));

    const std::vector<TrayArea> areas{one, trayArea(std::vector<qv::Vec2>{{110, 50}, {150, 50}})};
    EXPECT_EQ(pickTrayPiece(areas, {}, {105, 50}), 0);  // both contain it: the first wins
    EXPECT_EQ(pickTrayPiece(areas, {}, {140, 50}), 1);
    const bool available[] = {false, true};
    EXPECT_EQ(pickTrayPiece(areas, available, {105, 50}), 1);  // a placed piece is skipped
    EXPECT_EQ(pickTrayPiece(areas, {}, {300, 50}), -1);
}

}  // namespace
}  // namespace rules
