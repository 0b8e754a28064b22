/*
 * Runs one level's board: it builds the nodes, follows the finger and plays the endings. The rules
 * live in board_, which decides what can be lifted, where a piece would drop and whether the level
 * is complete; this layer mirrors its answers in the cells' overlays and the piece nodes. A drag
 * goes from began through moved to ended or cancelled, with currentBox_ and dragTouch_ naming the
 * piece and the finger that holds it. Touches are refused while returning_ is set or touchEnabled_
 * is cleared, which keeps a new drag from starting on a piece that is still flying home.
 */
#include "Classes/block/puzzle/BlockGame.h"

#include <string>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/BlockBox.h"
#include "Classes/block/puzzle/BlockCell.h"
#include "Classes/block/puzzle/MoveBox.h"
#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"

using namespace qv;

namespace {
// In touch-bar coordinates: the dragged piece floats 150 above the finger, so the finger does not
// cover it.
constexpr Vec2 kDragLift{0, 150};
constexpr float kDragScale = 2.0f;
constexpr float kReturnTime = 0.2f;

// Every cell node of the current board, in reading order.
template <class F>
void forEachCell(BlockCell* const (&cells)[7][9], F&& f) {
    // Places without a cell are null in the table and are skipped, so callers never check for
    // them.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c)
            if (BlockCell* cell = cells[r][c]) f(cell);
}

// A grid position lists the row first, whereas BlockCell::create takes the column first.
rules::GridPos posOf(const BlockCell* c) {
    return {c->row, c->column};
}
}  // namespace

// ------------------------------------------------------------------ building

BlockGame* BlockGame::creatWithLevel(int level, const rules::LevelElement& board,
                                     const rules::LevelElement& tray) {
    auto* game = new BlockGame();
    if (game->Layer::init() && game->initWithSurfaceChild(level, board, tray)) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

bool BlockGame::initWithSurfaceChild(int level, const rules::LevelElement& board,
                                     const rules::LevelElement& tray) {
    // The board lays itself out in the game screen's play area and stands where that area
    // is shown: at the screen's origin at scale 1 on tall screens.
    const rules::PlayArea play = rules::playArea(Director::getInstance()->getVisibleSize());
    area_ = play.size;
    setScale(play.scale);
    setPosition(play.origin);
    currentBox_ = nullptr;
    for (auto& row : pieceCells_)
        for (auto& e : row) e = nullptr;
    for (auto& row : cells_)
        for (auto& e : row) e = nullptr;
    for (auto& row : shadowTable_)
        for (auto& e : row) e = nullptr;
    level_ = level;
    // The two level elements are only borrowed: initMap reads them through these pointers, which
    // are cleared right after it so that none outlives the caller's objects.
    boardElement_ = &board;
    trayElement_ = &tray;
    returning_ = false;
    initMap(level);
    boardElement_ = trayElement_ = nullptr;
    return true;
}

void BlockGame::initMap(int) {
    // The cell pictures' size decides the grid's spacing; the atlas normally gives the
    // size the level kit lays levels out for.
    Size frame = rules::kCellFrame;
    if (Sprite* probe = Sprite::createWithSpriteFrameName("Hexagonal.png")) frame = probe->getContentSize();
    board_ = rules::Board::fromLevel(*boardElement_, *trayElement_, frame, area_);

    for (const rules::BoardCell& bc : board_.cells()) {
        BlockCell* cell = BlockCell::create(bc.color, bc.pos.column, bc.pos.row);
        // A cell that cannot be created gets no shadow either, and its table entry stays null,
        // which cellAt and forEachCell allow for.
        if (!cell) continue;  // the atlas is missing a frame: the log says which
        cell->setPosition(bc.position);
        Sprite* shadow = Sprite::createWithSpriteFrameName("Hexagonal_Bottom.png");
        if (shadow) {
            shadow->setPosition(bc.position);
            shadow->setScale(1.0f);
            addChild(shadow, zorder::kCellShadow);
            shadowList_.push_back(shadow);
            shadowTable_[bc.pos.row][bc.pos.column] = shadow;
        }
        addChild(cell, zorder::kCell);
        cells_[bc.pos.row][bc.pos.column] = cell;
    }

    listener_ = EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so listeners behind this one still receive them.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchesBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchesCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);

    autoVec();
    initTouchBar();
}

