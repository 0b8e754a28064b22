// Picking, dragging, previewing, placing and returning pieces, as a finger does it.
#include <gtest/gtest.h>

#include "Classes/block/frame/StoredState.h"
#include "tests/game/puzzle/BoardFixture.h"

namespace {

using qv::Vec2;

class Dragging : public ::testing::Test {
protected:
    GameHarness h;
    BoardFixture f{h};

    // Drags piece `colour` from its tray cell so that its anchor point ends on `target`.
    void dragPieceTo(int colour, Vec2 target, bool release = true) {
        Vec2 start = f.onPieceCell(colour);
        h.down(start);
        h.frames(1);
        Vec2 finger = f.fingerForAnchorOn(colour, target);
        for (int i = 1; i <= 8; ++i) {
            h.move(start + (finger - start) * (float(i) / 8));
            h.frames(1);
        }
        if (release) {
            h.up(finger);
            h.frames(1);
        }
    }
    Vec2 cellCentre(int r, int c) const { return f.cell(r, c)->getPosition(); }
};

TEST_F(Dragging, ATapOnATrayPieceLiftsItAndItFliesHomeOnRelease) {
    f.build(element({"bbc"}, 2), element({"bbac"}, 2));
    BlockBox* box = f.piece(1);
    Vec2 home = box->home;
    h.down(f.onPieceCell(1));
    h.frames(1);
    EXPECT_EQ(box->getScale(), 2.0f);
    EXPECT_EQ(box->getLocalZOrder(), 100);
    EXPECT_EQ(h.audio().countEffects("audio_shape_Choice.ogg"), 1);
    h.up(f.onPieceCell(1));
    EXPECT_TRUE(f.game->isReturning());
    // While it flies, another touch plays the choice sound and picks nothing.
    h.tap(f.onPieceCell(2));
    EXPECT_EQ(h.audio().countEffects("audio_shape_Choice.ogg"), 2);
    EXPECT_EQ(f.game->currentBox(), nullptr);
    EXPECT_EQ(h.audio().countEffects("audio_shape_give_up.ogg"), 0);
    h.advance(0.2);
    EXPECT_EQ(box->getPosition(), home);
    EXPECT_EQ(box->getScale(), 1.0f);
    EXPECT_FALSE(f.game->isReturning());
    EXPECT_EQ(h.audio().countEffects("audio_shape_give_up.ogg"), 1);
}

TEST_F(Dragging, APieceDroppedOnFittingCellsCoversThemOneSoundPerCell) {
    f.build(element({"bbbc"}, 2), element({"bbbac"}, 2));
    dragPieceTo(1, cellCentre(0, 0), false);
    // The preview: the piece's colour at opacity 100 on the cells it would cover.
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(f.selected(0, c)) << c;
        EXPECT_TRUE(f.cell(0, c)->overlaySprite->isVisible());
        EXPECT_EQ(f.cell(0, c)->overlaySprite->getOpacity(), 100);
    }
    EXPECT_FALSE(f.selected(0, 3));
    h.up(f.fingerForAnchorOn(1, cellCentre(0, 0)));
    h.frames(1);
    EXPECT_EQ(h.audio().countEffects("audio_shape_complete1.ogg"), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(f.at(0, c).filled);
        EXPECT_EQ(f.at(0, c).fillColor, 1);
        EXPECT_EQ(f.cell(0, c)->overlaySprite->getOpacity(), 255);
    }
    EXPECT_FALSE(f.piece(1)->isVisible());
    EXPECT_TRUE(f.game->touchBar()->isVisible());  // not complete yet: one cell is left
}

TEST_F(Dragging, OnlyCellsStrictlyCloserThanEightyUnitsAreCandidates) {
    for (float d : {79.5f, 80.0f}) {
        GameHarness hh;
        BoardFixture ff(hh);
        ff.build(element({"bc"}, 2), element({"bac"}, 2));
        // To the left of (0, 0): the other cell, to its right, is farther still.
        qv::Vec2 target = ff.cell(0, 0)->getPosition() - qv::Vec2(d, 0);
        qv::Vec2 start = ff.onPieceCell(1);
        hh.down(start);
        hh.frames(1);
        qv::Vec2 finger = ff.fingerForAnchorOn(1, target);
        hh.move(finger);
        hh.frames(1);
        hh.up(finger);
        hh.frames(1);
        if (d < 80) {
            EXPECT_TRUE(ff.at(0, 0).filled) << d;
        } else {
            EXPECT_FALSE(ff.at(0, 0).filled) << d;
            EXPECT_TRUE(ff.game->isReturning()) << d;
            hh.advance(0.2);
            EXPECT_EQ(ff.piece(1)->getPosition(), ff.piece(1)->home);
        }
    }
}

