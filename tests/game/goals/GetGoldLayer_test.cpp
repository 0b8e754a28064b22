// The scene completion pop-up: the first win of a scene's level 50 does the victory
// screen's bookkeeping (without the level task), pays 10 coins for a grade rise and leads
// out of the scene.
#include <gtest/gtest.h>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetGoldLayer.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "tests/support/GameHarness.h"

namespace {

// Each test gets a fresh fixture, so stored values, level and clock start anew. Tests seed the
// stored state first and then call finish(), because the win reads progress, stars and grade from
// it.
class SceneComplete : public ::testing::Test {
protected:
    // Level 50 of (mode, scene) played to its end.
    GetGoldLayer* finish(Difficulty mode, int scene) {
        game = h.openLevel(mode, scene, 50);
        h.advance(0.3);
        // Calls the board's win step directly instead of solving the puzzle, so a test depends
        // only on what follows a win.
        game->board()->winAction();
        h.advance(2.0);
        // The cast gives null both when nothing carries the tag and when another type does, which
        // is why callers assert on the result before using it.
        return dynamic_cast<GetGoldLayer*>(game->getChildByTag(gametag::kSceneComplete));
    }
    static std::string text(GetGoldLayer* g, const char* name) {
        auto* t = g->find<qv::ui::TextBMFont>(name);
        // A label that isn't in the layout yields a text no expectation matches, so the test fails
        // with a readable message instead of dereferencing null.
        return t ? t->getString() : "<missing>";
    }
    bool coinsFlying(GetGoldLayer* g) const {
        // Looks at direct children only: a coin layer hung deeper in the tree, or on the game
        // screen, would not be found.
        for (qv::Node* c : g->getChildren())
            if (dynamic_cast<FlyCoinLayer*>(c)) return true;
        return false;
    }
    GameHarness h;
    GameScene* game = nullptr;
};

TEST_F(SceneComplete, TheFirstWinOfLevel50RecordsItWithoutTheLevelTaskAndPaysTheGradeRise) {
    // Progress 49 makes this the first win of level 50. The win adds 2 stars on Hard, so 88
    // becomes 90, exactly where grade 5 begins: the grade goes from 4 to 5 and the step shows
    // 0/20.
    state::sceneProgress(Hard, 2).set(49);
    state::Star_Number.set(88);
    state::User_Grade.set(4);
    state::Coin.set(3);
    GetGoldLayer* g = finish(Hard, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(game->getChildByTag(gametag::kWin), nullptr);
    EXPECT_TRUE(state::sceneMedal(Hard, 2).get());
    EXPECT_EQ(h.audio().countEffects("sounds/unlock.ogg"), 1);
    EXPECT_EQ(state::sceneProgress(Hard, 2).get(), 50);
    EXPECT_EQ(state::Star_Number.get(), 90);
    EXPECT_EQ(state::User_Grade.get(), 5);
    // The two tasks part here: the level task stays at 0 while the star task counts the 2 stars.
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(COMPLETE_LEVEL_TASK).progress, 0);
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(GET_STARS_TASK).progress, 2);
    EXPECT_EQ(text(g, "BitmapFontLabel_1_0_0"), "5");
    EXPECT_EQ(text(g, "BitmapFontLabel_1_0"), "0/20");
    // finish() stops 2 s after the win, when the pop-up is there but its one-second delay is not
    // over; the next 1.05 s carry the clock past it.
    EXPECT_FALSE(coinsFlying(g));
    h.advance(1.05);
    EXPECT_TRUE(coinsFlying(g)) << "a second after the pop-up opened";
    h.advance(2.0);
    // The 3 coins seeded plus the 10 for the grade rise.
    EXPECT_EQ(state::Coin.get(), 13);
}

TEST_F(SceneComplete, TheGradeRewardIsKeptWhenThePlayerLeavesBeforeItFlies) {
    state::sceneProgress(Hard, 2).set(49);
    state::Star_Number.set(88);
    state::User_Grade.set(4);
    GetGoldLayer* g = finish(Hard, 2);
    ASSERT_NE(g, nullptr);
    h.advance(0.9);  // the button has sprung in; the coins set off at 1 s
    // Tapped between two limits: late enough for the button to take touches, early enough that no
    // coin has set off. Paying must therefore not depend on the flight having started.
    h.tap(h.centreOf(g->find<qv::ui::Button>("Button_8")));
    h.advance(2.0);
    EXPECT_EQ(h.gameScene(), nullptr);
    EXPECT_EQ(state::Coin.get(), 10);
}