// The board's positions are centred when it is built; this moves the nodes to the
// centred positions again (nothing moves after the first time).
Vec2 BlockGame::autoVec() {
    const Vec2 before = board_.centre();
    for (const rules::BoardCell& bc : board_.cells()) {
        if (BlockCell* c = cellAt(bc.pos)) c->setPosition(bc.position);
        if (Sprite* s = shadowTable_[bc.pos.row][bc.pos.column]) s->setPosition(bc.position);
    }
    return before;
}

void BlockGame::initTouchBar() {
    touchBar_ = Node::create();
    touchBar_->setPosition(rules::touchBarOrigin(area_));
    touchBar_->setContentSize({800, 200});
    touchBar_->setScale(rules::touchBarScaleX(area_), 1.0f);
    addChild(touchBar_, zorder::kTray);

    trayBackground_ = Sprite::create("xiaoyuanshudiban.png");
    if (trayBackground_) {
        const qv::Rect r = rules::trayBackgroundRect(trayBackground_->getContentSize(), area_);
        // One factor, taken from the height, scales both directions, so the picture keeps its
        // proportions.
        trayBackground_->setScale(r.size.height / trayBackground_->getContentSize().height);
        trayBackground_->setPosition(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        addChild(trayBackground_, zorder::kTrayBackground);
    }

    // The grey hexagons: the empty places of the pieces.
    for (Vec2 place : board_.trayPlaces()) {
        if (Sprite* hex = Sprite::createWithSpriteFrameName("Hexagonal.png")) {
            hex->setPosition(place);
            hex->setScale(rules::kTrayScale);
            touchBar_->addChild(hex, zorder::kTrayPlace);
        }
    }

    for (const rules::Piece& piece : board_.pieces()) {
        BlockBox* box = BlockBox::create();
        box->color = piece.color;
        box->setContentSize(piece.area.size);
        box->setPosition(piece.area.centre);
        box->home = piece.area.centre;
        for (size_t n = 0; n < piece.cells.size(); ++n) {
            MoveBox* cell = MoveBox::create(piece.color, piece.cells[n].column, piece.cells[n].row);
            if (!cell) continue;
            // Filed by colour and by order within the piece. Entry 0 is the anchor that dragging
            // measures from, and a cell that failed to load leaves a null gap.
            pieceCells_[piece.color][n] = cell;
            cell->setPosition(piece.cellSpots[n]);
            cell->setScale(rules::kTrayScale);
            box->addChild(cell, zorder::kPieceCell);
        }
        // The tag is the colour plus a base, and pieceNode finds the piece again by the same sum.
        touchBar_->addChild(box, zorder::kPieceAtRest, piece.color + boardtag::kPieceBase);
    }
}

BlockCell* BlockGame::cellAt(rules::GridPos p) const {
    return rules::onBoard(p) ? cells_[p.row][p.column] : nullptr;
}

qv::Sprite* BlockGame::shadowAt(rules::GridPos p) const {
    return rules::onBoard(p) ? shadowTable_[p.row][p.column] : nullptr;
}

MoveBox* BlockGame::pieceCell(int colour, int n) const {
    // These limits are the size of pieceCells_: colours 0 to 12 and up to 50 cells for each.
    if (colour < 0 || colour >= 13 || n < 0 || n >= 50) return nullptr;
    return pieceCells_[colour][n];
}

BlockBox* BlockGame::pieceNode(int color) const {
    return touchBar_ ? dynamic_cast<BlockBox*>(touchBar_->getChildByTag(color + boardtag::kPieceBase))
                     : nullptr;
}

// ------------------------------------------------------------------ dragging

float BlockGame::getdistanceWithPosition(Vec2 a, Vec2 b) {
    return rules::distance(a, b);
}

// The sound setting is read at each call, so a change takes effect with the next effect.
void BlockGame::playEffect(const char* name) const {
    if (state::soundOn.get()) AudioEngine::getInstance().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

// Pieces are children of the touch bar, so a finger's position has to be in its coordinates before
// it can be compared with them or assigned to them.
Vec2 BlockGame::toTouchBar(Touch* touch) const {
    return touchBar_->convertToNodeSpace(touch->getLocation());
}

// Each shadow is tagged with its cell's index, which lets removeDragShadows take away exactly
// these children and leave the cells alone.
void BlockGame::addDragShadows(BlockBox* box) {
    for (int n = 0; n < 50; ++n) {
        MoveBox* c = pieceCells_[box->color][n];
        if (!c) continue;
        if (Sprite* s = Sprite::createWithSpriteFrameName("MoveBox_Bottom.png")) {
            s->setPosition(c->getPosition());
            s->setScale(0.5f);
            box->addChild(s, zorder::kDragShadow, boardtag::kShadowBase + n);
        }
    }
}

void BlockGame::removeDragShadows(BlockBox* box) {
    for (int n = 0; n < 50; ++n) box->removeChildByTag(boardtag::kShadowBase + n);
}

// Takes hold of a piece from the tray or the board. A placed piece was hidden when it was dropped,
// so it has to be made visible here. The touch id ties the drag to this finger.
void BlockGame::liftPiece(BlockBox* box, Vec2 t, int touchId) {
    currentBox_ = box;
    dragTouch_ = touchId;
    box->setVisible(true);
    box->setScale(kDragScale);
    box->setLocalZOrder(zorder::kPieceDragged);
    box->setPosition(t + kDragLift);
    addDragShadows(box);
}

// Ends a drag without placing and without animation: the piece jumps home at scale 1. With no drag
// under way it only clears the preview, so it can be called at any time.
void BlockGame::abandonDrag() {
    // Needs the preview list, so it runs before clearPreview. Cells that are filled keep their
    // overlay, as it shows a placed piece.
    for (const rules::GridPos& p : board_.preview()) {
        BlockCell* b = cellAt(p);
        if (b && !board_.cell(p)->filled) b->hideAlphaSprite();
    }
    board_.clearPreview();
    if (BlockBox* box = currentBox_) {
        removeDragShadows(box);
        box->setScale(1.0f);
        box->setPosition(box->home);
        box->setLocalZOrder(zorder::kPieceAtRest);
    }
    currentBox_ = nullptr;
    dragTouch_ = -1;
}

bool BlockGame::onTouchesBegan(Touch* touch, Event*) {
    playEffect("audio_shape_Choice.ogg");
    // Returning false gives up this touch, so its later moves and its end are not delivered here.
    if (!touchEnabled_ || returning_) return false;
    // A drag still under way (a second finger) ends here: nothing of it survives.
    abandonDrag();
    const Vec2 t = toTouchBar(touch);

    // A placed piece is lifted by touching any of its cells.
    if (const rules::BoardCell* picked = board_.placedCellAt(convertToNodeSpace(touch->getLocation()))) {
        // The colour is read before lift changes the board, since the picked cell belongs to it.
        const int fill = picked->fillColor;
        board_.lift(fill);
        forEachCell(cells_, [&](BlockCell* b) {
            if (board_.cell(posOf(b))->fillColor == fill) b->hideAlphaSprite();
        });
        if (BlockBox* box = pieceNode(fill)) liftPiece(box, t, touch->getId());
        return true;
    }

    // A piece in the tray.
    if (int colour = board_.trayPieceAt(t)) {
        if (BlockBox* box = pieceNode(colour)) liftPiece(box, t, touch->getId());
    }
    // The touch is claimed even when it hit nothing; its moves and its end then return early
    // because currentBox_ is null.
    return true;
}

void BlockGame::onTouchesMoved(Touch* touch, Event*) {
    if (!touchEnabled_ || returning_ || !currentBox_ || touch->getId() != dragTouch_) return;
    // The piece moves first, because the anchor's place on the board is worked out below from the
    // piece's new position.
    currentBox_->setPosition(toTouchBar(touch) + kDragLift);
    board_.clearPreview();
    // The drop target follows from where the piece's first cell lies: its origin is taken to world
    // coordinates and back into the board's. The old preview is already cleared, so without an
    // anchor no cell stays selected.
    MoveBox* anchor = pieceCells_[currentBox_->color][0];
    if (anchor)
        board_.setPreview(
            board_.dropTarget(currentBox_->color, convertToNodeSpace(anchor->convertToWorldSpace({0, 0}))));
    showPreview();
}

// The drop target in the piece's colour at opacity 100; every other empty cell plain.
void BlockGame::showPreview() {
    const std::string frame = currentBox_ ? qv::format("HexColor%d.png", currentBox_->color) : "";
    forEachCell(cells_, [&](BlockCell* b) {
        const rules::GridPos p = posOf(b);
        if (board_.isSelected(p))
            b->showAlphaWithName(frame);
        else if (!board_.cell(p)->filled)
            b->hideAlphaSprite();
    });
}

// Drops the piece. If the previewed cells can take it, they turn solid, the board records the
// piece and its node is hidden, because the cells now show it. Otherwise the piece flies home.
void BlockGame::onTouchesEnded(Touch* touch, Event*) {
    if (!touchEnabled_ || !currentBox_ || touch->getId() != dragTouch_) return;
    BlockBox* box = currentBox_;
    dragTouch_ = -1;
    removeDragShadows(box);
    if (board_.canPlace()) {
        const std::string frame = qv::format("HexColor%d.png", box->color);
        for (const rules::GridPos& p : board_.preview()) {
            if (BlockCell* b = cellAt(p)) {
                // Sets opacity 100, so the solid 255 has to follow it.
                b->showAlphaWithName(frame);
                b->overlaySprite->setOpacity(255);
            }
            playEffect("audio_shape_complete1.ogg");
        }
        board_.place(box->color);
        box->setVisible(false);
        currentBox_ = nullptr;
        // Checked only after place, which has just recorded the last piece.
        if (board_.allFilled()) winAction();
        return;
    }
    // Both flags block new touches for the 0.2 seconds of the flight, and the callback at its end
    // releases them.
    returning_ = true;
    touchEnabled_ = false;
    box->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kReturnTime, box->home), ScaleTo::create(kReturnTime, 1.0f)),
        CallFunc::create([this, box] {
            box->setLocalZOrder(zorder::kPieceAtRest);
            returning_ = false;
            touchEnabled_ = true;
            playEffect("audio_shape_give_up.ogg");
        })));
    box->setLocalZOrder(zorder::kPieceAtRest);
    currentBox_ = nullptr;
}

