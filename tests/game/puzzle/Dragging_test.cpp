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
    EXPECT_TRUE(f.game->returning);
    // While it flies, another touch plays the choice sound and picks nothing.
    h.tap(f.onPieceCell(2));
    EXPECT_EQ(h.audio().countEffects("audio_shape_Choice.ogg"), 2);
    EXPECT_EQ(f.game->currentBox, nullptr);
    EXPECT_EQ(h.audio().countEffects("audio_shape_give_up.ogg"), 0);
    h.advance(0.2);
    EXPECT_EQ(box->getPosition(), home);
    EXPECT_EQ(box->getScale(), 1.0f);
    EXPECT_FALSE(f.game->returning);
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
    EXPECT_TRUE(f.game->touchBar->isVisible());  // not complete yet: one cell is left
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
            EXPECT_TRUE(ff.game->returning) << d;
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
        EXPECT_TRUE(f.game->returning) << c.name;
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
    EXPECT_EQ(f.game->currentBox, nullptr);
    // A touch on one of its board cells lifts it.
    h.down(f.onCell(0, 1));
    h.frames(1);
    EXPECT_FALSE(f.at(0, 0).filled);
    EXPECT_FALSE(f.at(0, 1).filled);
    EXPECT_FALSE(f.cell(0, 0)->overlaySprite->isVisible());
    EXPECT_EQ(f.at(0, 0).fillColor, 1);  // kept until a reset
    ASSERT_EQ(f.game->currentBox, f.piece(1));
    EXPECT_TRUE(f.piece(1)->isVisible());
    EXPECT_EQ(f.piece(1)->getScale(), 2.0f);
}

TEST_F(Dragging, ASecondFingerDropsTheFirstPieceWhereItIsAndMayPickAnother) {
    f.build(element({"bbcc"}, 2), element({"bbacc"}, 2));
    h.down(f.onPieceCell(1), 1);
    h.frames(1);
    h.move(f.onPieceCell(1) + Vec2(0, 100), 1);
    h.frames(1);
    Vec2 where = f.piece(1)->getPosition();
    h.down(f.onPieceCell(2), 2);
    h.frames(1);
    EXPECT_EQ(f.piece(1)->getScale(), 1.0f);
    EXPECT_EQ(f.piece(1)->getPosition(), where);  // not sent home
    EXPECT_EQ(f.game->currentBox, f.piece(2));
}

TEST_F(Dragging, WithSoundOffNothingIsPlayed) {
    state::soundOn.set(false);
    f.build(element({"bc"}, 2), element({"bac"}, 2));
    dragPieceTo(1, cellCentre(0, 0));
    EXPECT_EQ(h.audio().countEffects(".ogg"), 0);
}

}  // namespace
