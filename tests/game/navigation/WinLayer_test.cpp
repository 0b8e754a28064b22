// The victory screen as a player meets it: a level won on the game screen, the star count
// into the grade bar, the grade reward, the next button and the interstitial's chance.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/navigation/WinLayer.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace {

class Victory : public ::testing::Test {
protected:
    void SetUp() override {
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
    }
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        CommonTool::getInstance()->setInterstitialSpacing(180);
    }

    // Plays (mode, scene, level) to its end: the board completes and the pop-up follows 2 s later.
    WinLayer* win(Difficulty mode, int scene, int level) {
        game = h.openLevel(mode, scene, level);
        h.advance(0.3);
        game->board()->winAction();
        h.advance(2.0);
        return dynamic_cast<WinLayer*>(game->getChildByTag(gametag::kWin));
    }
    std::string text(WinLayer* w, const char* name) const {
        auto* t = w->find<qv::ui::TextBMFont>(name);
        return t ? t->getString() : "<missing>";
    }
    std::string step(WinLayer* w) const { return text(w, "BitmapFontLabel_1_0"); }
    std::string grade(WinLayer* w) const { return text(w, "BitmapFontLabel_1_0_0"); }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    GameHarness h;
    GameScene* game = nullptr;
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
};

TEST_F(Victory, AFirstHardWinCountsItsTwoStarsOneASecond) {
    state::sceneProgress(Hard, 0).set(3);
    state::Star_Number.set(95);
    state::User_Grade.set(5);
    WinLayer* w = win(Hard, 0, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(h.audio().countEffects("sounds/audio_victory.ogg"), 1);
    EXPECT_EQ(state::sceneProgress(Hard, 0).get(), 4);
    EXPECT_EQ(state::Star_Number.get(), 97);
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(COMPLETE_LEVEL_TASK).progress, 1);
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(GET_STARS_TASK).progress, 2);
    EXPECT_EQ(step(w), "5/20");
    EXPECT_EQ(grade(w), "05");
    EXPECT_TRUE(w->isBlockingTouches());
    h.advance(1.0);
    EXPECT_EQ(step(w), "6/20");
    EXPECT_FALSE(w->isBlockingTouches());
    h.advance(1.0);
    EXPECT_EQ(step(w), "7/20");
    h.advance(0.6);
    EXPECT_NEAR(w->barPercent(), 35.0f, 0.01f);
    EXPECT_EQ(w->starsToCount(), 0);
}

TEST_F(Victory, AVeryHardWinThatFillsTheGradeStepPaysTenFlyingCoins) {
    state::sceneProgress(VeryHard, 0).set(0);
    state::Star_Number.set(108);
    state::User_Grade.set(5);
    state::Coin.set(40);
    WinLayer* w = win(VeryHard, 0, 1);
    ASSERT_NE(w, nullptr);
    // The store holds the award at once; the screen counts it in.
    EXPECT_EQ(state::Star_Number.get(), 111);
    EXPECT_EQ(state::User_Grade.get(), 6);
    EXPECT_EQ(step(w), "18/20");
    EXPECT_EQ(grade(w), "05");
    h.advance(1.0);
    EXPECT_EQ(step(w), "19/20");
    h.advance(1.0);
    EXPECT_EQ(grade(w), "06");
    EXPECT_EQ(step(w), "19/20") << "the full step keeps its text until the next star";
    auto coins = [&] {
        for (qv::Node* c : w->getChildren())
            if (dynamic_cast<FlyCoinLayer*>(c)) return true;
        return false;
    };
    EXPECT_FALSE(coins());
    h.advance(0.55);
    EXPECT_TRUE(coins()) << "half a second after the step filled";
    h.advance(0.45);
    EXPECT_EQ(step(w), "1/20") << "the step size stays 20";
    EXPECT_EQ(w->starsToCount(), 0);
    h.advance(2.0);
    EXPECT_EQ(state::Coin.get(), 50) << "exactly 10 coins";
    EXPECT_FALSE(w->isBlockingTouches());
    h.advance(2.0);
    EXPECT_EQ(step(w), "1/20") << "the ticks have stopped";
}

