// The board of one level, drawn: the cells and their shadows, the tray with its pieces,
// the drag in progress, completion, reset and skip, and hints. It is a layer of the game
// screen (tag 9888) and a view over a rules::Board, which holds the level's state (fills,
// pieces, positions, the drop target) and every rule of play; this class turns touches
// into calls on it and shows the result. Cells and shadows are its children, pieces are
// children of its touch bar. The static tables index the current board's nodes; they are
// refilled at each board's initialisation and are not to be read between two boards.
//
// The level's two elements come in as plain data (checked against the level format by
// the game screen before a board is built); the board keeps no reference to them.
#pragma once

#include <functional>
#include <vector>

#include "Classes/block/puzzle/rules/Board.h"
#include "Classes/block/puzzle/rules/Difficulty.h"
#include "Classes/block/puzzle/rules/LevelElement.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace qv {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace qv

class BlockCell;
class BlockBox;
class MoveBox;

// What the board asks of the screen it is on. The screen sets them when it installs the
// board; a board without them (a test's bare board) just plays.
struct BoardCallbacks {
    std::function<void()> completionStarted;   // the last cell is covered: block the controls
    std::function<void()> skipStarted;         // the level solves itself: block touches
    std::function<void()> completionPopupDue;  // 2 s after completion: open the next pop-up
};

class BlockGame : public qv::Layer {
public:
    static BlockGame* creatWithLevel(int level, const rules::LevelElement& board,
                                     const rules::LevelElement& tray);
    virtual bool initWithSurfaceChild(int level, const rules::LevelElement& board,
                                      const rules::LevelElement& tray);

    void initMap(int level);
    void initTouchBar();
    qv::Vec2 autoVec();

    bool onTouchesBegan(qv::Touch* touch, qv::Event* event);
    void onTouchesMoved(qv::Touch* touch, qv::Event* event);
    void onTouchesEnded(qv::Touch* touch, qv::Event* event);
    // A cancelled drag sends its piece home at once and clears the drop target.
    void onTouchesCancelled(qv::Touch* touch, qv::Event* event);
    static float getdistanceWithPosition(qv::Vec2 a, qv::Vec2 b);

    void winAction();
    void reTry();
    void nextLevelAction();
    // Reveals the solution cells of the next colour not yet revealed; false when none is left.
    bool doPodintOut();

    void setCallbacks(BoardCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // The level's state and rules, which this layer draws.
    [[nodiscard]] const rules::Board& state() const { return board_; }
    [[nodiscard]] BlockCell* cellAt(rules::GridPos p) const;
    [[nodiscard]] BlockBox* pieceNode(int color) const;

    // The drop shadow drawn on a board cell while a piece is dragged, or null.
    [[nodiscard]] qv::Sprite* shadowAt(rules::GridPos p) const;
    // Cell n (0-based) of the piece of `colour` in the tray, or null.
    [[nodiscard]] MoveBox* pieceCell(int colour, int n) const;
    // The level number this board was built for.
    [[nodiscard]] int level() const { return level_; }
    // The node holding the tray and the pieces; the piece being dragged, or null.
    [[nodiscard]] qv::Node* touchBar() const { return touchBar_; }
    [[nodiscard]] BlockBox* currentBox() const { return currentBox_; }
    [[nodiscard]] qv::Sprite* trayBackground() const { return trayBackground_; }
    // True while a piece flies home or the board resets: touches are ignored.
    [[nodiscard]] bool isReturning() const { return returning_; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }

private:
    void addDragShadows(BlockBox* box);
    void removeDragShadows(BlockBox* box);
    void liftPiece(BlockBox* box, qv::Vec2 t, int touchId);
    // Ends a drag that did not end by its own release (a second finger, a cancel, a reset):
    // the piece goes home at once, the drop target is cleared and its cells look empty.
    void abandonDrag();
    void showPreview();
    void fillSolutionCells(int colour);
    void playEffect(const char* name) const;
    qv::Vec2 toTouchBar(qv::Touch* touch) const;

    rules::Board board_;
    int level_ = 0;
    BlockCell* cells_[7][9] = {};           // children: the board's cell nodes, by row and column
    MoveBox* pieceCells_[13][50] = {};      // children of the pieces: their cells, by colour
    qv::Sprite* shadowTable_[7][9] = {};    // children: the drop shadows of the dragged piece
    std::vector<qv::Sprite*> shadowList_;   // the same shadows, in the order they were added
    qv::Node* touchBar_ = nullptr;          // child
    BlockBox* currentBox_ = nullptr;        // the piece being dragged
    qv::Sprite* trayBackground_ = nullptr;  // child of touchBar_
    bool returning_ = false;
    bool touchEnabled_ = true;
    int dragTouch_ = -1;                                 // the touch that drags currentBox
    qv::Size area_;                                      // the play area's size (rules::playArea)
    const rules::LevelElement* boardElement_ = nullptr;  // only while building
    const rules::LevelElement* trayElement_ = nullptr;
    qv::EventListenerTouchOneByOne* listener_ = nullptr;
    BoardCallbacks callbacks_;
};
