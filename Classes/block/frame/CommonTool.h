// The shared utility object: the weak pointers and flags that screens hand to one another,
// the calendar checks behind the once-a-day rewards and video quotas, and the localised
// texts. Created on first use and kept for the life of the process.
// The pointers are weak: the scene graph owns the screens, and each screen clears or
// overwrites its own pointer when it leaves or is rebuilt.
#pragma once

#include <ctime>
#include <string>

#include "engine/base/Ref.h"

namespace qv {
class Node;
}
class GameScene;
class GoalEvents;
class TaskLayer;

class CommonTool : public qv::Ref {
public:
    static CommonTool* getInstance();

    // Local time now (years since 1900, 0-based day of year, and the rest).
    std::tm getcurrTime() const;
    // (years since 1900) * 365 + day of year; leap days are not counted.
    int getDayTime() const;

    bool isDailyReady() const;
    bool isFirstDraw() const;
    bool isShareCoinReady() const;
    // Another video may be watched today (3 a day); the first call of a new day resets the count.
    bool isHitsVideoReady();
    bool isCoinVideoReady();

    // Adds earned stars, advances the goals, raises the grade by at most one step and
    // unlocks the scenes of the new grade; true when the grade rose.
    bool getStar(int stars);
    // Who hears of stars, grades and unlocks (the goals); weak, set at start-up.
    void setGoalEvents(GoalEvents* goals) { goals_ = goals; }
    // Total stars that raise grade g to g + 1 (g 0..44).
    static int gradeThreshold(int grade);

    // The grade step a screen shows: stars gathered since the grade began, over the stars
    // the step needs. Every screen that shows a grade step (home, victory, grade and scene
    // completion pop-ups) takes it from here.
    struct GradeStep {
        int done = 0;
        int size = 10;
        bool top = false;  // the last step (grades 44 and 45): nothing lies beyond it
    };
    static GradeStep gradeStep(int stars, int grade);
    // The same for the stored "Star_Number" and "User_Grade".
    static GradeStep storedGradeStep();

    // The text for `key` in the table of the device language: English, German, French or
    // Italian; every other language, Chinese included, reads the German table (while its
    // pictures follow the stored "Language", English for those players). Empty when the
    // table or the key is missing.
    std::string getStringByKey(const char* key) const;

    int homeLayerFlag = 0;                // 0 until the player first comes back from a level
    qv::Node* homeLayerHost = nullptr;    // weak: the home screen's node for layers
    GameScene* currGameScene = nullptr;   // weak: the running game screen
    TaskLayer* openTaskScreen = nullptr;  // weak: set by the task screen, cleared when it leaves the stage
    int interstitialSpacing = 180;        // seconds of "Ad_Times" before an interstitial

private:
    CommonTool() = default;
    GoalEvents* goals_ = nullptr;
};