void BlockGame::onTouchesCancelled(Touch* touch, Event*) {
    if (currentBox_ && touch->getId() == dragTouch_) abandonDrag();
}

// ------------------------------------------------------------------ completion, retry, skip

void BlockGame::winAction() {
    const float drop = area_.height;
    touchBar_->setVisible(false);
    if (trayBackground_) trayBackground_->setVisible(false);
    if (callbacks_.completionStarted) callbacks_.completionStarted();
    for (Sprite* s : shadowList_) s->removeFromParent();
    shadowList_.clear();
    // The table held the same sprites as the list just emptied; clearing it makes shadowAt return
    // null instead of a removed sprite.
    for (auto& row : shadowTable_)
        for (auto& s : row) s = nullptr;
    Random& rnd = Random::getInstance();
    forEachCell(cells_, [&](BlockCell* cell) {
        // Subtracting half the range centres the sideways drift on zero: a draw of 0 gives -300,
        // 300 gives 0 and 450 gives 150. The rotation is centred in the same way.
        int a = rnd.randomInt(0, 600) - 300;
        int height = rnd.randomInt(500, 600);
        int rotation = rnd.randomInt(0, 720) - 360;
        cell->runAction(
            Spawn::create(JumpTo::create(1.5f, cell->getPosition() + Vec2(float(a), -drop), float(height), 1),
                          RotateBy::create(1.5f, float(rotation))));
    });
    // The jumps last 1.5 seconds, so the pop-up comes due half a second after the cells have
    // landed.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                   if (callbacks_.completionPopupDue) callbacks_.completionPopupDue();
                               })));
}

