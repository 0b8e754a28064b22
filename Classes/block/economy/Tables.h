// The economy's fixed tables: what things cost, what goals and prizes pay, how stars make
// grades and which grade opens which scene. Plain data and functions: no scene, no store.
// The screens, the goals and CommonTool read them from here and nowhere else.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace economy {

// ---- Prices, in coins ----
inline constexpr int kModeUnlockPrice = 1000;  // a mode, bought by its first scene
inline constexpr int kSceneUnlockPrice = 500;  // any further scene of a mode
inline constexpr int kHintPrice = 25;
inline constexpr int kSaleHintPrice = 12;  // within the hour of half-price hints
inline constexpr int kSkipPrice = 50;

// What the unlock pop-up sells: a whole mode (scene index 0) or one further scene.
enum class Purchase { Mode, Scene };
Purchase purchaseOf(int sceneIndex);
int priceOf(Purchase what);
// The paid hint's price while the sale counter reads `saleSeconds`.
int hintPrice(int saleSeconds);

// ---- Rewards, in coins ----
inline constexpr std::array<int, 3> kGiftPrizes = {1, 5, 10};  // check-in and sure draw prize
inline constexpr int kVideoCoins = 5;           // one rewarded video (task screen, video coins, draw)
inline constexpr int kGradeRewardCoins = 10;    // a filled grade step
inline constexpr int kFacebookLoginCoins = 50;  // the first successful login, once
inline constexpr int kShareCoins = 20;          // the first successful share of a day

// ---- Timers of the play-time counters, in seconds ----
inline constexpr int kDrawWaitSeconds = 1200;  // play time between two lucky draws
inline constexpr int kWaitVideoSeconds = 120;  // a video's cut of that wait
inline constexpr int kSaleSeconds = 3600;      // the hour of half-price hints
inline constexpr int kVideosPerDay = 3;        // each of the two daily video quotas

// The lottery of a draw that is not the day's first.
enum class LotteryOutcome { Coins = 0, HalfPriceHints = 1, Nothing = 2 };

// ---- Stars and grades ----
inline constexpr int kMaxGrade = 45;
inline constexpr int kLevelsPerScene = 50;
// T[g]: the total stars that raise grade g to g + 1, g = 0..44. The last step (44 to 45)
// continues the steps of 50.
std::span<const int, kMaxGrade> gradeThresholds();
int gradeThreshold(int grade);  // grade clamped to 0..44
// Stars a won level of the mode (0 Easy .. 3 VeryHard) is worth.
int starAward(int mode);

// The step a screen shows: stars gathered since the grade began, over the step's size.
struct GradeStep {
    int done = 0;
    int size = 10;
    bool top = false;  // grades 44 and 45 share the last step; nothing lies beyond it
};
GradeStep gradeStep(int stars, int grade);
// The grade after an award of stars: at most one step per award. Same grade when none.
int gradeAfter(int stars, int grade);

struct SceneId {
    int mode;
    int scene;
    bool operator==(const SceneId&) const = default;
};
struct GradeUnlock {
    int grade;
    std::vector<SceneId> scenes;
};
const std::vector<GradeUnlock>& unlockTable();
// The scenes a new grade opens (empty for most grades).
std::span<const SceneId> unlocksAt(int grade);

// ---- Goals ----
inline constexpr int kTaskCount = 8;
inline constexpr int kAchievementCount = 7;
struct TaskRule {
    const char* progressKey;
    const char* collectedKey;
    int target;
    int reward;
};
struct AchievementRule {
    const char* progressKey;  // the degree key is this + "_DEGREE"
    int lastDegree;
    int reward;     // every degree pays the same
    int perDegree;  // target = (c + offset) * perDegree, c the degree in force
    int offset;
    // The target of a stored degree (the last degree's once all are collected).
    [[nodiscard]] int targetAt(int degree) const;
};
// Null outside 0..7 and 0..6.
const TaskRule* taskRule(int type);
const AchievementRule* achievementRule(int type);

}  // namespace economy
