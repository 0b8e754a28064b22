// One row of the task screen: the picture, text and icon of a daily task or an
// achievement, its progress bar, its coin reward and one of three looks (in progress,
// collectable with a turning glow and a red dot, collected). A collectable row pays its
// goal's coins when touched. Rows are built by the task screen and, one at a time as a
// suggested goal, by the victory screen and the unlock pop-up (setInTaskScreen(false)).
//
// A row is rebuilt, never updated. It keeps the goal's state of the moment it was built,
// so at the touch it checks the stored state still owes that reward (the task not yet
// collected, the achievement still at the same degree): a stale row only has its list
// rebuilt and pays nothing. A collection rebuilds the list that holds the row; the row
// stays alive until the end of the frame, so its handler can finish safely.
#pragma once

#include <functional>
#include <string>

#include "Classes/block/frame/Payer.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace qv {
class ActionTimeline;
class Label;
class Sprite;
namespace ui {
class Widget;
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace qv

class Task : public qv::Node {
public:
    enum class Look { InProgress, Collectable, Collected };

    static Task* createWithTaskType(TaskType t);
    static Task* createWithAchievementType(AchievementType a);
    virtual bool initWithTaskType(TaskType t);
    virtual bool initWithAchievementType(AchievementType a);
    void initUi();

    [[nodiscard]] TaskType getTaskType() const { return taskType; }
    [[nodiscard]] AchievementType getAchievementType() const { return achievementType; }
    [[nodiscard]] bool getIsAchievement() const { return isAchievement; }
    [[nodiscard]] bool getInTaskScreen() const { return inTaskScreen; }
    void setInTaskScreen(bool in) { inTaskScreen = in; }
    [[nodiscard]] Look look() const { return look_; }
    // The row's touch target (the panel "dershikexingxing_0").
    [[nodiscard]] qv::ui::Widget* panel() const { return panel_; }
    [[nodiscard]] qv::Node* layoutRoot() const { return root_; }

    // Presentation of a goal: its icon, picture, text key and where the target is drawn on
    // the picture (x 0: no number).
    struct Presentation {
        const char* icon;
        const char* picture;
        const char* textKey;
        qv::Vec2 numberPosition;
    };
    static const Presentation& taskPresentation(TaskType t);
    static const Presentation& achievementPresentation(AchievementType a);

private:
    static constexpr float kTextWidth = 320;  // the text's room on the row's plate
    void buildTask();
    void buildAchievement();
    void showLook(Look look, int plateIndex);
    void placeLabel(const std::string& text);
    void collectTask(TaskType t, int reward, qv::Size visible);
    void collectAchievement(AchievementType a, int reward, qv::Size visible, AchievementFinish kept);
    // Pays the reward through the payer and shows its coins where the row is shown; false
    // when it was no longer owed.
    bool pay(const payer::Reward& reward, qv::Vec2 coinStart);
    // Rebuilds the list the row lives in (or tells the suggested rows to rebuild).
    void rebuildHolder() const;

    TaskType taskType = GET_STARS_TASK;
    AchievementType achievementType = LEVEL_UP_ACHIEVE;
    bool isAchievement = false;
    bool inTaskScreen = true;

    Look look_ = Look::InProgress;
    qv::Node* root_ = nullptr;  // children
    qv::ui::Widget* panel_ = nullptr;
    qv::Node* plate_ = nullptr;
    qv::Node* picture_ = nullptr;
    qv::ui::TextBMFont* number_ = nullptr;
    qv::ui::LoadingBar* bar_ = nullptr;
    qv::ui::TextBMFont* progressText_ = nullptr;
    qv::ui::TextBMFont* rewardText_ = nullptr;
    qv::Node* iconHolder_ = nullptr;
    qv::Sprite* icon_ = nullptr;
    qv::Node* redDot_ = nullptr;
    qv::Node* glow_ = nullptr;
    qv::Node* flag_ = nullptr;
    qv::Node* collectMarker_ = nullptr;
    qv::Label* text_ = nullptr;  // the localised text, when shown
};
