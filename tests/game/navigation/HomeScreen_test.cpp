// The home screen: what loading hands over to, its grade bar and lucky-draw countdown, its
// back key and the way back from a level.
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/navigation/NavigationFixture.h"

namespace {

using qv::ui::TextBMFont;

// Goes through the real launch and loading instead of openHome(), so it covers what loading itself
// hands over to. Calls are matched by their whole text, arguments included, and the list is never
// cleared during the test, so a count that is still 1 at the end proves the second home screen
// sent nothing.
TEST_F(Navigation, TheFirstLaunchLoadsIntoTheHomeScreenWithTheModeSelectionOpenAndCountsTheVisitOnce) {
    state::Star_Number.set(10);  // the check-in is ready, but not for a player with 10 stars
    h.launch();
    ASSERT_TRUE(h.runUntilLoaded());
    OutScene* o = home();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(h.navigator().runningScreen(), o);
    EXPECT_NE(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    EXPECT_EQ(count(R"(dataPoint("shouyedadian","1",""))"), 1);
    EXPECT_EQ(layer<DailyLayer>(LAYER_DAILY), nullptr);
    // The stored flag is down after the first visit. It outlives the screen, which is how a second
    // home screen in the same run can tell that the visit was already counted.
    EXPECT_FALSE(state::firstShouYe.get());

    // Coming home again in the same run sends nothing more.
    qv::Director::getInstance()->replaceScene(OutScene::createScene());
    // The new screen has to be running before the count means anything; checked straight after
    // replaceScene, it could still be 1 simply because nothing had been built yet.
    h.frames(2);
    EXPECT_EQ(count(R"(dataPoint("shouyedadian","1",""))"), 1);
}

// The other side of the limit from the launch test: 10 stars leave the check-in closed, 11 open
// it.
TEST_F(Navigation, ElevenStarsAndACheckInNotYetTakenOpenTheCheckInAtBuild) {
    state::Star_Number.set(11);
    openHome();
    EXPECT_NE(layer<DailyLayer>(LAYER_DAILY), nullptr);
}

// The bar counts from where the current grade began, not from zero. With grade 3 and 60 stars the
// label reads 10/20, so this step starts at 50 stars and is 20 long; 10 of 20 fills the bar to 50
// percent.
TEST_F(Navigation, TheGradeBarShowsTheStarsIntoTheCurrentStep) {
    state::User_Grade.set(3);
    state::Star_Number.set(60);
    OutScene* o = openHome();
    qv::Node* grade = qv::ui::seekNodeByName(o->panel(), "chengjiu");
    EXPECT_EQ(qv::ui::seekByName<TextBMFont>(grade, "BitmapFontLabel_1_0")->getString(), "10/20");
    EXPECT_EQ(qv::ui::seekByName<TextBMFont>(grade, "BitmapFontLabel_1_0_0")->getString(), "3");
    EXPECT_FLOAT_EQ(qv::ui::seekByName<qv::ui::LoadingBar>(grade, "LoadingBar_2")->getPercent(), 50);
}

TEST_F(Navigation, TheDrawCountdownEndsAt1200SecondsWithARedPointAndAWobble) {
    // One second short of the end: 1200 - 1199 = 1, shown as 00:01.
    state::Spin_Times.set(1199);
    OutScene* o = openHome();
    auto* countdown = qv::ui::seekByName<TextBMFont>(o->panel(), "BitmapFontLabel_1");
    auto* draw = qv::ui::seekByName<qv::ui::Button>(o->panel(), "Button_3");
    qv::Node* redPoint = draw->getChildByName("redPoint_19");
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "00:01");
    EXPECT_FALSE(redPoint->isVisible());
    EXPECT_EQ(draw->getNumberOfRunningActions(), 0u);

    // The stored count is moved to the limit while the screen is already open. The second that
    // follows gives the screen time to take the new value up before the label and the red point
    // are checked.
    state::Spin_Times.set(1200);
    h.advance(1.0);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_TRUE(redPoint->isVisible());
    o->flashRedPoint(nullptr);  // as the lucky draw's "redpoint" would
    // An exact count: none ran before the countdown ended, and a second wobble stacked on the
    // first would fail here.
    EXPECT_EQ(draw->getNumberOfRunningActions(), 1u);
}

TEST_F(Navigation, TheBackKeyRemovesTheLevelSelectionThenTogglesTheHomeNativeAd) {
    state::Star_Number.set(0);  // placement 5 shows even for a new player
    // Opening::Nothing leaves the home screen without a selection, so the level selection added by
    // hand is the only one there and the mode selection seen later must have come from the back
    // key.
    OutScene* o = openHome({HomeDestination::Opening::Nothing, 0, 0, ""});
    o->addChild(LevelLayer::createWithDifficulty(Easy, "Easy", 0), zorder::kSelection, LAYER_LEVELS);
    h.frames(1);
    EXPECT_EQ(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);

    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(o->getChildByTag(LAYER_LEVELS), nullptr);
    EXPECT_NE(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    // One press does one thing: the press that swaps the selections must not also bring up the ad.
    EXPECT_EQ(countStarting("showNative"), 0);

    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(count("showNative(5)"), 1);
    EXPECT_TRUE(o->isNativeAdShown());
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(count("hideNative(5)"), 1);
    EXPECT_FALSE(o->isNativeAdShown());
    EXPECT_NE(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);  // never removed by the back key
}

// Each press closes the layer drawn on top: of two pop-ups the later, and both before the
// unlock pop-up beneath them.
TEST_F(Navigation, TheBackKeyClosesTheHomeLayerOnTopAndHoldsStillWhileALayerCloses) {
    OutScene* o = openHome();
    o->addChild(qv::Node::create(), zorder::kPopup, LAYER_MORE_GAMES);
    o->addChild(qv::Node::create(), zorder::kSelection, LAYER_UNLOCK);
    o->addChild(qv::Node::create(), zorder::kPopup, LAYER_GRADE);
    // Set by hand to hold the state a closing animation would cause; the press made meanwhile is
    // dropped, not kept for later, as the loop below still needs one press for each layer.
    o->setPopupClosing(true);
    h.key(qv::KeyCode::BACK);
    EXPECT_NE(o->getChildByTag(LAYER_GRADE), nullptr);
    o->setPopupClosing(false);
    // Grade goes before more games because it was added later at the same z-order. Unlock was
    // added after more games but goes last, as its z-order is lower.
    for (int gone : {LAYER_GRADE, LAYER_MORE_GAMES, LAYER_UNLOCK}) {
        h.key(qv::KeyCode::BACK);
        EXPECT_EQ(o->getChildByTag(gone), nullptr) << gone;
    }
    // Three presses were used up by three layers; only a further one, with just the mode selection
    // left, would reach the ad.
    EXPECT_EQ(countStarting("showNative"), 0);
}

TEST_F(Navigation, TheModesButtonClosesTheSceneSelectionAndBringsTheModesBackASecondLater) {
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    OutScene* o = home();
    auto* modesButton = qv::ui::seekNodeByName(o->panel(), "Button_2");
    touch(modesButton);
    EXPECT_TRUE(o->isPopupClosing());
    // Checked at 0.9 and again at 1.1 seconds, which brackets the one-second switch without
    // depending on the exact frame it lands on.
    h.advance(0.9);
    EXPECT_EQ(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    h.advance(0.2);
    EXPECT_EQ(layer<DifficultyLevel>(LAYER_SCENES), nullptr);
    EXPECT_NE(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    EXPECT_FALSE(o->isPopupClosing());
    // With the mode selection shown it does nothing.
    touch(modesButton);
    // Longer than a whole switch takes, so a wrongly started one would have added its layer by
    // now.
    h.advance(1.2);
    int modeLayers = 0;
    // Walks all children because getChildByTag returns a single node and would hide a duplicate.
    for (qv::Node* c : o->getChildren()) modeLayers += c->getTag() == LAYER_DIFFICULTY;
    EXPECT_EQ(modeLayers, 1);
    EXPECT_FALSE(o->isPopupClosing());
}

TEST_F(Navigation, LeavingALevelOpensItsLevelSelectionOnANewHomeScreen) {
    // Mode, scene and level differ from the defaults, so the level selection can match Hard and
    // scene 3 only if they were carried back from the level.
    GameScene* g = h.openLevel(Hard, 3, 12);
    h.advance(0.3);
    h.key(qv::KeyCode::BACK);
    h.frames(2);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    auto* levels = layer<LevelLayer>(LAYER_LEVELS);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->mode(), Hard);
    EXPECT_EQ(levels->sceneIndex(), 3);
    EXPECT_EQ(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    (void)g;
}

}  // namespace

namespace {

// A goal at its target with its reward not yet collected lights the red points; collecting
// it (the row posts "redpoint") puts them out. The share task never lights the tasks' one.
TEST_F(Navigation, RedPointsShowRewardsWaitingAndGoOutWhenTheyAreCollected) {
    DifficultyLayer* m = modes();
    OutScene* o = home();
    AchievementSystem* goals = AchievementSystem::getInstance();
    // Searched in two steps because the draw button, Button_3, has a child with the same name; a
    // search from the panel could find that one.
    qv::Node* trophy =
        qv::ui::seekNodeByName(qv::ui::seekNodeByName(o->panel(), "Button_2_0"), "redPoint_19");
    ASSERT_NE(trophy, nullptr);
    ASSERT_NE(m->redPoint(), nullptr);
    EXPECT_FALSE(trophy->isVisible());
    EXPECT_FALSE(m->redPoint()->isVisible());

    // The share task stays at its target, uncollected, to the end of the test, so the last check
    // also shows that it doesn't keep the red point lit.
    const TaskFinish share = goals->getTaskInformation(SHARE_FACEBOOK_TASK);
    state::taskProgress(AchievementSystem::taskKey(SHARE_FACEBOOK_TASK)).set(share.target);
    // Progress is written straight to the store here, past the rows that normally post this, so
    // the test posts it itself to have the red points worked out again.
    qv::NotificationCenter::getInstance()->postNotification("redpoint");
    EXPECT_FALSE(m->redPoint()->isVisible());

    const TaskFinish stars = goals->getTaskInformation(GET_STARS_TASK);
    state::taskProgress(AchievementSystem::taskKey(GET_STARS_TASK)).set(stars.target);
    const AchievementFinish grade = goals->getAchievementInformation(LEVEL_UP_ACHIEVE);
    state::achievementProgress(AchievementSystem::achievementKey(LEVEL_UP_ACHIEVE)).set(grade.target);
    qv::NotificationCenter::getInstance()->postNotification("redpoint");
    EXPECT_TRUE(m->redPoint()->isVisible());
    EXPECT_TRUE(trophy->isVisible());

    // Collected means different things for the two kinds: a task has a finished flag, while an
    // achievement has steps and is done only at its last degree.
    state::taskFinished(AchievementSystem::taskFinishKey(GET_STARS_TASK)).set(true);
    state::achievementDegree(AchievementSystem::achievementKey(LEVEL_UP_ACHIEVE)).set(grade.lastDegree);
    qv::NotificationCenter::getInstance()->postNotification("redpoint");
    EXPECT_FALSE(m->redPoint()->isVisible());
    EXPECT_FALSE(trophy->isVisible());
}

}  // namespace

namespace {

// The frame's rows keep their distances from the visible edges on every screen shape,
// also where the layout is scaled (800 x 1066).
TEST(HomeFrame, KeepsItsRowsAtTheirDistanceFromTheVisibleEdges) {
    // The harness is built anew in each round, so every shape starts with its own frame size and
    // nothing is left over from the one before.
    for (float height : {1066.0f, 1280.0f, 1422.0f}) {
        GameHarness::Options options;
        options.frame = qv::Size(800, height);
        GameHarness h(options);
        AppDelegate::configureEngine();
        qv::Director::getInstance()->runWithScene(OutScene::createScene());
        h.frames(1);
        auto* o = dynamic_cast<OutScene*>(h.runningScene()->getChildren()[0]);
        ASSERT_NE(o, nullptr);
        // Must hold before the rows are measured: the distances below are in visible units and are
        // taken from this height.
        ASSERT_FLOAT_EQ(h.visibleSize().height, height);
        auto y = [&](const char* name) {
            return qv::ui::worldPosition(qv::ui::seekNodeByName(o->panel(), name)).y;
        };
        // The upper rows hang from the top edge: at height 1280 this one sits at 1190, at 1422 at
        // 1332. World positions are compared, so the layout's own scale is already included.
        EXPECT_NEAR(y("chengjiu"), height - 90, 0.5) << height;
        EXPECT_NEAR(y("jingbi"), height - 90, 0.5) << height;
        EXPECT_NEAR(y("Button_3"), height - 60, 0.5) << height;
        EXPECT_NEAR(y("BitmapFontLabel_1"), height - 100, 0.5) << height;
        // The lower row is measured from the bottom edge, so its expected value is the same 155
        // for every height.
        for (const char* b : {"Button_2", "Button_2_0_0", "Button_2_0_0_1", "Button_2_0", "Button_2_0_0_0"})
            EXPECT_NEAR(y(b), 155, 0.5) << height << " " << b;
    }
}

}  // namespace
