/*
 * Turns reports of stars, grades and unlocked scenes into progress on the daily tasks and the
 * achievements. Each event method passes amounts to addTask() and addAchievement(), which read the
 * goal's current state, stop at its target and write the new progress back. The rules come from
 * the economy tables and the state from the store, so the object itself holds no data. Only
 * isNewDay() resets the tasks here; until it has run, reads and additions still concern the
 * previous day.
 */
#include "Classes/block/goals/AchievementSystem.h"

#include <algorithm>

#include "Classes/block/economy/Days.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"

namespace {
using economy::achievementRule;
using economy::taskRule;

// Type values outside the enumerations (no caller passes one) answer an empty goal and
// advance nothing.
bool validTask(int t) {
    return taskRule(t) != nullptr;
}
bool validAchievement(int a) {
    return achievementRule(a) != nullptr;
}

}  // namespace

// The listener is registered while the static is being initialised, so setGoalEvents() must not
// call back into getInstance(). The instance is not released here, which keeps the pointer handed
// to CommonTool usable.
AchievementSystem* AchievementSystem::getInstance() {
    static AchievementSystem* instance = [] {
        auto* goals = new AchievementSystem();
        CommonTool::getInstance()->setGoalEvents(goals);
        return goals;
    }();
    return instance;
}

void AchievementSystem::starsEarned(int stars) {
    addAchievement(GET_STARS_ACHIEVE, stars);
    addTask(GET_STARS_TASK, stars);
}

void AchievementSystem::gradeRose(int grade) {
    // Reaching grade 2 advances the daily task only; from grade 3 on the achievement counts too.
    if (grade > 2) addAchievement(LEVEL_UP_ACHIEVE, 1);
    addTask(LEVEL_UP_TASK, 1);
}

void AchievementSystem::scenesUnlocked(const std::vector<std::pair<int, int>>& scenes) {
    bool newMode = false;
    for (auto [mode, scene] : scenes) {
        // The scene achievements are numbered in mode order, so mode 0 gives 1 and mode 3 gives 4.
        // A mode of 4 would land on GET_STARS_ACHIEVE, so modes must stay within 0..3.
        addAchievement(static_cast<AchievementType>(EASY_SCENE_ACHIEVE + mode), 1);
        if (scene == 0) newMode = true;
    }
    // One step per call, however many scenes the list holds, and even for an empty list. The
    // achievements above count every scene.
    addTask(NEW_SCENE_TASK, 1);
    if (newMode) addTask(NEW_MODE_TASK, 1);
}

// The stored day of the year cannot tell 1 January (day 0) from "never reset"; a second
// flag records that a reset has happened, so 1 January starts one new day, not one per check.
// The reset is one commit: a kill half-way through never keeps yesterday's collected flags
// under today's day.
bool AchievementSystem::isNewDay() {
    const int d = qv::Calendar::getInstance().now().toTm().tm_yday;
    if (!economy::isNewDay(state::LastLoginDay.get(), state::LoginDayRecorded.get(), d)) return false;
    payer::together([d] {
        // The rule is used without a null check, so the table must have one for every index below
        // kTaskCount.
        for (int t = 0; t < economy::kTaskCount; ++t) state::taskProgress(taskRule(t)->progressKey).set(0);
        state::LastLoginDay.set(d);
        for (int t = 0; t < economy::kTaskCount; ++t)
            state::taskFinished(taskRule(t)->collectedKey).set(false);
        state::LoginDayRecorded.set(true);
    });
    return true;
}

// The last field tells whether the reward was collected, not whether the target was reached. An
// unknown type reads as already collected, with nothing to reach.
TaskFinish AchievementSystem::getTaskInformation(TaskType type) {
    const economy::TaskRule* t = taskRule(type);
    if (!t) return {0, 0, true};
    return {t->target, state::taskProgress(t->progressKey).getIn(0, t->target),
            state::taskFinished(t->collectedKey).get()};
}

// Surplus is dropped: at 8 of 10, adding 5 stores 10, and a full task is not written again.
void AchievementSystem::addTask(TaskType type, int amount) {
    if (!validTask(type)) return;
    TaskFinish info = getTaskInformation(type);
    if (info.progress >= info.target) return;
    state::taskProgress(taskRule(type)->progressKey)
        .set(std::clamp(economy::saturatingAdd(info.progress, amount), 0, info.target));
}

AchievementFinish AchievementSystem::getAchievementInformation(AchievementType type) {
    const economy::AchievementRule* a = achievementRule(type);
    if (!a) return {0, 0, 0, 0};
    AchievementFinish f;
    // The degree is read first because it selects the target. Unlike a task's, the progress is not
    // clamped to that target here.
    f.degree = state::achievementDegree(a->progressKey).getIn(0, economy::kAnyCount.hi);
    f.target = a->targetAt(f.degree);
    f.progress = state::achievementProgress(a->progressKey).getIn(0, economy::kAnyCount.hi);
    f.lastDegree = a->lastDegree;
    return f;
}

// Progress stops at the current degree's target, so 18 of 20 plus 5 stores 20 and the other 3 are
// lost. Counting resumes only when a read finds the progress below the target again.
void AchievementSystem::addAchievement(AchievementType type, int amount) {
    if (!validAchievement(type)) return;
    AchievementFinish info = getAchievementInformation(type);
    if (info.progress >= info.target) return;
    state::achievementProgress(achievementRule(type)->progressKey)
        .set(std::clamp(economy::saturatingAdd(info.progress, amount), 0, info.target));
}

int AchievementSystem::taskReward(TaskType type) {
    return validTask(type) ? taskRule(type)->reward : 0;
}
int AchievementSystem::achievementReward(AchievementType type) {
    return validAchievement(type) ? achievementRule(type)->reward : 0;
}
// The key lookups answer an empty string, never null, for a type without a rule.
const char* AchievementSystem::taskKey(TaskType type) {
    return validTask(type) ? taskRule(type)->progressKey : "";
}
const char* AchievementSystem::taskFinishKey(TaskType type) {
    return validTask(type) ? taskRule(type)->collectedKey : "";
}
const char* AchievementSystem::achievementKey(AchievementType type) {
    return validAchievement(type) ? achievementRule(type)->progressKey : "";
}
