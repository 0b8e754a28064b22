// A won level as the pop-ups after it see it: which level of which scene, what its first
// completion wrote to the store, and what the game screen does next. The game screen fills
// a LevelContext when it opens the victory screen or the scene completion pop-up, so the
// pop-ups never reach back into the screen that holds them.
#pragma once

#include <functional>

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/puzzle/rules/Difficulty.h"

struct LevelContext {
    Difficulty mode = Easy;
    int sceneIndex = 0;
    int level = 1;
    // Loads the next level (1 to 49 won) on the same game screen.
    std::function<void()> nextLevel;
    // After a scene's last level: leaves the level for the scene selection of the mode.
    std::function<void()> leaveScene;
};

// What a won level changed in the store.
struct LevelWin {
    bool first = false;            // the level was completed for the first time
    bool gradeRose = false;        // the star award raised the grade
    int stars = 0;                 // stars awarded (0 on a replay)
    CommonTool::GradeStep before;  // the grade step before the award
    int gradeBefore = 0;           // the stored grade before the award
    int gradeCoins = 0;            // the grade reward paid with the rise (0 or kGradeRewardCoins)
};

inline constexpr int kLevelsPerScene = economy::kLevelsPerScene;
inline constexpr int kGradeRewardCoins = economy::kGradeRewardCoins;

// Stars a level of the mode is worth: Easy 1, Normal 1, Hard 2, VeryHard 3.
int starAward(Difficulty mode);

// Records a win of (mode, scene, level). A first completion (the level lies above the
// scene's progress, which never passes 50) raises the progress by one, advances the level
// task when `countLevelTask`, and awards the mode's stars through CommonTool::getStar
// (stars, grade, unlocks and goals), all in one store transaction, so a kill never keeps
// the level without its stars. When the award raises the grade, the grade reward's 10
// coins go into the same transaction (the rise is their guard): the pop-ups only show them
// flying in, so moving on early or a kill never loses them. At the top grade (45) no rise
// and no reward. A replay changes nothing.
LevelWin recordWin(Difficulty mode, int sceneIndex, int level, bool countLevelTask);