TEST_F(Victory, AtTheTopGradeTheStepStaysFullAndPaysNothingMore) {
    // A stored grade above 45 (a broken store) is the top grade too.
    for (int stored : {45, 99}) {
        SCOPED_TRACE(stored);
        state::sceneProgress(VeryHard, 4).set(10);
        state::Star_Number.set(1700);
        state::User_Grade.set(stored);
        state::Coin.set(0);
        WinLayer* w = win(VeryHard, 4, 11);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(step(w), "50/50");
        EXPECT_EQ(grade(w), "45");
        h.advance(5.0);
        EXPECT_EQ(step(w), "50/50");
        EXPECT_EQ(grade(w), "45");
        EXPECT_EQ(state::Coin.get(), 0);
        EXPECT_EQ(state::Star_Number.get(), 1703);
        EXPECT_FALSE(w->isBlockingTouches());
    }
}

TEST_F(Victory, TheRiseTo45IsPaidOnceAndTheStepThenStaysFull) {
    state::sceneProgress(VeryHard, 4).set(10);
    state::Star_Number.set(1688);
    state::User_Grade.set(44);
    WinLayer* w = win(VeryHard, 4, 11);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state::User_Grade.get(), 45);
    EXPECT_EQ(step(w), "48/50");
    h.advance(6.0);
    EXPECT_EQ(step(w), "50/50");
    EXPECT_EQ(grade(w), "45");
    EXPECT_EQ(state::Coin.get(), 10);
}

TEST_F(Victory, AReplayChangesNothingAndNeverBlocks) {
    state::sceneProgress(Easy, 0).set(7);
    state::Star_Number.set(12);
    state::User_Grade.set(1);
    WinLayer* w = win(Easy, 0, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 7);
    EXPECT_EQ(state::Star_Number.get(), 12);
    EXPECT_EQ(state::User_Grade.get(), 1);
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(COMPLETE_LEVEL_TASK).progress, 0);
    EXPECT_EQ(step(w), "2/20");
    EXPECT_FALSE(w->isBlockingTouches());
    h.advance(3.0);
    EXPECT_FALSE(w->isBlockingTouches());
    EXPECT_EQ(step(w), "2/20");
}

TEST_F(Victory, ASkipRecordsTheLevelTheSameWay) {
    state::Coin.set(50);
    game = h.openLevel(Easy, 0, 1);
    h.advance(0.3);
    game->board()->nextLevelAction();
    h.advance(12.0);
    ASSERT_NE(game->getChildByTag(gametag::kWin), nullptr);
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 1);
    EXPECT_EQ(state::Star_Number.get(), 1);
}

TEST_F(Victory, TheNextButtonLoadsTheNextLevelOnTheSameGameScreenAndCloses) {
    WinLayer* w = win(Easy, 0, 1);
    ASSERT_NE(w, nullptr);
    h.advance(1.5);  // the star is counted: the button is free
    auto* next = w->find<qv::ui::Button>("Button_8");
    ASSERT_NE(next, nullptr);
    BlockGame* old = game->board();
    h.tap(h.centreOf(next));
    EXPECT_EQ(h.gameScene(), game);
    EXPECT_EQ(game->levelNumber(), 2);
    EXPECT_NE(game->board(), old);
    EXPECT_TRUE(game->isPopupClosing());
    h.advance(1.0);  // frames 145 to 195
    EXPECT_EQ(game->getChildByTag(gametag::kWin), nullptr);
    EXPECT_FALSE(game->isPopupClosing());
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
}

TEST_F(Victory, TheNextButtonIsHeldWhileTheFirstStarIsCounted) {
    WinLayer* w = win(Easy, 0, 1);
    auto* next = w->find<qv::ui::Button>("Button_8");
    h.advance(0.5);
    h.tap(h.centreOf(next));
    EXPECT_EQ(game->levelNumber(), 1);
}

