// The screen on which levels are played: the board of the current level and the controls
// around it (level label, coins, menu with its fold-out buttons, paid hint and skip, the
// video hint, reset), the pop-ups of the game and the back key. It stays on stage for the
// following levels of its scene; ShowMap loads each level onto it.
// The fold-out menu and its pop-ups are GameMenu's; the board asks this screen for what it
// needs through BoardCallbacks. Everything is laid out in the play area (rules::playArea).
// The navigator answers whether it is the running screen.
#pragma once

#include <memory>
#include <string>

#include "Classes/block/economy/Owed.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/puzzle/BlockGame.h"
#include "Classes/block/puzzle/GameMenu.h"

namespace qv {
class ActionTimeline;
class EventListenerKeyboard;
class Event;
class Scene;
enum class KeyCode;
namespace ui {
class Button;
class Panel;
class TextBMFont;
}  // namespace ui
}  // namespace qv

class GameScene : public ParentScene {
public:
    static qv::Scene* createSceneWithHard(Difficulty difficulty, int sceneIndex, int level,
                                          std::string modeTitle);
    static GameScene* createWithHard(Difficulty difficulty, int sceneIndex, int level, std::string modeTitle);
    virtual bool initWithHard(Difficulty difficulty, int sceneIndex, int level, std::string modeTitle);

    void initUi();
    // Loads the level of (difficulty, scene index, level number) onto the screen and sends
    // its level-start event. A level that cannot be loaded is reported in the log, not
    // built and not counted as started (see the source).
    void ShowMap();
    void update(float dt) override;
    virtual void onKeyReleased(qv::KeyCode key, qv::Event* event);
    void removeLayer();
    void winLayer();
    void rateLayer();
    void goldLayer();
    void onExit() override;
    [[nodiscard]] bool isGameScreen() const override { return true; }
    void playVideoCallBack();
    bool hasVideoCallback(int result);

    // Completion (and skip) hide the controls and block every touch until the next level.
    void blockControlsForCompletion();
    void showTouchBlocker();
    // Two seconds after completion: the pop-up that follows the level (CompletionPopup).
    void openCompletionPopup();
    [[nodiscard]] GameMenu& menu() const { return *menu_; }

    // Which level is on the screen; tests that step through levels set it before ShowMap.
    [[nodiscard]] Difficulty difficulty() const { return difficulty_; }
    [[nodiscard]] int sceneIndex() const { return sceneIndex_; }
    [[nodiscard]] int levelNumber() const { return levelNumber_; }
    [[nodiscard]] const std::string& modeTitle() const { return modeTitle_; }
    void setLevel(Difficulty difficulty, int sceneIndex, int level);

    // What the player sees of the screen.
    [[nodiscard]] BlockGame* board() const { return board_; }
    [[nodiscard]] qv::Node* layoutRoot() const { return root_; }
    [[nodiscard]] qv::ActionTimeline* timeline() const { return timeline_; }
    [[nodiscard]] qv::ui::TextBMFont* coinLabel() const { return coinLabel_; }
    [[nodiscard]] qv::Node* topPanel() const { return topPanel_; }
    [[nodiscard]] qv::Node* buttonPanel() const { return buttonPanel_; }
    [[nodiscard]] qv::ui::Panel* touchBlocker() const { return touchBlocker_; }
    [[nodiscard]] qv::ui::Button* freeHintButton() const { return freeHintButton_; }
    [[nodiscard]] qv::ui::TextBMFont* levelLabel() const { return levelLabel_; }
    [[nodiscard]] qv::ui::Button* resetButton() const { return resetButton_; }
    // The paid hint's price on this screen (the sale price when it was built in the sale hour).
    [[nodiscard]] int hintPrice() const { return hintPrice_; }

private:
    // The parts of the screen, built in this order by initUi.
    void initTouchBlocker();
    void initKeyListener();
    void initLayout();  // the layout: top bar, level label, coins, the button panel
    void initMenu();
    void initHintAndSkip();
    void initSideButtons();  // the free hint on the left edge, reset on the right
    void initTransition();

    // True when the screen was left.
    bool leaveForLevelSelection();
    void onLevelLoadFailed(const std::string& error);
    qv::ui::Button* button(const char* name) const;

    Difficulty difficulty_ = Easy;
    int sceneIndex_ = 0;
    int levelNumber_ = 1;
    std::string modeTitle_;
    BlockGame* board_ = nullptr;  // child, tag gametag::kBoard
    qv::Node* root_ = nullptr;    // child: the layout's root
    qv::ActionTimeline* timeline_ = nullptr;
    qv::ui::TextBMFont* coinLabel_ = nullptr;
    qv::Node* topPanel_ = nullptr;
    qv::Node* buttonPanel_ = nullptr;
    qv::ui::Panel* touchBlocker_ = nullptr;
    qv::ui::Button* freeHintButton_ = nullptr;
    qv::ui::TextBMFont* levelLabel_ = nullptr;
    qv::ui::Button* resetButton_ = nullptr;
    qv::EventListenerKeyboard* keyListener_ = nullptr;
    int hintPrice_ = economy::kHintPrice;
    std::unique_ptr<GameMenu> menu_;
    economy::VideoRequest hintVideo_;  // the hint video asked for: its first answer shows the hint
};
