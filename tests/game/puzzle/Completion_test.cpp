// Completing a board, resetting it and letting it solve itself, with the timings a player sees.
#include <gtest/gtest.h>

#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/RateLayer.h"
#include "tests/game/puzzle/BoardFixture.h"

namespace {

using qv::Vec2;

class Completion : public ::testing::Test {
protected:
    GameHarness h;
    BoardFixture f{h};

    void place(int colour, int row, int col) {
        Vec2 start = f.onPieceCell(colour);
        Vec2 finger = f.fingerForAnchorOn(colour, f.cell(row, col)->getPosition());
        h.down(start);
        h.frames(1);
        h.move(finger);
        h.frames(1);
        h.up(finger);
        h.frames(1);
    }
};

TEST_F(Completion, FillingTheLastCellWithAnyPieceCompletesTheLevel) {
    // Two single-cell pieces, placed on each other's solution cells.
    f.build(element({"bc"}, 2), element({"bac"}, 2));
    place(2, 0, 0);
    EXPECT_TRUE(f.game->touchBar()->isVisible());
    Vec2 before = f.cell(0, 0)->getPosition();
    place(1, 0, 1);
    EXPECT_FALSE(f.game->touchBar()->isVisible());
    EXPECT_FALSE(f.game->trayBackground()->isVisible());
    for (const rules::BoardCell& c : f.game->state().cells()) EXPECT_EQ(f.game->shadowAt(c.pos), nullptr);
    h.advance(1.5);
    // The cells have flown a whole screen height down.
    EXPECT_LT(f.cell(0, 0)->getPosition().y, before.y - h.visibleSize().height + 1);
}

// The pop-up decision, two seconds after completion, on the real game screen.
TEST(PopupDecision, TheFirstWinOfLevelFiftyOpensSceneCompletionThenTheVictoryScreen) {
    GameHarness h;
    GameScene* g = h.openLevel(Normal, 2, 50);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->board(), nullptr);
    g->board()->winAction();
    h.advance(1.975);
    EXPECT_EQ(g->getChildByTag(gametag::kSceneComplete), nullptr);
    h.advance(0.05);
    EXPECT_TRUE(state::sceneMedal(1, 2).get());
    EXPECT_NE(g->getChildByTag(gametag::kSceneComplete), nullptr);
    EXPECT_EQ(g->getChildByTag(gametag::kWin), nullptr);
    // The next win of the same level goes to the victory screen.
    g->getChildByTag(gametag::kSceneComplete)->removeFromParent();
    g->ShowMap();
    h.frames(1);
    g->board()->winAction();
    h.advance(2.05);
    EXPECT_NE(g->getChildByTag(gametag::kWin), nullptr);
}

TEST(PopupDecision, WithTheRatingTimerAt600TheRatingPopupOpensAndTheTimerResets) {
    GameHarness h;
    state::Rate_Times.set(600);
    GlobalSchedule::start(1.0f, 0.0f);
    GameScene* g = h.openLevel(Easy, 0, 1);
    ASSERT_NE(g, nullptr);
    g->board()->winAction();
    h.advance(2.05);
    // The rating pop-up opens; the victory screen waits for it to close.
    RateLayer* rate = nullptr;
    for (qv::Node* n : g->getChildren())
        if (auto* r = dynamic_cast<RateLayer*>(n)) rate = r;
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(g->getChildByTag(gametag::kWin), nullptr);
    EXPECT_LT(GlobalSchedule::getRateTimes(), 3);
    rate->close();
    h.advance(2.0);
    EXPECT_NE(g->getChildByTag(gametag::kWin), nullptr);
    GlobalSchedule::stop();
}

TEST_F(Completion, ResetSendsEveryPieceHomeAndShowsEmptyCellsInTheResetLook) {
    f.build(element({"bbc"}, 2), element({"bbac"}, 2));
    place(1, 0, 0);
    ASSERT_TRUE(f.at(0, 0).filled);
    f.game->reTry();
    EXPECT_TRUE(f.game->isReturning());
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(f.at(0, c).filled);
        EXPECT_EQ(f.at(0, c).fillColor, 0);
        EXPECT_TRUE(f.cell(0, c)->overlaySprite->isVisible());
        EXPECT_EQ(f.cell(0, c)->overlaySprite->getOpacity(), 100);
    }
    // A second reset while pieces fly does nothing: the cell keeps the look it has.
    f.cell(0, 2)->hideAlphaSprite();
    f.game->reTry();
    EXPECT_FALSE(f.cell(0, 2)->overlaySprite->isVisible());
    h.advance(0.2);
    EXPECT_FALSE(f.game->isReturning());
    EXPECT_TRUE(f.piece(1)->isVisible());
    EXPECT_EQ(f.piece(1)->getPosition(), f.piece(1)->home);
    EXPECT_EQ(f.piece(1)->getScale(), 1.0f);
}

TEST_F(Completion, ACoveredThenUncoveredCellLosesTheResetLook) {
    f.build(element({"bc"}, 2), element({"bac"}, 2));
    f.game->reTry();
    h.advance(0.2);
    place(1, 0, 0);
    h.down(f.onCell(0, 0));
    h.frames(1);
    EXPECT_FALSE(f.cell(0, 0)->overlaySprite->isVisible());
}

TEST_F(Completion, SkipFliesOnePieceASecondThenCompletes) {
    // Four pieces: they leave at 0.2, 1.2, 2.2 and 3.2 s, land 0.3 s later, and the board
    // completes at 4.2 s.
    f.build(element({"bcde"}, 4), element({"bacadae"}, 4));
    f.game->nextLevelAction();
    EXPECT_FALSE(f.game->isTouchEnabled());
    struct Check {
        double at;
        int filledCells;
    };
    double t = 0;
    for (Check c : {Check{0.45, 0}, Check{0.55, 1}, Check{1.55, 2}, Check{2.55, 3}, Check{3.55, 4}}) {
        h.advance(c.at - t);
        t = c.at;
        EXPECT_EQ(f.filledCount(), c.filledCells) << "at " << c.at;
    }
    EXPECT_TRUE(f.game->touchBar()->isVisible());
    h.advance(4.2 - t + 0.025);
    EXPECT_FALSE(f.game->touchBar()->isVisible());
    // Each cell took its own solution colour.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.at(0, c).fillColor, c + 1);
}

}  // namespace
