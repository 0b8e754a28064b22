// The task screen and its rows as a player meets them: collecting a finished task pays
// its coins once, the list is refilled in the order the rows promise, the achievements
// keep their last degree at the bottom, and a row built before a collection never pays it
// a second time.
#include "Classes/block/goals/Task.h"
#include "Classes/block/goals/TaskLayer.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

// The rows of the open list, top first.
std::vector<Task*> rowsOf(TaskLayer* screen) {
    std::vector<Task*> rows;
    for (qv::Node* n : screen->getList()->getInnerContainer()->getChildren())
        if (auto* r = dynamic_cast<Task*>(n)) rows.push_back(r);
    std::sort(rows.begin(), rows.end(),
              [](Task* a, Task* b) { return a->getPosition().y > b->getPosition().y; });
    return rows;
}

Task* rowOfTask(TaskLayer* screen, TaskType t) {
    for (Task* r : rowsOf(screen))
        if (!r->getIsAchievement() && r->getTaskType() == t) return r;
    return nullptr;
}

class TaskScreen : public ::testing::Test {
protected:
    TaskLayer* openTasks(TAType type) {
        s.openHome();
        auto* screen = TaskLayer::createWithType(type);
        return s.show(screen, LAYER_ACHIEVEMENTS);
    }
    GoalsStage s;
};

TEST_F(TaskScreen, AFinishedTaskPaysItsCoinsOnceAndGoesLastInTheCollectedLook) {
    state::taskProgress("USE_TIPS_TASK").set(3);
    state::Coin.set(100);
    TaskLayer* screen = openTasks(TA_TASK);
    Task* row = rowsOf(screen).front();
    ASSERT_EQ(row->getTaskType(), USE_TIPS_TASK);  // the only complete task leads
    EXPECT_EQ(row->look(), Task::Look::Collectable);
    qv::Node* glow = qv::ui::seekNodeByName(row, "faguang_40");
    ASSERT_NE(glow, nullptr);
    float turned = glow->getRotation();
    s.h.advance(1.0);
    EXPECT_NE(glow->getRotation(), turned) << "the glow of a collectable row turns";
    EXPECT_TRUE(qv::ui::seekNodeByName(row, "xiaohongdian_3")->isVisible());

    s.tap(row->panel());
    s.h.advance(0.1);
    EXPECT_EQ(state::Coin.get(), 110);
    EXPECT_TRUE(state::taskFinished("USE_TIPS_FINISH").get());
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"task\",5,10)"), 1);
    EXPECT_EQ(s.redpoints, 1);
    EXPECT_EQ(s.reflashes, 0) << "a row of the task screen refills the list instead";

    std::vector<Task*> rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.back()->getTaskType(), USE_TIPS_TASK);
    EXPECT_EQ(rows.back()->look(), Task::Look::Collected);
    EXPECT_FALSE(qv::ui::seekNodeByName(rows.back(), "xiaohongdian_3")->isVisible());

    // The collected row takes no touch: a second tap pays nothing.
    s.tap(rows.back()->panel());
    s.h.advance(0.1);
    EXPECT_EQ(state::Coin.get(), 110);
}

TEST_F(TaskScreen, ARowBuiltBeforeACollectionNeverPaysItAgain) {
    state::taskProgress("USE_TIPS_TASK").set(3);
    TaskLayer* screen = openTasks(TA_TASK);
    // A suggested row of the same task, built while it was still owed (as the victory
    // screen and the unlock pop-up build theirs).
    Task* teaser = Task::createWithTaskType(USE_TIPS_TASK);
    teaser->setInTaskScreen(false);
    teaser->setPosition(400, 1230);
    s.home->addChild(teaser, zorder::kPopup + 1);
    s.h.frames(1);
    ASSERT_EQ(teaser->look(), Task::Look::Collectable);

    s.tap(rowsOf(screen).front()->panel());
    s.h.advance(4.0);  // the reward pop-up has shown its coins and gone
    int coins = state::Coin.get();
    EXPECT_EQ(coins, 10);

    s.tap(teaser->panel());
    s.h.advance(0.1);
    EXPECT_EQ(state::Coin.get(), coins) << "the stale row pays nothing";
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"task\",5,10)"), 1);
    EXPECT_EQ(s.reflashes, 1) << "it only asks for its rebuild";
}

