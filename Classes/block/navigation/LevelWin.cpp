/*
 * Turns a won level into its stored rewards and reports them in a LevelWin, whose default values
 * stand for a replay.
 */
#include "Classes/block/navigation/LevelWin.h"

#include <algorithm>

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "engine/storage/KeyValueStore.h"

int starAward(Difficulty mode) {
    return economy::starAward(int(mode));
}

LevelWin recordWin(Difficulty mode, int sceneIndex, int level, bool countLevelTask) {
    LevelWin win;
    // Both values are taken before getStar, which can change the stars and the grade.
    win.before = CommonTool::storedGradeStep();
    win.gradeBefore = std::clamp(state::User_Grade.get(), 0, 45);
    state::IntKey progress = state::sceneProgress(mode, sceneIndex);
    const int p = progress.get();
    // With progress 7, winning level 8 stores 8, while level 7 returns here as a replay. At
    // progress 50 nothing more is recorded.
    if (!(p + 1 <= kLevelsPerScene && level > p)) return win;
    win.first = true;
    win.stars = starAward(mode);
    qv::KeyValueStore::Transaction record;
    progress.set(p + 1);
    if (countLevelTask) AchievementSystem::getInstance()->addTask(COMPLETE_LEVEL_TASK, 1);
    win.gradeRose = CommonTool::getInstance()->getStar(win.stars);
    if (win.gradeRose) {
        win.gradeCoins = kGradeRewardCoins;
        payer::pay({.coins = win.gradeCoins});  // joins this transaction: the rise is its guard
    }
    record.commit();
    return win;
}