// Empties the board and sends the pieces home. The call is ignored while pieces are returning; a
// drag under way is abandoned first, so that no preview or drag shadow is left over.
void BlockGame::reTry() {
    if (returning_) return;
    abandonDrag();
    board_.reset();
    forEachCell(cells_, [](BlockCell* b) {
        // Fixed cells are passed over because their own picture already shows them as filled.
        if (!b->isFixed()) b->showAlphaWithName("Hexagonal.png");
    });
    for (const rules::Piece& piece : board_.pieces()) {
        BlockBox* box = pieceNode(piece.color);
        if (!box) continue;
        // Set only once a piece is found, because only a piece's callback clears it; a board
        // without piece nodes would otherwise stay locked.
        returning_ = true;
        box->setVisible(true);
        box->runAction(Sequence::create(
            Spawn::create(MoveTo::create(kReturnTime, box->home), ScaleTo::create(kReturnTime, 1.0f)),
            CallFunc::create([this, box] {
                box->setLocalZOrder(zorder::kPieceAtRest);
                returning_ = false;
            })));
    }
}

// Puts one colour's solution on the board and on the screen together. The piece's node is hidden,
// as its cells now carry the colour.
void BlockGame::fillSolutionCells(int colour) {
    board_.fillSolution(colour);
    const std::string frame = qv::format("HexColor%d.png", colour);
    forEachCell(cells_, [&](BlockCell* b) {
        if (b->isFixed() || b->color != colour) return;
        b->showAlphaWithName(frame);
        b->overlaySprite->setOpacity(255);
    });
    if (BlockBox* box = pieceNode(colour)) box->setVisible(false);
}

