/*
 * Holds the economy's fixed tables and the arithmetic on them. Star totals drive the grades:
 * gradeAfter compares a total with the threshold of the current grade, gradeStep turns the same
 * thresholds into progress for display, and unlocksAt lists what a newly reached grade opens.
 * Tasks and achievements are found by their type number, which is their position in the array.
 * Everything is read-only, so returned pointers and spans stay valid.
 */
#include "Classes/block/economy/Tables.h"

#include <algorithm>

namespace economy {

Purchase purchaseOf(int sceneIndex) {
    return sceneIndex == 0 ? Purchase::Mode : Purchase::Scene;
}

int priceOf(Purchase what) {
    return what == Purchase::Mode ? kModeUnlockPrice : kSceneUnlockPrice;
}

int hintPrice(int saleSeconds) {
    // The sale covers counter values 0 to 3599; at 3600 the full price is back.
    return saleSeconds < kSaleSeconds ? kSaleHintPrice : kHintPrice;
}

namespace {
// Entry g is the total needed to leave grade g, not the stars of that step alone. Totals must keep
// rising, since gradeStep subtracts neighbours to get a step's size.
constexpr std::array<int, kMaxGrade> kThresholds = {
    10,  30,   50,   70,   90,   110,  130,  150,  170,  190,  220,  250,  280,  310,  340,
    370, 400,  430,  490,  530,  570,  610,  650,  690,  730,  770,  810,  850,  890,  940,
    990, 1040, 1090, 1140, 1190, 1240, 1290, 1340, 1390, 1440, 1490, 1540, 1590, 1640, 1690};

// Callers pass the row index as the task type, so reordering rows changes which goal a type means.
constexpr std::array<TaskRule, kTaskCount> kTasks = {{
    {"GET_STARS_TASK", "GET_STARS_FINISH", 20, 5},
    {"COMPLETE_LEVEL_TASK", "COMPLETE_LEVEL_FINISH", 10, 3},
    {"WATCH_VIDEO_TASK", "WATCH_VIDEO_FINISH", 3, 5},
    {"USE_TIPS_TASK", "USE_TIPS_FINISH", 3, 10},
    {"NEW_SCENE_TASK", "NEW_SCENE_FINISH", 1, 10},
    {"NEW_MODE_TASK", "NEW_MODE_FINISH", 1, 10},
    {"LEVEL_UP_TASK", "LEVEL_UP_FINISH", 1, 5},
    {"SHARE_FACEBOOK_TASK", "SHARE_FACEBOOK_FINISH", 1, 20},
}};

// Targets: grades from 3 up, one more scene of a mode, 30 stars a degree, one login.
constexpr std::array<AchievementRule, kAchievementCount> kAchievements = {{
    {"LEVEL_UP_ACHIEVE", 42, 10, 1, 3},
    {"EASY_SCENE_ACHIEVE", 3, 10, 1, 1},
    {"NORMAL_SCENE_ACHIEVE", 4, 10, 1, 1},
    {"HARD_SCENE_ACHIEVE", 4, 10, 1, 1},
    {"VERYHARD_SCENE_ACHIEVE", 4, 10, 1, 1},
    {"GET_STARS_ACHIEVE", 57, 10, 30, 1},
    {"LOGIN_FACEBOOK_ACHIEVE", 0, 50, 0, 1},
}};
}  // namespace

std::span<const int, kMaxGrade> gradeThresholds() {
    return kThresholds;
}

int gradeThreshold(int grade) {
    return kThresholds[static_cast<size_t>(std::clamp(grade, 0, kMaxGrade - 1))];
}

int starAward(int mode) {
    switch (mode) {
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return 1;
    }
}

// A store whose stars lie below the grade's base (edited by hand) shows an empty step,
// not a negative count; at the top the step stays full once its stars are passed.
GradeStep gradeStep(int stars, int grade) {
    const int g = std::clamp(grade, 0, kMaxGrade - 1);
    GradeStep step;
    const int base = g == 0 ? 0 : kThresholds[size_t(g - 1)];
    // With 62 stars at grade 3 the base is 50 and the size 70 - 50 = 20, so the step shows 12 of
    // 20.
    step.size = g == 0 ? 10 : kThresholds[size_t(g)] - kThresholds[size_t(g - 1)];
    step.top = g == kMaxGrade - 1;
    step.done = std::max(0, stars - base);
    if (step.top) step.done = std::min(step.done, step.size);
    return step;
}

int gradeAfter(int stars, int grade) {
    const int g = std::clamp(grade, 0, kMaxGrade);
    // Reaching the threshold exactly is enough. A total of 60 at grade 0 still gives grade 1, and
    // the next award moves it on.
    if (g >= kMaxGrade || stars < kThresholds[size_t(g)]) return g;
    return g + 1;
}

const std::vector<GradeUnlock>& unlockTable() {
    static const std::vector<GradeUnlock> table = {
        {3, {{0, 1}}},  {5, {{0, 2}}},          {7, {{0, 3}}},          {9, {{0, 4}, {1, 0}}},
        {12, {{1, 1}}}, {13, {{1, 2}, {2, 0}}}, {14, {{1, 3}}},         {16, {{1, 4}}},
        {17, {{2, 1}}}, {20, {{2, 2}}},         {22, {{2, 3}, {3, 0}}}, {25, {{2, 4}}},
        {30, {{3, 1}}}, {34, {{3, 2}}},         {37, {{3, 3}}},         {40, {{3, 4}}},
    };
    return table;
}

std::span<const SceneId> unlocksAt(int grade) {
    // The match is exact, so a skipped grade would never open its scenes; the single step of
    // gradeAfter prevents that.
    for (const GradeUnlock& u : unlockTable())
        if (u.grade == grade) return u.scenes;
    return {};
}

int AchievementRule::targetAt(int degree) const {
    const int c = std::clamp(degree, 0, lastDegree);
    // The stars goal asks (0 + 1) * 30 = 30 at degree 0 and 58 * 30 = 1740 at degree 57. A
    // perDegree of 0 makes the offset itself the target.
    return perDegree == 0 ? offset : (c + offset) * perDegree;
}

const TaskRule* taskRule(int type) {
    return type >= 0 && type < kTaskCount ? &kTasks[size_t(type)] : nullptr;
}

const AchievementRule* achievementRule(int type) {
    return type >= 0 && type < kAchievementCount ? &kAchievements[size_t(type)] : nullptr;
}

}  // namespace economy
