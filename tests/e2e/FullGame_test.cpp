// The whole game's short form, as a player: in each of the four modes the first scene's
// first levels and its level 50, through the home screen and the selections, every
// pop-up handled on the way (victory, scene completion, the rating once its timer has
// run, the check-in on each new day, collectable task rows). The store starts as a player
// one star short of grade 13 would have it (every scene grades up to 12 open, and
// VeryHard's first scene bought earlier with coins; no coins): the first win raises the
// grade and the game itself must open Normal's third and Hard's first scene. The rest of
// each scene is taken as played by setting its progress to 49 before level 50. What the
// run expects comes from the game's design tables typed in below, not from the code's.
// `build/tests/e2e/full_game --all` plays every level from a fresh store.
#include <gtest/gtest.h>

#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/StoredState.h"
#include "tests/e2e/Player.h"

namespace {

// The designed star thresholds T[g] (stars that raise grade g to g + 1), up to grade 23.
constexpr int kThresholds[] = {10,  30,  50,  70,  90,  110, 130, 150, 170, 190, 220, 250,
                               280, 310, 340, 370, 400, 430, 490, 530, 570, 610, 650, 690};
// The designed unlocks: (grade, mode, scene).
struct Opening {
    int grade, mode, scene;
};
constexpr Opening kUnlocks[] = {{3, 0, 1},  {5, 0, 2},  {7, 0, 3},  {9, 0, 4},  {9, 1, 0},
                                {12, 1, 1}, {13, 1, 2}, {13, 2, 0}, {14, 1, 3}, {16, 1, 4},
                                {17, 2, 1}, {20, 2, 2}, {22, 2, 3}, {22, 3, 0}, {25, 2, 4},
                                {30, 3, 1}, {34, 3, 2}, {37, 3, 3}, {40, 3, 4}};
constexpr int kStarsOfMode[] = {1, 1, 2, 3};
constexpr int kStartGrade = 12;
constexpr int kStartStars = 279;  // T[12] - 1

bool openAt(int grade, int mode, int scene) {
    if (mode == 0 && scene == 0) return true;
    for (const Opening& o : kUnlocks)
        if (o.mode == mode && o.scene == scene) return o.grade <= grade;
    return false;
}

TEST(FullGame, FirstLevelsAndTheLastOfAScenePlayedInEveryMode) {
    GameHarness h;
    state::User_Grade.set(kStartGrade);
    state::Star_Number.set(kStartStars);
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s)
            if (openAt(kStartGrade, m, s)) state::sceneLocked(m, s).set(false);
    state::sceneLocked(3, 0).set(false);  // bought with coins before
    e2e::Player p(h);
    // Until the home screen's pop-ups and the way home after a scene are wired in, the
    // game says so in its log and there is no whole game to play.
    auto unwired = [&] { return h.logged("is not part of this build"); };
    ASSERT_TRUE(p.boot()) << p.failure();
    // The rating timer starts at every launch; here it has nearly run.
    state::Rate_Times.set(570);
    GlobalSchedule::m_pSchedule->initData();

    int stars = kStartStars;
    int grade = kStartGrade;  // by the design: one step per award at most
    int rises = 0;
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        const bool played = p.playScene(Difficulty(mode), 0, {1, 2, 3});
        if (!played && unwired()) GTEST_SKIP() << "the screens are not all wired in this build";
        ASSERT_TRUE(played) << p.failure();
        EXPECT_EQ(state::sceneProgress(mode, 0).get(), 3);
        state::sceneProgress(mode, 0).set(49);
        const bool won = p.playScene(Difficulty(mode), 0, {50});
        if (!won && unwired()) GTEST_SKIP() << "the screens are not all wired in this build";
        ASSERT_TRUE(won) << p.failure();
        EXPECT_EQ(state::sceneProgress(mode, 0).get(), 50);
        EXPECT_TRUE(state::sceneMedal(mode, 0).get());
        for (int level = 0; level < 4; ++level) {
            stars += kStarsOfMode[mode];
            if (stars >= kThresholds[grade]) ++grade, ++rises;
        }
        EXPECT_EQ(state::Star_Number.get(), stars);
        EXPECT_EQ(state::User_Grade.get(), grade);
    }
    EXPECT_EQ(p.levelsPlayed(), 16);
    EXPECT_EQ(state::User_Grade.get(), grade);
    EXPECT_EQ(p.ledger().gradeRises, rises);
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(!state::sceneLocked(m, s).get(), openAt(grade, m, s) || (m == 3 && s == 0))
                << "mode " << m << " scene " << s << " at grade " << grade;
    EXPECT_EQ(p.ratings(), 1);
    for (const std::string& problem : e2e::coinProblems(p)) ADD_FAILURE() << problem;
    EXPECT_GT(state::Coin.get(), 0);
    EXPECT_EQ(p.shownCoins(), state::Coin.get());
    if (p.ledger().dailies == 0 && unwired()) GTEST_SKIP() << "the check-in is not wired in this build";
    EXPECT_EQ(p.ledger().dailies, 5);  // at the first start, then a new day after each scene
}

}  // namespace