TEST_F(TaskScreen, ASuggestedRowOnTheGameScreenPaysWithFlyingCoinsAndAsksForItsRebuild) {
    state::taskProgress("USE_TIPS_TASK").set(3);
    GameScene* g = s.openGame();
    state::Coin.set(0);
    Task* teaser = Task::createWithTaskType(USE_TIPS_TASK);
    teaser->setInTaskScreen(false);
    teaser->setPosition(400, 700);
    g->addChild(teaser, zorder::kPopup);
    s.h.frames(1);
    s.tap(teaser->panel());
    s.h.advance(2.5);  // every flying coin has landed
    EXPECT_EQ(state::Coin.get(), 10);
    EXPECT_TRUE(state::taskFinished("USE_TIPS_FINISH").get());
    EXPECT_EQ(s.reflashes, 1);
    EXPECT_EQ(s.redpoints, 1);
}

TEST_F(TaskScreen, OpenRowsRunFromTheHighestRatioDown) {
    // Open achievements in type order with ratios 0.5 (a), 0, 0.25, 0.5 (b), 0, 0.7 (the
    // Facebook one, at its last degree, stays at the bottom).
    state::achievementDegree("LEVEL_UP_ACHIEVE").set(7);  // target 10
    state::achievementProgress("LEVEL_UP_ACHIEVE").set(5);
    state::achievementDegree("NORMAL_SCENE_ACHIEVE").set(3);  // target 4
    state::achievementProgress("NORMAL_SCENE_ACHIEVE").set(1);
    state::achievementDegree("HARD_SCENE_ACHIEVE").set(1);  // target 2
    state::achievementProgress("HARD_SCENE_ACHIEVE").set(1);
    state::achievementProgress("GET_STARS_ACHIEVE").set(21);  // of 30
    TaskLayer* screen = openTasks(TA_ACHIEVEMENT);
    std::vector<Task*> rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0]->getAchievementType(), GET_STARS_ACHIEVE);     // 0.7
    EXPECT_EQ(rows[1]->getAchievementType(), HARD_SCENE_ACHIEVE);    // b, 0.5
    EXPECT_EQ(rows[2]->getAchievementType(), LEVEL_UP_ACHIEVE);      // a, 0.5
    EXPECT_EQ(rows[3]->getAchievementType(), NORMAL_SCENE_ACHIEVE);  // 0.25
    EXPECT_EQ(rows[6]->getAchievementType(), LOGIN_FACEBOOK_ACHIEVE);
}

TEST_F(TaskScreen, AnAchievementAtItsLastDegreeStaysAtTheBottomUntilCollected) {
    state::achievementDegree("EASY_SCENE_ACHIEVE").set(3);  // the last degree, target 4
    state::achievementProgress("EASY_SCENE_ACHIEVE").set(4);
    state::Coin.set(0);
    TaskLayer* screen = openTasks(TA_ACHIEVEMENT);
    // The bottom group, in type order: Easy scenes, then the Facebook login (degree 0 of 0).
    std::vector<Task*> before = rowsOf(screen);
    Task* last = before[5];
    ASSERT_EQ(last->getAchievementType(), EASY_SCENE_ACHIEVE);
    EXPECT_EQ(before[6]->getAchievementType(), LOGIN_FACEBOOK_ACHIEVE);
    EXPECT_EQ(last->look(), Task::Look::Collectable);

    // Scroll it into view, then collect.
    screen->getList()->jumpToBottom();
    s.h.frames(1);
    s.tap(last->panel());
    s.h.advance(0.1);
    EXPECT_EQ(state::Coin.get(), 10);
    EXPECT_EQ(state::achievementDegree("EASY_SCENE_ACHIEVE").get(), 4);
    // All collected, it returns to the ordered group: at 4 of 4 it leads, collected.
    std::vector<Task*> rows = rowsOf(screen);
    EXPECT_EQ(rows.front()->getAchievementType(), EASY_SCENE_ACHIEVE);
    EXPECT_EQ(rows.front()->look(), Task::Look::Collected);
    EXPECT_EQ(rows.back()->getAchievementType(), LOGIN_FACEBOOK_ACHIEVE);
}

struct AdCase {
    int stars;
    float listHeight, listY;
    bool adShown;
};
class TaskScreenAd : public ::testing::TestWithParam<AdCase> {};

