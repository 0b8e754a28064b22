// The game draws and plays every committed level where the level kit says it lies: each
// board cell and its shadow, each piece (its home and touch area) and each of its cells at
// the kit's position on screen, and each piece, dragged onto its solution cells with the
// finger, previews and covers exactly the footprint the kit's solver computes there. The
// kit certifies levels with these numbers, so a change of one side alone fails here.
#include <gtest/gtest.h>

#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "Classes/block/puzzle/rules/HexGrid.h"
#include "Classes/block/puzzle/rules/LevelFile.h"
#include "tests/game/puzzle/BoardFixture.h"
#include "tools/levelkit/LayoutCheck.h"
#include "tools/levelkit/LevelSource.h"

namespace {

using qv::Vec2;
using rules::BoardMask;
using rules::GridPos;

constexpr float kTolerance = 0.01f;

Vec2 centreOnScreen(const qv::Node* n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

BoardMask maskOf(const std::vector<GridPos>& cells) {
    BoardMask m = 0;
    for (const GridPos& p : cells) m |= rules::boardMaskOf(p);
    return m;
}

// Where the kit draws the level, and how the game shows it, at one screen size.
void expectDrawnWhereTheKitLaysItOut(BlockGame* board, const levelkit::Level& level, qv::Size visible,
                                     const std::string& name) {
    const rules::PlayArea play = rules::playArea(visible);
    std::vector<GridPos> cells;
    for (const rules::LevelCell& c : level.board) cells.push_back(c.pos);
    const std::vector<Vec2> kit = rules::centredBoardPositions(cells, rules::kCellFrame, play.size);
    for (size_t i = 0; i < cells.size(); ++i) {
        const GridPos p = cells[i];
        BlockCell* cell = board->cellAt({p.row, p.column});
        ASSERT_NE(cell, nullptr) << name;
        EXPECT_EQ(cell->color, level.board[i].colour) << name;
        const Vec2 want = play.toScreen(kit[i]);
        EXPECT_LT(centreOnScreen(cell).distance(want), kTolerance)
            << name << " cell " << p.row << "," << p.column;
        EXPECT_LT(centreOnScreen(board->shadowAt({p.row, p.column})).distance(want), kTolerance) << name;
    }

    const std::vector<rules::TrayArea> areas = levelkit::trayAreas(level.tray, visible);
    ASSERT_EQ(board->state().pieces().size(), level.tray.size()) << name;
    for (size_t j = 0; j < level.tray.size(); ++j) {
        const rules::TrayPiece& piece = level.tray[j];
        BlockBox* box = board->pieceNode(piece.colour);
        ASSERT_NE(box, nullptr) << name << " piece " << piece.colour;
        EXPECT_LT(box->home.distance(areas[j].centre), kTolerance) << name << " piece " << piece.colour;
        EXPECT_LT(box->getPosition().distance(areas[j].centre), kTolerance) << name;
        EXPECT_NEAR(box->getContentSize().width, areas[j].size.width, kTolerance) << name;
        EXPECT_NEAR(box->getContentSize().height, areas[j].size.height, kTolerance) << name;
        for (size_t n = 0; n < piece.cells.size(); ++n) {
            MoveBox* m = board->pieceCell(piece.colour, n);
            ASSERT_NE(m, nullptr) << name;
            const Vec2 inBar = rules::trayCellPosition(piece.cells[n], rules::kCellFrame, play.size);
            const Vec2 want = play.toScreen(rules::touchBarToScreen(inBar, play.size));
            EXPECT_LT(centreOnScreen(m).distance(want), kTolerance) << name << " piece " << piece.colour;
        }
    }
}

// Each piece in tray order, dragged with its anchor onto the board cell from which the kit's
// footprint covers its solution area: the preview and the cells covered are that footprint.
void expectEachPieceCoversTheKitsFootprint(GameHarness& h, BlockGame* board, const levelkit::Level& level,
                                           const std::string& name) {
    BoardMask open = level.openMask();
    for (const rules::TrayPiece& piece : level.tray) {
        const BoardMask area = maskOf(rules::cellsOfColour(level.board, piece.colour));
        std::optional<GridPos> target;
        BoardMask kit = 0;
        for (const GridPos& t : rules::cellsOfColour(level.board, piece.colour)) {
            kit = rules::footprintMask(piece.cells, t, open);
            if (kit == area) {
                target = t;
                break;
            }
        }
        ASSERT_TRUE(target) << name << ": the kit finds no place for piece " << piece.colour;
        MoveBox* anchor = board->pieceCell(piece.colour, 0);
        const Vec2 finger =
            BoardFixture::fingerFor(board, piece.colour, board->state().cell(*target)->position);
        h.down(centreOnScreen(anchor));
        h.move(finger);
        EXPECT_EQ(maskOf(board->state().preview()), kit) << name << " piece " << piece.colour;
        h.up(finger);
        for (const GridPos& p : rules::footprint(piece.cells, *target, open).value_or(std::vector<GridPos>{}))
            EXPECT_EQ(board->state().cell(p)->fillColor, piece.colour) << name;
        open &= ~kit;
    }
    EXPECT_TRUE(board->state().allFilled()) << name;
}

class BoardAgreement : public ::testing::TestWithParam<float> {};

TEST_P(BoardAgreement, EveryCommittedLevelIsDrawnAndPlayedWhereTheKitComputesIt) {
    GameHarness::Options o;
    o.frame = {800, GetParam()};
    GameHarness h(o);
    GameScene* g = h.openLevel(Easy, 0, 1);
    ASSERT_NE(g, nullptr);
    const qv::Size visible = h.visibleSize();
    int levels = 0;
    for (int mode = 0; mode < 4; ++mode) {
        for (int scene = 0; scene < 5; ++scene) {
            std::string error;
            auto kit =
                levelkit::loadScene(std::string(QV_SOURCE_DIR) + "/assets/xml", mode, scene + 1, error);
            ASSERT_TRUE(kit) << error;
            for (const levelkit::Level& level : *kit) {
                const std::string name = std::string(rules::modeFolderName(mode)) + " " +
                                         std::to_string(scene + 1) + "-" + std::to_string(level.number);
                g->setLevel(Difficulty(mode), scene, level.number);
                g->ShowMap();
                h.frames(1);
                ASSERT_NE(g->board(), nullptr) << name;
                expectDrawnWhereTheKitLaysItOut(g->board(), level, visible, name);
                expectEachPieceCoversTheKitsFootprint(h, g->board(), level, name);
                if (HasFatalFailure() || HasFailure()) return;
                ++levels;
            }
        }
    }
    EXPECT_EQ(levels, 1000);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardAgreement, ::testing::Values(1280.0f, 1066.0f, 1422.0f),
                         [](const auto& info) { return "800x" + std::to_string(int(info.param)); });

}  // namespace