// The scene selection of `mode` on a new home screen, where a scene's last level leads.
DifficultyLevel* sceneSelectionShown() {
    qv::Node* home = Navigator::current().runningScreen();
    if (!home || home->getChildByTag(LAYER_DIFFICULTY)) return nullptr;
    return dynamic_cast<DifficultyLevel*>(home->getChildByTag(LAYER_SCENES));
}

TEST_F(Victory, AfterLevel50TheNextButtonLeavesForTheScenesOfTheMode) {
    state::sceneMedal(Normal, 1).set(true);  // the scene's medal is won: level 50 opens the victory screen
    WinLayer* w = win(Normal, 1, 50);
    ASSERT_NE(w, nullptr);
    h.advance(1.5);
    h.tap(h.centreOf(w->find<qv::ui::Button>("Button_8")));
    h.frames(2);
    EXPECT_EQ(h.gameScene(), nullptr);
    DifficultyLevel* scenes = sceneSelectionShown();
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->mode(), Normal);
}

TEST_F(Victory, AfterTheLastSceneOfVeryHardTheWayOutIsVeryHardsScenes) {
    state::sceneMedal(VeryHard, 4).set(true);
    WinLayer* w = win(VeryHard, 4, 50);
    ASSERT_NE(w, nullptr);
    h.advance(3.5);
    h.tap(h.centreOf(w->find<qv::ui::Button>("Button_8")));
    h.frames(2);
    DifficultyLevel* scenes = sceneSelectionShown();
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->mode(), VeryHard);
}

// ------------------------------------------------------------------ interstitial

TEST_F(Victory, BelowTheSpacingNoInterstitialIsAskedFor) {
    state::Star_Number.set(20);  // past the new-player gate
    state::Ad_Times.set(100);
    win(Easy, 0, 1);
    h.advance(1.3);
    EXPECT_EQ(count("hasInters(1)"), 0);
    EXPECT_EQ(count("showNative(2)"), 1);
}

struct AdCase {
    int answer;        // the Java side's availability answer
    int value;         // getValue(1)
    bool shown;        // the interstitial is shown and the counter reset
    int spacingAfter;  // the spacing kept by CommonTool
};

class VictoryAds : public Victory, public ::testing::WithParamInterface<AdCase> {};

