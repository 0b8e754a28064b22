// The board of one level: its cells, the tray of pieces under it, dragging and placing,
// completion, reset and skip, and hints. It is a layer of the game screen (tag 9888) and
// owns everything of the level: cells and shadows are its children, pieces are children
// of its touch bar. The static tables describe the current board; they are refilled at
// each board's initialisation and are not to be read between two boards.
//
// The level's two elements come in as plain data (checked against the level format by
// the game screen before a board is built); the board keeps no reference to them.
#pragma once

#include <functional>
#include <vector>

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

enum Difficulty { Easy = 0, Normal = 1, Hard = 2, VeryHard = 3 };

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
    static float getdistanceWithPosition(qv::Vec2 a, qv::Vec2 b);

    void winAction();
    void reTry();
    void nextLevelAction();
    // Reveals the solution cells of the next colour not yet revealed; false when none is left.
    bool doPodintOut();

    void setCallbacks(BoardCallbacks callbacks) { callbacks_ = std::move(callbacks); }

    static BlockCell* BlockBgArr[7][9];
    static MoveBox* MoveBoxArr[13][50];
    static int m_level;

    // ---- State (read by the game screen and by tests) ----
    int colorCount = 0;
    qv::Node* touchBar = nullptr;
    BlockBox* currentBox = nullptr;
    bool canPlace = false;
    std::vector<qv::Sprite*> shadowList;
    qv::Sprite* shadowTable[7][9] = {};
    int trayColors[13] = {};
    int mapColors[13] = {};
    bool colorHinted[13] = {};
    bool returning = false;
    Difficulty mode = Easy;
    int sceneIndex = 0;
    bool touchEnabled = true;
    qv::Sprite* trayBackground = nullptr;

private:
    void addDragShadows(BlockBox* box);
    void fillSolutionCells(int colour);
    void playEffect(const char* name) const;

    const rules::LevelElement* boardElement_ = nullptr;  // only while building
    const rules::LevelElement* trayElement_ = nullptr;
    qv::EventListenerTouchOneByOne* listener_ = nullptr;
    BoardCallbacks callbacks_;
};
