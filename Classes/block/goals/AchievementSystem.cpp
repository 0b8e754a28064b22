/*
 * Keeps goal progress in stored state and caps it at the targets in two constant tables. Game
 * events arrive through the GoalEvents methods, which translate them into addTask and
 * addAchievement; both read the current figures, then write back a capped sum. Collecting is left
 * to the callers: nothing here raises a degree or marks a task finished. isNewDay must run for
 * yesterday's task progress to be cleared, while achievements are never reset here.
 */
#include "Classes/block/goals/AchievementSystem.h"

#include <algorithm>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"

namespace {
struct TaskDef {
    const char* key;
    const char* finishKey;
    int target;
    int reward;
};
// Indexed by TaskType, so the rows must keep the order of that enumeration. The columns are
// progress key, finish key, target and coins.
const TaskDef kTasks[8] = {
    {"GET_STARS_TASK", "GET_STARS_FINISH", 20, 5},    {"COMPLETE_LEVEL_TASK", "COMPLETE_LEVEL_FINISH", 10, 3},
    {"WATCH_VIDEO_TASK", "WATCH_VIDEO_FINISH", 3, 5}, {"USE_TIPS_TASK", "USE_TIPS_FINISH", 3, 10},
    {"NEW_SCENE_TASK", "NEW_SCENE_FINISH", 1, 10},    {"NEW_MODE_TASK", "NEW_MODE_FINISH", 1, 10},
    {"LEVEL_UP_TASK", "LEVEL_UP_FINISH", 1, 5},       {"SHARE_FACEBOOK_TASK", "SHARE_FACEBOOK_FINISH", 1, 20},
};

struct AchievementDef {
    const char* key;
    int lastDegree;
    int reward;
    // Maps a degree, already capped at lastDegree, to the progress it needs.
    int (*target)(int c);
};
// Indexed by AchievementType, in the same order. Degrees count from 0, so GET_STARS_ACHIEVE asks
// for 30 stars first and 30 × 58 = 1740 at its last degree, 57.
const AchievementDef kAchievements[7] = {
    {"LEVEL_UP_ACHIEVE", 42, 10, [](int c) { return c + 3; }},
    {"EASY_SCENE_ACHIEVE", 3, 10, [](int c) { return c + 1; }},
    {"NORMAL_SCENE_ACHIEVE", 4, 10, [](int c) { return c + 1; }},
    {"HARD_SCENE_ACHIEVE", 4, 10, [](int c) { return c + 1; }},
    {"VERYHARD_SCENE_ACHIEVE", 4, 10, [](int c) { return c + 1; }},
    {"GET_STARS_ACHIEVE", 57, 10, [](int c) { return 30 * (c + 1); }},
    {"LOGIN_FACEBOOK_ACHIEVE", 0, 50, [](int) { return 1; }},
};

// Type values outside the enumerations (no caller passes one) answer an empty goal and
// advance nothing.
bool validTask(int t) {
    return t >= 0 && t < 8;
}
bool validAchievement(int a) {
    return a >= 0 && a < 7;
}
}  // namespace

AchievementSystem* AchievementSystem::getInstance() {
    // The initialiser runs once, so the object is registered with CommonTool a single time. It is
    // never deleted here, which keeps the registered pointer valid.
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
    // Grades up to 2 advance only the daily task; the achievement counts rises from grade 3 on.
    if (grade > 2) addAchievement(LEVEL_UP_ACHIEVE, 1);
    addTask(LEVEL_UP_TASK, 1);
}

void AchievementSystem::scenesUnlocked(const std::vector<std::pair<int, int>>& scenes) {
    bool newMode = false;
    for (auto [mode, scene] : scenes) {
        // Relies on the four scene achievements being consecutive: mode 0 gives type 1 and mode 3
        // gives type 4. Mode 4 would wrongly land on the star achievement, so modes must stay
        // within 0..3.
        addAchievement(static_cast<AchievementType>(EASY_SCENE_ACHIEVE + mode), 1);
        if (scene == 0) newMode = true;
    }
    // Counts once per report, however many scenes it lists. Scene 0 in the list is what marks a
    // mode as new.
    addTask(NEW_SCENE_TASK, 1);
    if (newMode) addTask(NEW_MODE_TASK, 1);
}

// The stored day of the year cannot tell 1 January (day 0) from "never reset"; a second
// flag records that a reset has happened, so 1 January starts one new day, not one per check.
bool AchievementSystem::isNewDay() {
    int d = qv::Calendar::getInstance().now().toTm().tm_yday;
    int last = state::LastLoginDay.get();
    // Tests for a different day, not a later one, so the step from 31 December (364 or 365) back
    // to 0 also starts a new day.
    if (last == d && (last != 0 || state::LoginDayRecorded.get())) return false;
    for (const TaskDef& t : kTasks) state::taskProgress(t.key).set(0);
    state::LastLoginDay.set(d);
    for (const TaskDef& t : kTasks) state::taskFinished(t.finishKey).set(false);
    state::LoginDayRecorded.set(true);
    return true;
}

TaskFinish AchievementSystem::getTaskInformation(TaskType type) {
    // An unknown type reads as already finished, so it offers nothing to collect.
    if (!validTask(type)) return {0, 0, true};
    const TaskDef& t = kTasks[type];
    return {t.target, state::taskProgress(t.key).get(), state::taskFinished(t.finishKey).get()};
}

void AchievementSystem::addTask(TaskType type, int amount) {
    if (!validTask(type)) return;
    TaskFinish info = getTaskInformation(type);
    if (info.progress >= info.target) return;
    // The surplus is dropped: 18 stars plus 5 with target 20 stores 20.
    state::taskProgress(kTasks[type].key).set(std::min(info.progress + amount, info.target));
}

AchievementFinish AchievementSystem::getAchievementInformation(AchievementType type) {
    if (!validAchievement(type)) return {0, 0, 0, 0};
    const AchievementDef& a = kAchievements[type];
    AchievementFinish f;
    f.progress = state::achievementProgress(a.key).get();
    f.degree = state::achievementDegree(a.key).get();
    // Once the degree passes the last one, the final target stays in force: EASY_SCENE_ACHIEVE at
    // degree 4 uses c = 3, target 4. The returned degree itself is not capped, so callers can tell
    // that the last one is done.
    int c = f.degree < a.lastDegree ? f.degree : a.lastDegree;
    f.target = a.target(c);
    f.lastDegree = a.lastDegree;
    return f;
}

void AchievementSystem::addAchievement(AchievementType type, int amount) {
    if (!validAchievement(type)) return;
    AchievementFinish info = getAchievementInformation(type);
    // Progress waits at the target until the degree or the stored progress changes; events
    // reported meanwhile are lost.
    if (info.progress >= info.target) return;
    state::achievementProgress(kAchievements[type].key).set(std::min(info.progress + amount, info.target));
}

int AchievementSystem::taskReward(TaskType type) {
    return validTask(type) ? kTasks[type].reward : 0;
}
int AchievementSystem::achievementReward(AchievementType type) {
    return validAchievement(type) ? kAchievements[type].reward : 0;
}
const char* AchievementSystem::taskKey(TaskType type) {
    return validTask(type) ? kTasks[type].key : "";
}
const char* AchievementSystem::taskFinishKey(TaskType type) {
    return validTask(type) ? kTasks[type].finishKey : "";
}
const char* AchievementSystem::achievementKey(AchievementType type) {
    return validAchievement(type) ? kAchievements[type].key : "";
}