TEST_P(VictoryAds, TheAnswerDecides) {
    const AdCase c = GetParam();
    state::Star_Number.set(20);  // past the new-player gate
    state::Ad_Times.set(200);
    answers.value = c.value;
    win(Easy, 0, 1);
    h.advance(1.3);
    ASSERT_EQ(count("hasInters(1)"), 1);
    SDKUtil::OnGetHasResponse(c.answer, 0);
    EXPECT_EQ(count("showInters(2)"), c.shown ? 1 : 0);
    EXPECT_EQ(GlobalSchedule::getAdTimes() == 0, c.shown);
    EXPECT_EQ(CommonTool::getInstance()->interstitialSpacing(), c.spacingAfter);
    if (c.shown) {
        EXPECT_TRUE(h.logged(qv::format("time = %d", c.value)));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, VictoryAds,
                         ::testing::Values(AdCase{1, 240, true, 240},    // shown, the spacing refreshed
                                           AdCase{1, -100, true, 180},   // no remote value: the spacing stays
                                           AdCase{0, 240, false, 180}),  // none available: nothing changes
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace

namespace {

// The grade reward is the player's however soon they move on: before the step has filled,
// or while its coins are in the air.
class VictoryEarlyNext : public Victory, public ::testing::WithParamInterface<double> {};

TEST_P(VictoryEarlyNext, TheGradeRewardIsPaidExactlyOnce) {
    state::Star_Number.set(108);
    state::User_Grade.set(5);
    state::Coin.set(40);
    WinLayer* w = win(VeryHard, 0, 1);
    ASSERT_NE(w, nullptr);
    h.advance(GetParam());
    h.tap(h.centreOf(w->find<qv::ui::Button>("Button_8")));
    ASSERT_EQ(game->levelNumber(), 2) << "the button was free";
    h.advance(5.0);
    EXPECT_EQ(game->getChildByTag(gametag::kWin), nullptr);
    EXPECT_EQ(state::Coin.get(), 50);
}

INSTANTIATE_TEST_SUITE_P(Moments, VictoryEarlyNext,
                         ::testing::Values(1.2,    // after the first star, before the step fills
                                           2.8,    // the coins have just set off
                                           4.5));  // every coin has landed

}  // namespace

namespace {

// The teaser row shows the goal closest to done; tasks come before achievements, ties keep
// the earlier one, and a collected goal shows only while nothing else has any progress.
TEST(Teaser, TheGoalClosestToDoneIsChosen) {
    GameHarness h;
    // A fresh player: the Facebook login achievement is on its last (and only) degree,
    // which counts as finished, so with no progress anywhere it is the one shown.
    WinLayer::Teaser fresh = WinLayer::chooseTeaser();
    EXPECT_EQ(fresh.kind, WinLayer::Teaser::Achievement);
    EXPECT_EQ(fresh.type, LOGIN_FACEBOOK_ACHIEVE);

    state::taskProgress("USE_TIPS_TASK").set(1);   // 1 of 3
    state::taskProgress("GET_STARS_TASK").set(5);  // 5 of 20
    WinLayer::Teaser t = WinLayer::chooseTeaser();
    EXPECT_EQ(t.kind, WinLayer::Teaser::Task);
    EXPECT_EQ(t.type, USE_TIPS_TASK);

    state::achievementProgress("GET_STARS_ACHIEVE").set(15);  // 15 of 30: above 1/3
    t = WinLayer::chooseTeaser();
    EXPECT_EQ(t.kind, WinLayer::Teaser::Achievement);
    EXPECT_EQ(t.type, GET_STARS_ACHIEVE);

    state::taskProgress("WATCH_VIDEO_TASK").set(3);  // complete, 3 of 3
    t = WinLayer::chooseTeaser();
    EXPECT_EQ(t.kind, WinLayer::Teaser::Task);
    EXPECT_EQ(t.type, WATCH_VIDEO_TASK);
}

TEST(Teaser, WithNothingStartedTheLastFinishedGoalIsShown) {
    GameHarness h;
    state::taskFinished("LEVEL_UP_FINISH").set(true);
    state::achievementDegree("LOGIN_FACEBOOK_ACHIEVE").set(1);  // collected: past its last degree
    const WinLayer::Teaser t = WinLayer::chooseTeaser();
    EXPECT_EQ(t.kind, WinLayer::Teaser::Task);
    EXPECT_EQ(t.type, LEVEL_UP_TASK);
}

}  // namespace

namespace {

TEST(TeaserRow, TheChosenGoalsRowIsShownOutsideTheTaskScreen) {
    GameHarness h;
    GameScene* game = h.openLevel(Easy, 0, 1);
    h.advance(0.3);
    game->board()->winAction();
    h.advance(2.0);
    auto* w = dynamic_cast<WinLayer*>(game->getChildByTag(gametag::kWin));
    ASSERT_NE(w, nullptr);
    qv::Node* host = w->find("dershikexingxing_0_0");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->getChildren().size(), 1u);
    auto* row = dynamic_cast<Task*>(host->getChildren()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->getInTaskScreen());
    EXPECT_EQ(row->getPosition(), qv::Vec2(300, 60));
    // The first win advanced the level task (1 of 10): the closest goal to done.
    EXPECT_FALSE(row->getIsAchievement());
    // "reflashTask" rebuilds the row.
    qv::NotificationCenter::getInstance()->postNotification("reflashTask");
    ASSERT_EQ(host->getChildren().size(), 1u);
    EXPECT_NE(host->getChildren()[0], row);
}

}  // namespace
