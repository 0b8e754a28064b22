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

// What the game screen's paid buttons cost, in coins.
namespace prices {
inline constexpr int kSkip = 50;
inline constexpr int kHint = 25;
inline constexpr int kSaleHint = 12;       // the paid hint within the sale hour
inline constexpr int kSaleSeconds = 3600;  // the sale hour: GlobalSchedule::getSaleTimes() below this
}  // namespace prices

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

    // ---- Fields ----
    Difficulty difficulty = Easy;
    int sceneIndex = 0;
    int levelNumber = 1;
    std::string modeTitle;
    BlockGame* board = nullptr;  // child, tag 9888
    qv::Node* root = nullptr;    // child: the layout's root
    qv::ActionTimeline* timeline = nullptr;
    qv::ui::TextBMFont* coinLabel = nullptr;
    qv::Node* topPanel = nullptr;
    qv::Node* buttonPanel = nullptr;
    qv::ui::Panel* touchBlocker = nullptr;
    qv::ui::Button* freeHintButton = nullptr;
    qv::ui::TextBMFont* levelLabel = nullptr;
    qv::ui::Button* resetButton = nullptr;
    qv::EventListenerKeyboard* keyListener = nullptr;
    int hintPrice = prices::kHint;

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

    std::unique_ptr<GameMenu> menu_;
};
