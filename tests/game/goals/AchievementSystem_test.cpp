// Daily tasks and achievements: targets, caps, degrees and the daily reset.
#include "Classes/block/goals/AchievementSystem.h"

#include <gtest/gtest.h>

#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(Tasks, ProgressStopsAtTheTarget) {
    GameHarness h;
    auto* goals = AchievementSystem::getInstance();
    // Two short of the target, so that the award of 3 overshoots: 18 + 3 would be 21, and the
    // progress must read 20. The further award of 1 then starts at the cap and must leave it
    // there.
    state::taskProgress("GET_STARS_TASK").set(18);
    goals->addTask(GET_STARS_TASK, 3);
    EXPECT_EQ(goals->getTaskInformation(GET_STARS_TASK).progress, 20);
    goals->addTask(GET_STARS_TASK, 1);
    EXPECT_EQ(goals->getTaskInformation(GET_STARS_TASK).progress, 20);
    TaskFinish share = goals->getTaskInformation(SHARE_FACEBOOK_TASK);
    EXPECT_EQ(share.target, 1);
    EXPECT_EQ(share.progress, 0);
}

TEST(Tasks, ANewDayResetsThemOnceAndOnlyWhenTheDayOfTheYearChanges) {
    GameHarness h;
    auto* goals = AchievementSystem::getInstance();
    // The check also records the day, which is why a second call on the same date answers false.
    // It has to run before addTask here: a reset coming afterwards would wipe the 4 levels just
    // counted.
    EXPECT_TRUE(goals->isNewDay());  // a fresh install
    goals->addTask(COMPLETE_LEVEL_TASK, 4);
    state::taskFinished("COMPLETE_LEVEL_FINISH").set(true);
    EXPECT_FALSE(goals->isNewDay());
    EXPECT_EQ(goals->getTaskInformation(COMPLETE_LEVEL_TASK).progress, 4);
    // The same date of a later year keeps the old day's tasks.
    qv::Calendar::getInstance().setFixedDate("2027-03-14");
    EXPECT_FALSE(goals->isNewDay());
    // One day further in the same year: now the day of the year differs from the recorded one, so
    // both the progress and the finished flag set above must be gone.
    qv::Calendar::getInstance().setFixedDate("2027-03-15");
    EXPECT_TRUE(goals->isNewDay());
    TaskFinish t = goals->getTaskInformation(COMPLETE_LEVEL_TASK);
    EXPECT_EQ(t.progress, 0);
    EXPECT_FALSE(t.finished);
}

// 1 January is day 0 in tm_yday, a value that is easily mixed up with "no day recorded yet". The
// first check must report a new day and the second must not, or the tip counted between them would
// be lost.
TEST(Tasks, FirstOfJanuaryStartsOneNewDayNotOnePerCheck) {
    GameHarness::Options o;
    o.date = "2027-01-01";
    GameHarness h(o);
    auto* goals = AchievementSystem::getInstance();
    EXPECT_TRUE(goals->isNewDay());
    goals->addTask(USE_TIPS_TASK, 1);
    EXPECT_FALSE(goals->isNewDay());
    EXPECT_EQ(goals->getTaskInformation(USE_TIPS_TASK).progress, 1);
}

struct DegreeCase {
    AchievementType type;
    int degree;
    int target;
    int lastDegree;
};

class Degrees : public ::testing::TestWithParam<DegreeCase> {};

TEST_P(Degrees, TargetFollowsTheCollectedDegree) {
    GameHarness h;
    const DegreeCase& c = GetParam();
    // The degree goes straight into the store under the type's own key, so a row can start at a
    // high degree without collecting the ones below it.
    state::achievementDegree(AchievementSystem::achievementKey(c.type)).set(c.degree);
    AchievementFinish f = AchievementSystem::getInstance()->getAchievementInformation(c.type);
    EXPECT_EQ(f.target, c.target);
    EXPECT_EQ(f.degree, c.degree);
    EXPECT_EQ(f.lastDegree, c.lastDegree);
}

// The star targets grow by 30 per degree: 30 * (57 + 1) = 1740 at the last one. Two rows lie past
// their last degree (4 over 3, and 5 over 0): the degree comes back as stored, not clamped, and
// the target must still be a usable number.
INSTANTIATE_TEST_SUITE_P(Table, Degrees,
                         ::testing::Values(DegreeCase{LEVEL_UP_ACHIEVE, 0, 3, 42},
                                           DegreeCase{EASY_SCENE_ACHIEVE, 4, 4, 3},
                                           DegreeCase{NORMAL_SCENE_ACHIEVE, 2, 3, 4},
                                           DegreeCase{GET_STARS_ACHIEVE, 57, 1740, 57},
                                           DegreeCase{LOGIN_FACEBOOK_ACHIEVE, 5, 1, 0}));

TEST(Achievements, StarsWaitingForCollectionAreNotCounted) {
    GameHarness h;
    auto* goals = AchievementSystem::getInstance();
    // 45 stars against a first target of 30: the 15 above it are dropped, not saved for the next
    // degree.
    goals->addAchievement(GET_STARS_ACHIEVE, 45);
    EXPECT_EQ(goals->getAchievementInformation(GET_STARS_ACHIEVE).progress, 30);
    goals->addAchievement(GET_STARS_ACHIEVE, 10);
    EXPECT_EQ(goals->getAchievementInformation(GET_STARS_ACHIEVE).progress, 30);
    // Raising the degree stands for collecting the reward and lifts the target to 60. Counting
    // goes on from 30, so 30 + 45 = 75 stops at 60.
    state::achievementDegree("GET_STARS_ACHIEVE").set(1);
    goals->addAchievement(GET_STARS_ACHIEVE, 45);
    EXPECT_EQ(goals->getAchievementInformation(GET_STARS_ACHIEVE).progress, 60);
}

}  // namespace