TEST_F(SceneComplete, WithoutAGradeRiseNoCoinsFly) {
    state::sceneProgress(Easy, 0).set(49);
    // An Easy win adds 1 star, and 4 stars are still short of the 10 that the first grade needs,
    // so the grade stays where it was.
    state::Star_Number.set(3);
    GetGoldLayer* g = finish(Easy, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(state::Star_Number.get(), 4);
    // Three seconds go well beyond the one second after which coins would fly, so their absence is
    // not just a matter of looking too early.
    h.advance(3.0);
    EXPECT_FALSE(coinsFlying(g));
    EXPECT_EQ(state::Coin.get(), 0);
}

TEST_F(SceneComplete, AStoredGradeAbove45ShowsAs45) {
    // With progress already at 50 the win stores nothing, so the grade of 99 reaches the pop-up as
    // it was seeded and the limit has to be applied when it is shown.
    state::sceneProgress(Normal, 1).set(50);
    state::Star_Number.set(1700);
    state::User_Grade.set(99);
    GetGoldLayer* g = finish(Normal, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(text(g, "BitmapFontLabel_1_0_0"), "45");
}

TEST_F(SceneComplete, AtProgress50NothingIsStoredAndTheStoredGradeShows) {
    state::sceneProgress(Normal, 1).set(50);
    // Grade 3 begins at 50 stars and takes 20 to complete, so 60 stars read as 10/20. Two more
    // places would change if the win were counted again: the stars and this step.
    state::Star_Number.set(60);
    state::User_Grade.set(3);
    GetGoldLayer* g = finish(Normal, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(state::sceneProgress(Normal, 1).get(), 50);
    EXPECT_EQ(state::Star_Number.get(), 60);
    EXPECT_EQ(text(g, "BitmapFontLabel_1_0_0"), "3");
    EXPECT_EQ(text(g, "BitmapFontLabel_1_0"), "10/20");
    h.advance(8.0);
    EXPECT_EQ(game->getChildByTag(gametag::kSceneComplete), g) << "it never closes on its own";
}

TEST(SceneCompleteTexts, AreLocalisedUnlessTheLanguageIs0) {
    // A new harness for each language keeps the stored state and screens of one pass out of the
    // next.
    for (int language : {0, 2}) {
        SCOPED_TRACE(language);
        GameHarness local;
        state::Language.set(language);
        GameScene* s = local.openLevel(Easy, 3, 50);
        // Opens the pop-up directly, without a win, since only its texts matter here.
        s->goldLayer();
        local.frames(2);
        auto* g = dynamic_cast<GetGoldLayer*>(s->getChildByTag(gametag::kSceneComplete));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->find("changjing01_15")->isVisible(), language == 0);
        EXPECT_EQ(g->find("shenjijiangli_4")->isVisible(), language == 0);
        // Counts the labels added to the panel: in the other language two of them stand in for the
        // two hidden pictures.
        int labels = 0;
        for (qv::Node* c : g->find("Panel_4")->getChildren())
            labels += dynamic_cast<qv::Label*>(c) != nullptr;
        EXPECT_EQ(labels, language == 0 ? 0 : 2);
    }
}

TEST_F(SceneComplete, ItsButtonWaitsHalfASecondThenOpensTheSceneSelection) {
    state::sceneProgress(Easy, 1).set(49);
    GetGoldLayer* g = finish(Easy, 1);
    ASSERT_NE(g, nullptr);
    auto* next = g->find<qv::ui::Button>("Button_8");
    ASSERT_NE(next, nullptr);
    // This tap comes too early and must do nothing. The same button is tapped again after another
    // second, which shows that the wait alone made the difference.
    h.tap(h.centreOf(next));
    h.frames(2);
    EXPECT_EQ(h.gameScene(), game) << "the panel is still disabled";
    h.advance(1.0);
    h.tap(h.centreOf(next));
    h.frames(2);
    // Home, to the scene selection of the mode.
    EXPECT_EQ(h.gameScene(), nullptr);
    // Fetched anew from the navigator, because the game screen held in the fixture has been left
    // by now.
    qv::Node* home = h.navigator().runningScreen();
    ASSERT_NE(home, nullptr);
    auto* scenes = dynamic_cast<DifficultyLevel*>(home->getChildByTag(LAYER_SCENES));
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->mode(), Easy);
    // The player lands on the scenes of the mode just played, without the choice of difficulty in
    // between.
    EXPECT_EQ(home->getChildByTag(LAYER_DIFFICULTY), nullptr);
}

}  // namespace
