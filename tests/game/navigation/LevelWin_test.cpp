// The record of a won level: a first completion is one group of writes.
#include "Classes/block/navigation/LevelWin.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/GameHarness.h"

namespace {

// The progress and the star award are one group: a write that fails half way keeps neither.
TEST(LevelRecord, AFirstCompletionIsWrittenWholeOrNotAtAll) {
    GameHarness h;
    state::sceneProgress(Easy, 0).set(4);
    state::Star_Number.set(9);
    auto& store = qv::KeyValueStore::getInstance();
    store.setWriteHookForTests([](std::string_view key) {
        if (key == "User_Grade") throw std::runtime_error("killed");
    });
    EXPECT_THROW(recordWin(Easy, 0, 5, true), std::runtime_error);
    store.setWriteHookForTests({});
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 4);
    EXPECT_EQ(state::Star_Number.get(), 9);
    EXPECT_EQ(state::Coin.get(), 0);
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(COMPLETE_LEVEL_TASK).progress, 0);
    // Played again, it counts as the first completion it is.
    LevelWin win = recordWin(Easy, 0, 5, true);
    EXPECT_TRUE(win.first);
    EXPECT_TRUE(win.gradeRose);
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 5);
    EXPECT_EQ(state::User_Grade.get(), 1);
    EXPECT_EQ(win.gradeCoins, 10);
    EXPECT_EQ(state::Coin.get(), 10) << "the grade reward goes with the rise";
}

}  // namespace
