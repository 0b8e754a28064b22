// The economy's tables, typed in from the game's design and compared whole: a changed
// threshold, unlock grade, price or reward fails here, whatever the rest of the game does.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Classes/block/economy/Owed.h"
#include "Classes/block/economy/Tables.h"

using namespace economy;

namespace {

// Entry g is the star total at which grade g becomes g + 1: T[0] = 10 ends grade 0, and T[44] =
// 1690 leads to 45.
TEST(GradeTable, HoldsTheFortyFiveThresholds) {
    // Steps of 20 up to 190, of 30 up to 430, one of 60 to 490, of 40 up to 890, of 50 up to
    // 1640; the last (44 to 45) continues the steps of 50.
    const std::array<int, 45> designed = {
        10,  30,   50,   70,   90,   110,  130,  150,  170,  190,  220,  250,  280,  310,  340,
        370, 400,  430,  490,  530,  570,  610,  650,  690,  730,  770,  810,  850,  890,  940,
        990, 1040, 1090, 1140, 1190, 1240, 1290, 1340, 1390, 1440, 1490, 1540, 1590, 1640, 1690};
    auto table = gradeThresholds();
    // Fatal on purpose: the loop indexes both tables by the designed size, and a shorter one would
    // be read past its end.
    ASSERT_EQ(table.size(), designed.size());
    for (size_t g = 0; g < designed.size(); ++g) EXPECT_EQ(table[g], designed[g]) << "T[" << g << "]";
}

// Reaching the threshold exactly is enough: 489 stars stay at grade 18, 490 give 19. One call
// raises one step at most, so 40 stars at grade 0 give 1 although T[1] = 30 is passed too. Grades
// outside 0 to 45 are brought to the nearer end first, so -3 counts as 0 and rises to 1.
TEST(GradeTable, RaisesOneStepPerAwardAndStopsAt45) {
    struct Case {
        int stars, grade, after;
    } cases[] = {
        {9, 0, 0},     {10, 0, 1},     {40, 0, 1},     {40, 1, 2},     {489, 18, 18},
        {490, 18, 19}, {5000, 44, 45}, {5000, 45, 45}, {5000, 99, 45}, {1000, -3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gradeAfter(c.stars, c.grade), c.after) << c.stars << " stars at grade " << c.grade;
}

// A step runs from T[grade - 1] to T[grade]: 60 stars at grade 3 are 60 - 50 = 10 done of 70 - 50
// = 20. Grade 0 starts from zero stars. The top flag is already set at 44, and grade 45 keeps
// showing that last step as full, 50 of 50.
TEST(GradeTable, StepsShownFromZeroToTheTop) {
    struct Case {
        int stars, grade, done, size;
        bool top;
    } cases[] = {
        {7, 0, 7, 10, false},     {60, 3, 10, 20, false},   {190, 10, 0, 30, false}, {95, 5, 5, 20, false},
        {1650, 44, 10, 50, true}, {9999, 45, 50, 50, true}, {0, 20, 0, 40, false},
    };
    for (const Case& c : cases) {
        GradeStep s = gradeStep(c.stars, c.grade);
        EXPECT_EQ(s.done, c.done) << c.stars << "@" << c.grade;
        EXPECT_EQ(s.size, c.size) << c.stars << "@" << c.grade;
        EXPECT_EQ(s.top, c.top) << c.stars << "@" << c.grade;
    }
}

// Each row is a grade and the {mode, scene} pairs it opens, both counted from 0. Grade 9 opens {0,
// 4} and {1, 0}, the last scene of one mode and the first of the next.
TEST(UnlockTable, OpensTheDesignedScenesAtEachGrade) {
    const std::vector<GradeUnlock> designed = {
        {3, {{0, 1}}},  {5, {{0, 2}}},          {7, {{0, 3}}},          {9, {{0, 4}, {1, 0}}},
        {12, {{1, 1}}}, {13, {{1, 2}, {2, 0}}}, {14, {{1, 3}}},         {16, {{1, 4}}},
        {17, {{2, 1}}}, {20, {{2, 2}}},         {22, {{2, 3}, {3, 0}}}, {25, {{2, 4}}},
        {30, {{3, 1}}}, {34, {{3, 2}}},         {37, {{3, 3}}},         {40, {{3, 4}}},
    };
    // Grades without a row are asked too and must open nothing, so a stray unlock at grade 4, say,
    // fails here.
    for (int g = 0; g <= kMaxGrade; ++g) {
        std::vector<SceneId> expected;
        for (const GradeUnlock& u : designed)
            if (u.grade == g) expected = u.scenes;
        auto got = unlocksAt(g);
        EXPECT_EQ(std::vector<SceneId>(got.begin(), got.end()), expected) << "grade " << g;
    }
    // Every scene but Easy's first opens exactly once.
    int opened = 0;
    // Four modes of five scenes make 20, less the one open from the start. The total also catches
    // rows whose grade lies outside the loop above.
    for (const GradeUnlock& u : unlockTable()) opened += int(u.scenes.size());
    EXPECT_EQ(opened, 19);
}

// Scene 0 of a mode is bought as the mode itself for 1000, scenes 1 to 4 singly for 500. The
// cheaper hint ends exactly at 3600: 3599 still costs 12, 3600 costs 25.
TEST(Prices, AreTheDesignedOnes) {
    EXPECT_EQ(priceOf(purchaseOf(0)), 1000);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(priceOf(purchaseOf(s)), 500) << s;
    EXPECT_EQ(purchaseOf(0), Purchase::Mode);
    EXPECT_EQ(purchaseOf(3), Purchase::Scene);
    EXPECT_EQ(hintPrice(0), 12);
    EXPECT_EQ(hintPrice(3599), 12);
    EXPECT_EQ(hintPrice(3600), 25);
    EXPECT_EQ(kSkipPrice, 50);
}

TEST(Prizes, AreTheDesignedOnes) {
    EXPECT_EQ(kGiftPrizes, (std::array<int, 3>{1, 5, 10}));
    EXPECT_EQ(kVideoCoins, 5);
    EXPECT_EQ(kGradeRewardCoins, 10);
    EXPECT_EQ(kFacebookLoginCoins, 50);
    EXPECT_EQ(kShareCoins, 20);
    EXPECT_EQ(kDrawWaitSeconds, 1200);
    EXPECT_EQ(kWaitVideoSeconds, 120);
    EXPECT_EQ(kSaleSeconds, 3600);
    EXPECT_EQ(kVideosPerDay, 3);
    // Indexed by mode; the first two modes both give one star.
    const int stars[4] = {1, 1, 2, 3};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(starAward(m), stars[m]) << "mode " << m;
}

TEST(Goals, TasksAreTheDesignedOnes) {
    // The row's position is the task type that taskRule takes, so swapping two rows fails even if
    // their contents are unchanged.
    const TaskRule designed[8] = {
        {"GET_STARS_TASK", "GET_STARS_FINISH", 20, 5},
        {"COMPLETE_LEVEL_TASK", "COMPLETE_LEVEL_FINISH", 10, 3},
        {"WATCH_VIDEO_TASK", "WATCH_VIDEO_FINISH", 3, 5},
        {"USE_TIPS_TASK", "USE_TIPS_FINISH", 3, 10},
        {"NEW_SCENE_TASK", "NEW_SCENE_FINISH", 1, 10},
        {"NEW_MODE_TASK", "NEW_MODE_FINISH", 1, 10},
        {"LEVEL_UP_TASK", "LEVEL_UP_FINISH", 1, 5},
        {"SHARE_FACEBOOK_TASK", "SHARE_FACEBOOK_FINISH", 1, 20},
    };
    for (int t = 0; t < 8; ++t) {
        const TaskRule* r = taskRule(t);
        ASSERT_NE(r, nullptr);
        // Compares the characters; a plain comparison of the two pointers would compare addresses.
        EXPECT_STREQ(r->progressKey, designed[t].progressKey);
        EXPECT_STREQ(r->collectedKey, designed[t].collectedKey);
        EXPECT_EQ(r->target, designed[t].target) << t;
        EXPECT_EQ(r->reward, designed[t].reward) << t;
    }
    // Types just outside either end of the table give null, not a neighbouring rule.
    EXPECT_EQ(taskRule(8), nullptr);
    EXPECT_EQ(taskRule(-1), nullptr);
}

// Targets grow with the degree up to lastDegree and then stay put: EASY_SCENE_ACHIEVE asks for 4
// at degree 3 and still 4 at degree 4.
TEST(Goals, AchievementsAreTheDesignedOnes) {
    struct Designed {
        const char* key;
        int lastDegree, reward;
        std::vector<int> targets;  // at degree 0, 1, ..., then past the last
    } designed[7] = {
        {"LEVEL_UP_ACHIEVE", 42, 10, {3, 4, 5}},
        {"EASY_SCENE_ACHIEVE", 3, 10, {1, 2, 3, 4, 4}},
        {"NORMAL_SCENE_ACHIEVE", 4, 10, {1, 2, 3, 4, 5, 5}},
        {"HARD_SCENE_ACHIEVE", 4, 10, {1, 2, 3, 4, 5, 5}},
        {"VERYHARD_SCENE_ACHIEVE", 4, 10, {1, 2, 3, 4, 5, 5}},
        {"GET_STARS_ACHIEVE", 57, 10, {30, 60, 90}},
        {"LOGIN_FACEBOOK_ACHIEVE", 0, 50, {1, 1}},
    };
    for (int a = 0; a < 7; ++a) {
        const AchievementRule* r = achievementRule(a);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->progressKey, designed[a].key);
        EXPECT_EQ(r->lastDegree, designed[a].lastDegree) << a;
        EXPECT_EQ(r->reward, designed[a].reward) << a;
        for (size_t d = 0; d < designed[a].targets.size(); ++d)
            EXPECT_EQ(r->targetAt(int(d)), designed[a].targets[d]) << a << " degree " << d;
    }
    // The far ends of the two long runs: 3 + 42 = 45 and 30 * (57 + 1) = 1740, which degree 58
    // repeats.
    EXPECT_EQ(achievementRule(0)->targetAt(42), 45);
    EXPECT_EQ(achievementRule(5)->targetAt(57), 1740);
    EXPECT_EQ(achievementRule(5)->targetAt(58), 1740);
    EXPECT_EQ(achievementRule(7), nullptr);
}

// Task 3 has target 3 and reward 10, so progress 3 owes 10 and progress 2 owes nothing. An unknown
// type such as 9 owes nothing, whatever its progress.
TEST(Owed, TaskAndDegreeArePaidOnlyWhileCompleteAndUncollected) {
    EXPECT_EQ(taskOwed(3, 3, false), 10);
    EXPECT_EQ(taskOwed(3, 2, false), 0);
    EXPECT_EQ(taskOwed(3, 3, true), 0);
    EXPECT_EQ(taskOwed(9, 99, false), 0);
    // kept is the degree a row was built with, stored the degree saved now; a payment needs them
    // equal. In the third case 60 stars would even complete degree 1, but the row still holds
    // degree 0, so nothing is paid.
    struct Case {
        int type, kept, stored, progress, coins, next;
    } cases[] = {
        {5, 0, 0, 30, 10, 1},  // complete
        {5, 0, 0, 29, 0, 0},   // short of its target
        {5, 0, 1, 60, 0, 0},   // collected since the row was built
        {1, 3, 3, 4, 10, 4},   // the last degree
        {1, 4, 4, 4, 0, 0},    // past the last degree
        {6, 0, 0, 1, 50, 1},
    };
    for (const Case& c : cases) {
        DegreeOwed o = achievementOwed(c.type, c.kept, c.stored, c.progress);
        EXPECT_EQ(o.coins, c.coins) << c.type << " kept " << c.kept << " stored " << c.stored;
        // The next degree matters only when something is paid; the other rows leave it unchecked.
        if (c.coins) {
            EXPECT_EQ(o.nextDegree, c.next);
        }
    }
}

// Each start allows one paid answer, and cancel withdraws it. A new start after an answered
// request makes the next answer count again.
TEST(Owed, AVideoRequestPaysItsFirstAnswerOnly) {
    VideoRequest v;
    EXPECT_FALSE(v.answer());  // nobody asked
    v.start();
    EXPECT_TRUE(v.answer());
    EXPECT_FALSE(v.answer());  // the same video answered again
    v.start();
    v.cancel();
    EXPECT_FALSE(v.answer());
}

}  // namespace
