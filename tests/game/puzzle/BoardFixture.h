// A board built from rows of letters, on a running scene of the harness, for tests of the
// board's rules as a player meets them.
#pragma once

#include <string>
#include <vector>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/puzzle/BlockBox.h"
#include "Classes/block/puzzle/BlockCell.h"
#include "Classes/block/puzzle/BlockGame.h"
#include "Classes/block/puzzle/MoveBox.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

inline rules::LevelElement element(std::vector<std::string> rows, int color, int level = 1) {
    rules::LevelElement e;
    e.levelText = std::to_string(level);
    e.colorText = std::to_string(color);
    e.rows = std::move(rows);
    return e;
}

class BoardFixture {
public:
    explicit BoardFixture(GameHarness& h) : h_(h) {}

    BlockGame* build(const rules::LevelElement& board, const rules::LevelElement& tray) {
        qv::SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameHex.plist", "GameHex.png");
        scene_ = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene_);
        game = BlockGame::creatWithLevel(1, board, tray);
        scene_->addChild(game, 1000, 9888);
        h_.frames(1);
        return game;
    }

    BlockCell* cell(int row, int column) const { return game->cellAt({row, column}); }
    // What the board holds at a cell: its fill, as the player sees it drawn.
    const rules::BoardCell& at(int row, int column) const { return *game->state().cell({row, column}); }
    bool selected(int row, int column) const { return game->state().isSelected({row, column}); }
    BlockBox* piece(int colour) const {
        return dynamic_cast<BlockBox*>(game->touchBar()->getChildByTag(boardtag::kPieceBase + colour));
    }
    // Where a finger touches a board cell: its centre on screen.
    qv::Vec2 onCell(int row, int column) const {
        return cell(row, column)->convertToWorldSpace(half(cell(row, column)));
    }
    // Where a finger touches a tray cell of a piece (its n-th cell).
    qv::Vec2 onPieceCell(int colour, int n = 0) const {
        MoveBox* m = game->pieceCell(colour, n);
        return m->convertToWorldSpace(half(m));
    }
    // The finger position that brings the piece's anchor point onto a board cell's centre
    // while dragging: the piece is drawn 150 touch-bar units above the finger, and the
    // anchor correction (45, 40) is measured from the anchor cell's lower-left corner.
    // `target` is in the board's own units, as cell positions are.
    qv::Vec2 fingerForAnchorOn(int colour, qv::Vec2 target) const { return fingerFor(game, colour, target); }
    static qv::Vec2 fingerFor(BlockGame* game, int colour, qv::Vec2 target) {
        MoveBox* anchor = game->pieceCell(colour, 0);
        qv::Size s = anchor->getContentSize();
        // In the piece, the anchor cell (scale 0.5, centred) has its lower-left corner here.
        qv::Vec2 cornerInBox = anchor->getPosition() - qv::Vec2(s.width / 4, s.height / 4);
        qv::Vec2 cornerInBar =
            game->touchBar()->convertToNodeSpace(game->convertToWorldSpace(target - qv::Vec2(45, 40)));
        qv::Vec2 boxPos = cornerInBar - cornerInBox * 2.0f;  // the dragged piece is at scale 2
        return game->touchBar()->convertToWorldSpace(boxPos - qv::Vec2(0, 150));
    }
    int filledCount() const {
        int n = 0;
        for (const rules::BoardCell& c : game->state().cells())
            if (c.filled && !c.fixed) ++n;
        return n;
    }

    BlockGame* game = nullptr;

private:
    static qv::Vec2 half(const qv::Node* n) {
        return {n->getContentSize().width / 2, n->getContentSize().height / 2};
    }
    GameHarness& h_;
    qv::Scene* scene_ = nullptr;
};