TEST_F(Dragging, EqualDistancesGoToTheSmallerRowThenColumn) {
    // Two empty cells in columns 1 and 3 of row 0, the anchor point halfway between them.
    f.build(element({"abacb"}, 2), element({"bac"}, 2));
    Vec2 mid = (cellCentre(0, 1) + cellCentre(0, 3)) / 2;
    ASSERT_LT(mid.distance(cellCentre(0, 1)), 80);
    dragPieceTo(1, mid);
    EXPECT_TRUE(f.at(0, 1).filled);
    EXPECT_FALSE(f.at(0, 3).filled);
}

struct FootprintCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<std::string> tray;
    int nearRow, nearCol;  // where the anchor point is dropped (nearest cell)
    int landRow, landCol;  // where the anchor lands, or -1 when it flies home
};

class Footprints : public Dragging, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(Footprints, ANearestCellWhoseFootprintDoesNotFitGivesWayToTheNextOne) {
    const FootprintCase& c = GetParam();
    f.build(element(c.board, 3), element(c.tray, 2));
    // Fill what the case wants filled: the "c" piece placed first where the tray says.
    dragPieceTo(1, cellCentre(c.nearRow, c.nearCol));
    if (c.landRow < 0) {
        EXPECT_TRUE(f.game->isReturning()) << c.name;
    } else {
        EXPECT_TRUE(f.at(c.landRow, c.landCol).filled) << c.name;
        EXPECT_EQ(f.at(c.landRow, c.landCol).fillColor, 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Footprints,
    ::testing::Values(
        // A two-row piece dropped on the bottom row would run off the grid; the cell above
        // is farther but fits.
        FootprintCase{"off the grid", {"a", "a", "a", "a", "a", "b", "b"}, {"bac", "baa"}, 6, 0, 5, 0},
        // Its second cell would land on a fixed cell, and nothing else is near.
        FootprintCase{"onto a fixed cell", {"b", "n"}, {"bac", "baa"}, 0, 0, -1, -1},
        // Its second cell would land on a missing position.
        FootprintCase{"onto a missing position", {"b", "a", "b", "b"}, {"bac", "baa"}, 0, 0, -1, -1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Dragging, TouchingAPlacedPieceLiftsAllItsCellsAndItsOldTrayPlaceIsEmpty) {
    f.build(element({"bbc"}, 2), element({"bbac"}, 2));
    Vec2 trayPlace = f.onPieceCell(1);
    dragPieceTo(1, cellCentre(0, 0));
    ASSERT_TRUE(f.at(0, 1).filled);
    // The old tray area no longer holds the piece.
    h.tap(trayPlace);
    EXPECT_TRUE(f.at(0, 0).filled);
    EXPECT_EQ(f.game->currentBox(), nullptr);
    // A touch on one of its board cells lifts it.
    h.down(f.onCell(0, 1));
    h.frames(1);
    EXPECT_FALSE(f.at(0, 0).filled);
    EXPECT_FALSE(f.at(0, 1).filled);
    EXPECT_FALSE(f.cell(0, 0)->overlaySprite->isVisible());
    EXPECT_EQ(f.at(0, 0).fillColor, 1);  // kept until a reset
    ASSERT_EQ(f.game->currentBox(), f.piece(1));
    EXPECT_TRUE(f.piece(1)->isVisible());
    EXPECT_EQ(f.piece(1)->getScale(), 2.0f);
}

// A drag that does not end by its own release leaves nothing behind: the piece is home at
// rest without its shadows, no cell stays previewed, and the next piece lands where it is
// dropped, not on the old preview's cells.
struct Interruption {
    const char* name;
    int kind;  // 0 a second finger, 1 a cancel, 2 a reset
};

class Interrupted : public Dragging, public ::testing::WithParamInterface<Interruption> {};

TEST_P(Interrupted, ADragWithAPreviewLeavesNoStaleDropTarget) {
    // A three-cell piece and a one-cell piece; the three-cell piece previewed on row 0.
    f.build(element({"bbbc", "aaac"}, 2), element({"bbbac"}, 2));
    Vec2 start = f.onPieceCell(1);
    h.down(start, 1);
    h.frames(1);
    Vec2 finger = f.fingerForAnchorOn(1, cellCentre(0, 0));
    h.move(finger, 1);
    h.frames(1);
    ASSERT_TRUE(f.game->state().canPlace());
    ASSERT_TRUE(f.cell(0, 1)->overlaySprite->isVisible());
    switch (GetParam().kind) {
        case 0:
            h.down(f.onCell(1, 3), 2);  // empty space: picks nothing
            h.frames(1);
            break;
        case 1:
            h.cancel(finger, 1);
            h.frames(1);
            break;
        case 2:
            f.game->reTry();
            h.advance(0.25);
            break;
    }
    EXPECT_FALSE(f.game->state().canPlace()) << GetParam().name;
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(f.selected(0, c)) << GetParam().name;
        EXPECT_FALSE(f.at(0, c).filled) << GetParam().name;
    }
    if (GetParam().kind != 2) {  // a reset shows its own look on every empty cell
        EXPECT_FALSE(f.cell(0, 1)->overlaySprite->isVisible()) << GetParam().name;
    }
    EXPECT_EQ(f.game->currentBox(), nullptr) << GetParam().name;
    BlockBox* first = f.piece(1);
    EXPECT_EQ(first->getScale(), 1.0f) << GetParam().name;
    EXPECT_EQ(first->getPosition(), first->home) << GetParam().name;
    EXPECT_EQ(first->getLocalZOrder(), 10) << GetParam().name;
    EXPECT_EQ(first->getChildByTag(boardtag::kShadowBase), nullptr) << GetParam().name;  // no drag shadows
    // The first finger's later moves and release do nothing.
    h.move(finger + Vec2(5, 0), 1);
    h.up(finger, 1);
    h.frames(1);
    EXPECT_EQ(f.filledCount(), 0) << GetParam().name;
    // A tap on the one-cell piece only lifts it and sends it home: nothing is placed.
    if (GetParam().kind == 0) h.up(f.onCell(1, 3), 2);
    h.tap(f.onPieceCell(2), 3);
    EXPECT_EQ(f.filledCount(), 0) << GetParam().name;
    h.advance(0.25);
    // And it lands where it is dropped.
    dragPieceTo(2, cellCentre(1, 3));
    EXPECT_EQ(f.filledCount(), 1) << GetParam().name;
    EXPECT_EQ(f.at(1, 3).fillColor, 2) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Ways, Interrupted,
                         ::testing::Values(Interruption{"second_finger", 0}, Interruption{"cancel", 1},
                                           Interruption{"reset", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dragging, ASecondFingerSendsTheFirstPieceHomeAndMayPickAnother) {
    f.build(element({"bbcc"}, 2), element({"bbacc"}, 2));
    h.down(f.onPieceCell(1), 1);
    h.frames(1);
    h.move(f.onPieceCell(1) + Vec2(0, 100), 1);
    h.frames(1);
    h.down(f.onPieceCell(2), 2);
    h.frames(1);
    EXPECT_EQ(f.piece(1)->getScale(), 1.0f);
    EXPECT_EQ(f.piece(1)->getPosition(), f.piece(1)->home);
    EXPECT_EQ(f.game->currentBox(), f.piece(2));
    // The drag is the second finger's: the first one's moves do not carry the piece.
    Vec2 before = f.piece(2)->getPosition();
    h.move(f.onPieceCell(1) + Vec2(0, 200), 1);
    EXPECT_EQ(f.piece(2)->getPosition(), before);
}

TEST_F(Dragging, WithSoundOffNothingIsPlayed) {
    state::soundOn.set(false);
    f.build(element({"bc"}, 2), element({"bac"}, 2));
    dragPieceTo(1, cellCentre(0, 0));
    EXPECT_EQ(h.audio().countEffects(".ogg"), 0);
}

}  // namespace
