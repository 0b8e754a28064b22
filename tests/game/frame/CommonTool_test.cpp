// Calendar checks, daily video quotas, star awards with grades and unlocks, texts.
#include "Classes/block/frame/CommonTool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/GameHarness.h"

namespace {

CommonTool* tool() {
    return CommonTool::getInstance();
}

// 2024 is a leap year, so its 31 December has tm_yday 365 where an ordinary year ends at 364. The
// running day number does not move on to 1 January 2025, while the day of the year restarts at 0.
TEST(Calendar, DayNumbersIgnoreLeapDays) {
    GameHarness::Options o;
    o.date = "2024-12-31";
    GameHarness h(o);
    int lastOfLeapYear = tool()->getDayTime();
    qv::Calendar::getInstance().setFixedDate("2025-01-01");
    EXPECT_EQ(tool()->getDayTime(), lastOfLeapYear);
    EXPECT_EQ(tool()->getcurrTime().tm_yday, 0);
}

TEST(Calendar, TheDailyCheckInIsReadyOncePerDayOfTheYear) {
    GameHarness::Options o;
    o.date = "2026-02-11";  // day of year 41
    GameHarness h(o);
    EXPECT_TRUE(tool()->isDailyReady());
    // The stored mark is the day plus one, so 42 means taken on day 41. On 12 February the
    // matching mark would be 43, and the check-in is ready again.
    state::LastDailyDay.set(42);
    EXPECT_FALSE(tool()->isDailyReady());
    qv::Calendar::getInstance().setFixedDate("2026-02-12");
    EXPECT_TRUE(tool()->isDailyReady());
}

TEST(Calendar, ThreeHintVideosADayThenANewDayResetsTheCount) {
    GameHarness h;
    // Ready at counts 0, 1 and 2; the third add brings the count to 3, which is the limit.
    for (int watched = 0; watched < 3; ++watched) {
        EXPECT_TRUE(tool()->isHitsVideoReady()) << watched;
        state::hitsVideoTimes.add(1);
    }
    EXPECT_FALSE(tool()->isHitsVideoReady());
    qv::Calendar::getInstance().setFixedDate("2026-03-15");
    // This check comes before the count is read because the check itself resets the count on a new
    // day.
    EXPECT_TRUE(tool()->isHitsVideoReady());
    EXPECT_EQ(state::hitsVideoTimes.get(), 0);
    // Coin videos have their own quota.
    state::coinVideoTimes.set(3);
    // The day has to be today's, or the 3 would pass for an earlier day's count and the quota
    // would restart. It is the plain day of the year, with no 1 added.
    state::LastCoinVideoDay.set(tool()->getcurrTime().tm_yday);
    EXPECT_FALSE(tool()->isCoinVideoReady());
    EXPECT_TRUE(tool()->isHitsVideoReady());
}

// The fields before the award are written to the store as they stand, so a grade may lie outside 0
// to 45; gradeAfter is the grade as read back.
struct StarCase {
    int starsBefore;
    int gradeBefore;
    int award;
    bool rose;
    int gradeAfter;
};

// Only the TEST_P cases use this class. The plain TESTs named StarAward below run on the default
// fixture, and gtest lists the parameterised ones separately as Table/StarAward.
class StarAward : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarAward, RaisesTheGradeByAtMostOneStep) {
    GameHarness h;
    const StarCase& c = GetParam();
    state::Star_Number.set(c.starsBefore);
    state::User_Grade.set(c.gradeBefore);
    // The result tells whether the grade rose. The stars are added in full either way, also at the
    // top grade, as the last check confirms.
    EXPECT_EQ(tool()->getStar(c.award), c.rose);
    EXPECT_EQ(state::User_Grade.get(), c.gradeAfter);
    EXPECT_EQ(state::Star_Number.get(), c.starsBefore + c.award);
}

INSTANTIATE_TEST_SUITE_P(Table, StarAward,
                         ::testing::Values(StarCase{9, 0, 1, true, 1}, StarCase{0, 0, 40, true, 1},
                                           StarCase{40, 1, 1, true, 2}, StarCase{1640, 43, 10, true, 44},
                                           StarCase{1680, 44, 5, false, 44},  // the last step needs 1690
                                           StarCase{1685, 44, 5, true, 45}, StarCase{5000, 45, 3, false, 45},
                                           StarCase{5000, 60, 3, false, 45},  // above 45 is read as 45
                                           StarCase{9, -3, 1, true, 1}));     // below 0 as 0

// 89 + 1 reaches T[4] = 90, so grade 5 opens scene {0, 2}; {0, 3} stays locked until grade 7. Easy
// was open already, so the new-mode task does not move.
TEST(StarAward, GradesUnlockTheirScenesAndAdvanceTheGoals) {
    GameHarness h;
    auto* goals = AchievementSystem::getInstance();
    state::Star_Number.set(89);
    state::User_Grade.set(4);
    EXPECT_TRUE(tool()->getStar(1));  // grade 5
    EXPECT_FALSE(state::sceneLocked(0, 2).get());
    EXPECT_TRUE(state::sceneLocked(0, 3).get());
    EXPECT_EQ(goals->getAchievementInformation(EASY_SCENE_ACHIEVE).progress, 1);
    EXPECT_EQ(goals->getTaskInformation(NEW_SCENE_TASK).progress, 1);
    EXPECT_EQ(goals->getTaskInformation(NEW_MODE_TASK).progress, 0);
    EXPECT_EQ(goals->getAchievementInformation(LEVEL_UP_ACHIEVE).progress, 1);
    // Grade 9 opens the last Easy scene and the first Normal one: a new mode.
    state::Star_Number.set(170);
    // 171 stars pass T[8] = 170. Setting the grade directly skips the awards between, so only
    // grade 9's own unlocks happen here.
    state::User_Grade.set(8);
    EXPECT_TRUE(tool()->getStar(1));
    EXPECT_FALSE(state::sceneLocked(0, 4).get());
    EXPECT_FALSE(state::sceneLocked(1, 0).get());
    EXPECT_EQ(goals->getTaskInformation(NEW_MODE_TASK).progress, 1);
    EXPECT_EQ(goals->getAchievementInformation(NORMAL_SCENE_ACHIEVE).progress, 1);
}

