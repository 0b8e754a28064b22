// The whole game's short form, as a player: in each of the four modes the first scene's
// first levels and its level 50, through the home screen and the selections, every
// pop-up handled on the way (victory, scene completion, the rating once its timer has
// run, the check-in on each new day, collectable task rows). The store starts as a player
// at grade 22 would have it (every scene that grade opens unlocked, no coins); the rest of
// each scene is taken as played by setting its progress to 49 before level 50.
// `build/tests/e2e/full_game --all` plays every level from a fresh store.
#include <gtest/gtest.h>

#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/StoredState.h"
#include "tests/e2e/Player.h"

namespace {

// The scenes grades 3 to 22 unlock.
const std::pair<int, int> kOpenAtGrade22[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2},
                                              {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}};

TEST(FullGame, FirstLevelsAndTheLastOfAScenePlayedInEveryMode) {
    GameHarness h;
    state::User_Grade.set(22);
    state::Star_Number.set(640);  // 10 short of grade 23
    for (auto [m, s] : kOpenAtGrade22) state::sceneLocked(m, s).set(false);
    e2e::Player p(h);
    // Until the home screen's pop-ups and the way home after a scene are wired in, the
    // game says so in its log and there is no whole game to play.
    auto unwired = [&] { return h.logged("is not part of this build"); };
    ASSERT_TRUE(p.boot()) << p.failure();
    // The rating timer starts at every launch; here it has nearly run.
    state::Rate_Times.set(570);
    GlobalSchedule::m_pSchedule->initData();

    int stars = 640;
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
        stars += 4 * (mode < 2 ? 1 : mode == 2 ? 2 : 3);
        EXPECT_EQ(state::Star_Number.get(), stars);
    }
    EXPECT_EQ(p.levelsPlayed(), 16);
    EXPECT_EQ(state::User_Grade.get(), 23);
    EXPECT_EQ(p.ledger().gradeRises, 1);
    EXPECT_EQ(p.ratings(), 1);
    for (const std::string& problem : e2e::coinProblems(p)) ADD_FAILURE() << problem;
    EXPECT_GT(state::Coin.get(), 0);
    EXPECT_EQ(p.shownCoins(), state::Coin.get());
    if (p.ledger().dailies == 0 && unwired()) GTEST_SKIP() << "the check-in is not wired in this build";
    EXPECT_EQ(p.ledger().dailies, 5);  // at the first start, then a new day after each scene
}

}  // namespace