TEST_P(TaskScreenAd, TheListMakesRoomForTheNativeAdOnlyPastFiveStars) {
    GoalsStage s;
    s.answers.hasNative = true;
    state::Star_Number.set(GetParam().stars);
    s.openHome();
    auto* screen = s.show(TaskLayer::createWithType(TA_TASK), LAYER_ACHIEVEMENTS);
    EXPECT_EQ(screen->getListSize().height, GetParam().listHeight);
    EXPECT_EQ(screen->getList()->getPosition().y, GetParam().listY);
    EXPECT_EQ(s.count("showNative(8)"), GetParam().adShown ? 1 : 0);
    screen->removeLayer();
    s.h.advance(1.0);
    EXPECT_EQ(s.home->getChildByTag(LAYER_ACHIEVEMENTS), nullptr);
    EXPECT_EQ(s.called("hideNative(8)"), GetParam().adShown);
}

INSTANTIATE_TEST_SUITE_P(Stars, TaskScreenAd,
                         ::testing::Values(AdCase{5, 1100, 0, false}, AdCase{6, 940, 160, true}),
                         [](const auto& info) { return "stars" + std::to_string(info.param.stars); });

TEST_F(TaskScreen, TheDailyTabsVideoAdvancesTheVideoTaskUntilItIsDone) {
    state::Coin.set(0);
    TaskLayer* screen = openTasks(TA_TASK);
    qv::ui::Button* video = screen->getVideoButton();
    ASSERT_NE(video, nullptr);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(video->isVisible());
        s.tap(video);
        s.watchVideo();
        s.h.advance(4.0);  // the reward pop-up covers the button until it has gone
        EXPECT_EQ(state::taskProgress("WATCH_VIDEO_TASK").get(), i);
    }
    EXPECT_EQ(state::Coin.get(), 15);
    EXPECT_EQ(state::watchTimes.get(), 3);
    EXPECT_FALSE(video->isVisible()) << "the task is complete: no more videos from here";
    EXPECT_EQ(rowOfTask(screen, WATCH_VIDEO_TASK)->look(), Task::Look::Collectable);
    // A video answer that arrives after the screen is gone reaches nothing.
    screen->removeLayer();
    s.h.advance(1.0);
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 15);
}

TEST(TaskRow, ALongTranslationStaysOnOneLineWithinThePlate) {
    GoalsStage s(goalstest::shape(1280, "de"));
    state::Language.set(2);
    for (int a = LEVEL_UP_ACHIEVE; a <= LOGIN_FACEBOOK_ACHIEVE; ++a) {
        Task* row = Task::createWithAchievementType(AchievementType(a));
        ASSERT_NE(row, nullptr);
        auto* text = dynamic_cast<qv::Label*>(qv::ui::seekNodeByName(row, "taskText"));
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->getString());
        EXPECT_LE(text->getContentSize().width * text->getScaleX(), 320.5f);
        EXPECT_LT(text->getContentSize().height, 40.0f) << "wrapped onto a second line";
    }
}

TEST_F(TaskScreen, InEnglishARowShowsItsTextAndAChineseRowItsPicture) {
    state::taskProgress("GET_STARS_TASK").set(7);
    TaskLayer* screen = openTasks(TA_TASK);
    Task* stars = rowOfTask(screen, GET_STARS_TASK);
    auto* text = dynamic_cast<qv::Label*>(qv::ui::seekNodeByName(stars, "taskText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Earn 20 stars");
    EXPECT_FALSE(qv::ui::seekNodeByName(stars, "Image_1")->isVisible());
    auto* progress = qv::ui::seekByName<qv::ui::TextBMFont>(stars, "BitmapFontLabel_1_0");
    EXPECT_EQ(progress->getString(), "7/20");
    EXPECT_FLOAT_EQ(qv::ui::seekByName<qv::ui::LoadingBar>(stars, "LoadingBar_2")->getPercent(), 35.0f);

    state::Language.set(0);
    Task* chinese = Task::createWithTaskType(USE_TIPS_TASK);
    EXPECT_TRUE(qv::ui::seekNodeByName(chinese, "Image_1")->isVisible());
    EXPECT_TRUE(qv::ui::seekNodeByName(chinese, "BitmapFontLabel_2")->isVisible())
        << "the target drawn on the picture";
    Task* video = Task::createWithTaskType(WATCH_VIDEO_TASK);
    EXPECT_FALSE(qv::ui::seekNodeByName(video, "BitmapFontLabel_2")->isVisible());
}

}  // namespace