// The process is killed at each of the award's writes in turn, and once just after it: the
// next launch finds the award whole or not at all, never a grade without its unlocks.
TEST(StarAward, AKillAtAnyOfItsWritesLeavesAllOrNothingOfTheAward) {
    qv::test::TempDir tmp;
    qv::test::LogCapture quiet;
    const std::string dir = tmp / "data";
    auto& store = qv::KeyValueStore::getInstance();
    // Everything one award changes, gathered for a single comparison. The defaulted operator
    // compares every field, so a field added here also needs its value in look, before and after.
    struct Seen {
        int stars, grade, gradeAchieve, gradeTask, sceneAchieve, sceneTask, starAchieve;
        bool locked;
        bool operator==(const Seen&) const = default;
    };
    auto look = [&] {
        auto* goals = AchievementSystem::getInstance();
        return Seen{state::Star_Number.get(),
                    state::User_Grade.get(),
                    goals->getAchievementInformation(LEVEL_UP_ACHIEVE).progress,
                    goals->getTaskInformation(LEVEL_UP_TASK).progress,
                    goals->getAchievementInformation(EASY_SCENE_ACHIEVE).progress,
                    goals->getTaskInformation(NEW_SCENE_TASK).progress,
                    goals->getAchievementInformation(GET_STARS_ACHIEVE).progress,
                    state::sceneLocked(0, 2).get()};
    };
    const Seen before{89, 4, 0, 0, 0, 0, 0, true};
    const Seen after{90, 5, 1, 1, 1, 1, 1, false};
    int writes = 0;  // the award's writes, counted by the first run
    // The loop has no bound of its own: each round kills one write later, until a child gets past
    // its last write and exits by itself.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed at write " << killAt);
        // Each round starts from an empty directory, so nothing an earlier child wrote can be
        // taken for this round's result.
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(store.open(dir));
        state::Star_Number.set(89);
        state::User_Grade.set(4);
        // Closed before the fork so that parent and child each open the store themselves, and the
        // setup's writes stay out of the child's count.
        store.close();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!store.open(dir)) ::_exit(3);
            int n = 0;
            // Set after the store is opened, so only the award's writes are counted. SIGKILL
            // cannot be caught, so no destructor or exit handler gets to tidy up.
            store.setWriteHookForTests([&](std::string_view) {
                if (++n == killAt) ::raise(SIGKILL);
            });
            // _exit skips the exit handlers and buffers inherited from the parent. Status 3 means
            // the store did not open, 2 that the grade did not rise, and 100 + n reports n writes;
            // a status holds 8 bits, so n must stay at 155 or below.
            bool rose = tool()->getStar(1);
            // Past the last write: report how many there were, then die all the same.
            ::_exit(rose ? 100 + n : 2);
        }
        int status = 0;
        // The child must be gone before the parent opens the same directory.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(store.open(dir));
        if (WIFEXITED(status)) {
            // Strictly above 100, which rules out the failure codes and a run whose hook saw no
            // write.
            ASSERT_GT(WEXITSTATUS(status), 100) << "the child failed, status " << WEXITSTATUS(status);
            writes = WEXITSTATUS(status) - 100;
            EXPECT_TRUE(look() == after);
            store.close();
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        // Holds for a kill at the last write too: the award counts only once all its writes are
        // past.
        EXPECT_TRUE(look() == before);
        store.close();
    }
    // Eight values differ between before and after, so fewer writes would mean the hook missed
    // some.
    EXPECT_GE(writes, 8);  // stars, grade, unlock and the goals
}

struct TextCase {
    const char* language;
    qv::LanguageType table;  // whose table is read
};

class Texts : public ::testing::TestWithParam<TextCase> {};

// Spanish and Chinese stand for languages without a table of their own, which fall back to German.
TEST_P(Texts, ComeFromTheDeviceLanguagesTableOrGerman) {
    GameHarness::Options o;
    o.language = GetParam().language;
    GameHarness h(o);
    // Read before the loop below overrides the language; otherwise it would no longer be the
    // device language's text.
    std::string text = tool()->getStringByKey("Grade_Title");
    ASSERT_FALSE(text.empty());
    std::map<qv::LanguageType, std::string> tables;
    for (qv::LanguageType l : {qv::LanguageType::English, qv::LanguageType::German, qv::LanguageType::French,
                               qv::LanguageType::Italian}) {
        qv::Device::setLanguageOverride(l);
        tables[l] = tool()->getStringByKey("Grade_Title");
    }
    // Checks both ways: the text equals the expected table's and differs from the other three. The
    // key must therefore be one whose translations differ.
    for (const auto& [l, t] : tables) EXPECT_EQ(text == t, l == GetParam().table) << t;
    EXPECT_TRUE(tool()->getStringByKey("no such key").empty());
}

// The language code becomes the test's name, so each code may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Languages, Texts,
    ::testing::Values(TextCase{"en", qv::LanguageType::English}, TextCase{"de", qv::LanguageType::German},
                      TextCase{"fr", qv::LanguageType::French}, TextCase{"it", qv::LanguageType::Italian},
                      TextCase{"es", qv::LanguageType::German}, TextCase{"zh", qv::LanguageType::German}),
    [](const auto& info) { return std::string(info.param.language); });

}  // namespace
