// The victory screen, opened on the game screen after a level is won (tag 2). On a first
// completion it records the level in its scene's progress and awards the mode's stars,
// all in one store transaction; it then counts the stars into the grade bar one a second
// (10 flying coins when a grade step fills), shows a task teaser row, gives the
// interstitial its chance, and its one button loads the next level on the same game
// screen, or after a scene's last level leaves for the scene selection.
//
// The recording (recordWin) is shared with the scene completion pop-up (GetGoldLayer),
// which does the same bookkeeping for a scene's last level.
#pragma once

#include <string>

#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/navigation/LevelWin.h"

namespace qv {
class ProgressTimer;
namespace ui {
class Panel;
class TextBMFont;
}  // namespace ui
}  // namespace qv

class WinLayer : public BaseLayer {
public:
    // `level`: the game screen's level and what its next button does.
    static WinLayer* create(LevelContext level);
    bool init() override;
    void initUi();
    // Shows the grade area for the stored stars and grade.
    void flashUI();
    // The star tick, every second while stars are still to be counted.
    void starJump(float dt);
    void refreshTask();
    void getNotification(qv::Ref* sender);
    bool hasIntersCallback(int result);
    void close() override;
    void onExit() override;

    // For tests: the stars still to be counted and the grade bar's percentage.
    [[nodiscard]] int starsToCount() const { return starsToCount_; }
    [[nodiscard]] float barPercent() const;
    [[nodiscard]] bool isBlockingTouches() const;

    // The teaser row the task screen's rows would fill; see refreshTask.
    struct Teaser {
        enum Kind { None, Task, Achievement } kind = None;
        int type = 0;  // a TaskType or an AchievementType
    };
    // The goal the row shows: the one closest to done, tasks before achievements.
    static Teaser chooseTeaser();

private:
    void advertisementStep();
    bool showGradeReward();
    void gradeReward();
    void onNext();
    void setStepLabel(int done, int size);
    // Where the teaser row is put into its host; see the source.
    void addTeaserRow(qv::Node* host, const Teaser& teaser);

    qv::Node* panel_ = nullptr;              // "Panel_4"
    qv::ui::Panel* touchBlocker_ = nullptr;  // child, at zorder::kReward
    qv::ui::TextBMFont* progressLabel_ = nullptr;
    qv::ProgressTimer* progressBar_ = nullptr;  // child of "chengjiu"
    qv::ui::TextBMFont* gradeLabel_ = nullptr;
    qv::Node* gradeArea_ = nullptr;  // "chengjiu"
    int starsToCount_ = 0;
    int stepProgress_ = 0;
    int stepSize_ = 10;
    bool topStep_ = false;
    LevelContext level_;
    LevelWin win_;
    bool rewardShown_ = false;  // the grade reward's coins have set off
};
