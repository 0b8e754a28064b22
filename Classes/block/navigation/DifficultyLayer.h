// The mode selection, the first layer of the home screen (tag 0): the four modes, each
// with its finished scenes out of five, the marker on the mode played last and a lock on
// a mode still locked; a tab that slides in from the left opens the daily tasks. An
// unlocked mode opens its scene selection, a locked one the unlock pop-up.
#pragma once

#include <string>

#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/puzzle/rules/Difficulty.h"

namespace qv {
class Ref;
class Sprite;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace qv

class DifficultyLayer : public LayoutLayer {
public:
    static DifficultyLayer* create();
    bool init() override;
    void initUi();
    void flashRedPoint(qv::Ref* sender);
    void onExit() override;

    // The title handed to the scene selection: the localised name, or with "Language" 0
    // the mode's title picture.
    [[nodiscard]] std::string modeTitle(int mode) const;
    // Opens the daily tasks over this layer (tag 10).
    void openDailyTasks();

    [[nodiscard]] qv::ui::Button* dailyTasksButton() const { return tasksButton_; }
    [[nodiscard]] qv::Sprite* redPoint() const { return redPoint_; }
    [[nodiscard]] qv::ui::Widget* panel() const { return panel_; }

private:
    [[nodiscard]] float tasksTabHeight() const;
    void onMode(int mode);
    void showLocks();

    qv::Sprite* redPoint_ = nullptr;         // on the daily-tasks button
    qv::ui::Button* tasksButton_ = nullptr;  // child
    qv::ui::Widget* panel_ = nullptr;        // "Panel_1"
    std::string titles_[4];                  // the localised mode names shown
};