// Solves the level in front of the player: everything goes back to the tray, then the pieces fly
// to their solution places one after another, and the normal completion follows.
void BlockGame::nextLevelAction() {
    if (callbacks_.skipStarted) callbacks_.skipStarted();
    touchEnabled_ = false;
    reTry();
    // Equal to kReturnTime, so the pieces are home again before the first one sets off.
    float delay = 0.2f;
    for (int k = 0; k <= rules::kMaxPieceColour; ++k) {
        BlockBox* box = pieceNode(k);
        // A colour without a piece or a solution centre is skipped before the delay grows, so it
        // leaves no pause.
        if (!box) continue;
        const std::optional<Vec2> centre = board_.solutionCentre(k);
        if (!centre) continue;
        const Vec2 target = *centre - touchBar_->getPosition();
        box->runAction(
            Sequence::create(DelayTime::create(delay),
                             Spawn::create(MoveTo::create(0.3f, target), ScaleTo::create(0.3f, 2.0f)),
                             CallFunc::create([this, k] { fillSolutionCells(k); })));
        // With three pieces the flights start at 0.2, 1.2 and 2.2 seconds and the completion at
        // 3.2. Each flight takes 0.3 seconds, so the last piece is in place well before winAction.
        delay += 1.0f;
    }
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { winAction(); })));
}

// ------------------------------------------------------------------ hints

bool BlockGame::doPodintOut() {
    const std::optional<rules::Hint> hint = board_.nextHint();
    if (!hint) return false;
    // Recorded on the board as well as drawn, so the board knows which hint has been given.
    board_.reveal(*hint);
    forEachCell(cells_, [&](BlockCell* b) {
        if (b->isFixed() || b->color != hint->color) return;
        Sprite* s = b->colorSprite;
        s->setVisible(true);
        // The colour is raised by 100 at once and falls back over half a second, ending where it
        // started. Only then does the endless blink begin, fading to 0 and back to opacity 100.
        s->runAction(Sequence::create(
            MoveBy::create(0.0f, Vec2(0, 100)), MoveBy::create(0.5f, Vec2(0, -100)), CallFunc::create([s] {
                s->runAction(RepeatForever::create(
                    Sequence::create(FadeOut::create(0.5f), FadeTo::create(0.5f, 100))));
            })));
    });
    return true;
}
