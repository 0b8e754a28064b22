// The goal screens reached the way a player reaches them: the daily tasks from the mode
// selection, the check-in as the home screen builds itself, the grade pop-up from the grade
// area, the achievements and the lucky draw from their buttons, the suggested row of the
// victory screen and the game menu's video coins.
#include <functional>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/goals/GradeLayer.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/navigation/WinLayer.h"
#include "Classes/block/puzzle/BlockGame.h"
#include "Classes/block/puzzle/GameMenu.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/platform/Calendar.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/game/navigation/NavigationFixture.h"

namespace {

class Openers : public Navigation {
protected:
    qv::Node* homeNode(const char* name) const { return qv::ui::seekNodeByName(home(), name); }
    // The collectable row of `t` in an open task screen.
    static Task* rowOf(TaskLayer* screen, TaskType t) {
        // The achievement check comes before the type is compared, as an achievement row has no
        // daily type to match. Collecting refills the list, so look the row up again after a
        // collection instead of keeping the pointer.
        for (qv::Node* n : screen->getList()->getInnerContainer()->getChildren())
            if (auto* r = dynamic_cast<Task*>(n); r && !r->getIsAchievement() && r->getTaskType() == t)
                return r;
        return nullptr;
    }
};

TEST_F(Openers, TheModeSelectionsDailyTasksPayAFinishedTaskOnce) {
    DifficultyLayer* m = modes();
    ASSERT_NE(m, nullptr);
    state::taskProgress("USE_TIPS_TASK").set(3);  // after the day's reset at the home screen's build
    // Starting from zero lets the checks below compare with the bare reward of 10.
    state::Coin.set(0);
    touch(m->dailyTasksButton());
    h.advance(1.6);
    auto* tasks = layer<TaskLayer>(LAYER_ACHIEVEMENTS);
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->getType(), TA_TASK);
    Task* row = rowOf(tasks, USE_TIPS_TASK);
    ASSERT_NE(row, nullptr);
    touch(row->panel());
    h.advance(0.1);
    // The coins are there while the pop-up is still showing, because the reward is credited when
    // the pop-up is created, not when it goes.
    EXPECT_EQ(state::Coin.get(), 10);
    // The reward pop-up shows on the home screen and goes by itself.
    auto rewardShown = [this] {
        // Searches the home screen's children afresh on each call, so no pointer is kept to a
        // pop-up that removes itself.
        for (qv::Node* n : home()->getChildren())
            if (dynamic_cast<GetRewardLayers*>(n)) return true;
        return false;
    };
    EXPECT_TRUE(rewardShown());
    // The pop-up lives for 3.7 s, so 4.0 s is just past its end.
    h.advance(4.0);
    EXPECT_FALSE(rewardShown());
    // The list was refilled by the first collection, so the old row pointer must not be touched.
    // This second tap has to leave the coins at 10 and the bonus report at one.
    touch(rowOf(tasks, USE_TIPS_TASK)->panel());
    h.advance(4.0);
    EXPECT_EQ(state::Coin.get(), 10);
    EXPECT_EQ(count(R"(UMUserAgent("bonus","task",5,10))"), 1);
    EXPECT_FALSE(m->redPoint()->isVisible()) << "the mode selection heard \"redpoint\"";
}

// The task screen's 780 x 1170 plate is too big to be decoded ahead with the home screen's
// small pictures: the buttons that open the screen ask for it on touch-down, so it decodes
// on the loader thread while the finger is down and the opening frame finds it ready.
TEST_F(Openers, TheTaskScreensPlateDecodesWhileTheFingerIsOnItsButton) {
    const char* plate = "CSBs/07meirrenwu/list_plate.png";
    qv::TextureCache& cache = qv::TextureCache::getInstance();
    // A failed ASSERT leaves only this lambda, not the test, so the second call still runs after a
    // failure in the first.
    auto pressThenRelease = [&](qv::Node* button, TAType type) {
        ASSERT_NE(button, nullptr);
        h.advance(2.5);  // the tidy-ups of the screen's first seconds
        // The plate must not be in the cache yet, or finding it later would prove nothing. On the
        // second call this also needs the first call's texture to have been dropped.
        ASSERT_EQ(cache.getTextureForKey(plate), nullptr);
        const qv::Vec2 at = h.centreOf(button);
        h.down(at);
        // Waits for the loader thread, then runs a frame before the cache is read. The finger
        // stays down throughout.
        ASSERT_TRUE(cache.waitForDecodes(5.0));
        h.frames(1);
        qv::Texture2D* ready = cache.getTextureForKey(plate);
        EXPECT_NE(ready, nullptr) << "decoded before the finger lifts";
        // Pressing only starts the decode; the screen itself opens on release.
        EXPECT_EQ(layer<TaskLayer>(LAYER_ACHIEVEMENTS), nullptr);
        h.up(at);
        h.advance(0.1);
        auto* tasks = layer<TaskLayer>(LAYER_ACHIEVEMENTS);
        ASSERT_NE(tasks, nullptr);
        EXPECT_EQ(tasks->getType(), type);
        // Compares pointers: a second decode on opening would give another texture.
        EXPECT_EQ(cache.getTextureForKey(plate), ready) << "the screen shows the texture decoded ahead";
        tasks->removeLayer();
        h.advance(1.0);
    };
    pressThenRelease(modes()->dailyTasksButton(), TA_TASK);
    // Goes back to the home screen, whose achievements button opens the same kind of screen and so
    // needs the same plate.
    openHome();
    pressThenRelease(homeNode("Button_2_0"), TA_ACHIEVEMENT);
}

TEST_F(Openers, TheCheckInOpensPastTenStarsOncePerDayOfYear) {
    // Ten is the last count without the check-in and eleven the first with it.
    state::Star_Number.set(10);
    openHome();
    EXPECT_EQ(layer<DailyLayer>(LAYER_DAILY), nullptr);

    state::Star_Number.set(11);
    // The check-in is decided while the home screen is being built, so a new star count shows only
    // after the scene is replaced. The frames let the director make the change.
    qv::Director::getInstance()->replaceScene(OutScene::createScene());
    h.frames(2);
    DailyLayer* d = layer<DailyLayer>(LAYER_DAILY);
    ASSERT_NE(d, nullptr);
    h.advance(1.6);
    // The reward is not a fixed number here, so the gain is compared with what the layer says it
    // gave.
    int before = state::Coin.get();
    touch(qv::LayoutNodePath::find(d->find("libao_da_39_1"), "Button_1"));
    h.advance(0.6);
    touch(d->getCollectButton());
    h.frames(1);
    EXPECT_EQ(state::Coin.get() - before, d->getReward());

    // The stars are still at 11, so only the reward already taken can keep the check-in away.
    qv::Director::getInstance()->replaceScene(OutScene::createScene());
    h.frames(2);
    EXPECT_EQ(layer<DailyLayer>(LAYER_DAILY), nullptr) << "taken today";
    // Only the day changes; the stars and the record of the last check-in stay as they were.
    qv::Calendar::getInstance().setFixedDate("2026-03-15");
    qv::Director::getInstance()->replaceScene(OutScene::createScene());
    h.frames(2);
    EXPECT_NE(layer<DailyLayer>(LAYER_DAILY), nullptr) << "a new day of the year";
}

TEST_F(Openers, TheHomeButtonsOpenTheGradeTheAchievementsAndTheDraw) {
    openHome();
    h.advance(1.0);
    touch(homeNode("chengjiu"));
    h.advance(0.1);
    auto* grade = layer<GradeLayer>(LAYER_GRADE);
    ASSERT_NE(grade, nullptr);
    h.advance(1.6);
    // Each screen is closed and given a second to go before the next button is touched, as an open
    // one would lie over the home screen's buttons.
    grade->close();
    h.advance(1.0);

    touch(homeNode("Button_2_0"));
    h.advance(0.1);
    auto* achievements = layer<TaskLayer>(LAYER_ACHIEVEMENTS);
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(achievements->getType(), TA_ACHIEVEMENT);
    achievements->removeLayer();
    h.advance(1.0);
    EXPECT_EQ(layer<TaskLayer>(LAYER_ACHIEVEMENTS), nullptr);

    touch(homeNode("Button_3"));
    h.advance(0.1);
    EXPECT_NE(layer<DrawLayer>(LAYER_DRAW), nullptr);
}

TEST_F(Openers, TheVictoryScreensSuggestedRowPaysWithFlyingCoinsAndIsBuiltAgain) {
    GameScene* game = h.openLevel(Easy, 0, 1);
    h.advance(0.3);
    // Stored before the win, because the victory screen picks its suggested row from the store
    // when it is built. A finished task is what makes the tips row the one expected below.
    state::taskProgress("USE_TIPS_TASK").set(3);
    game->board()->winAction();
    h.advance(2.0);
    auto* win = dynamic_cast<WinLayer*>(game->getChildByTag(gametag::kWin));
    ASSERT_NE(win, nullptr);
    h.advance(3.0);
    // Walks the tree depth first and returns the first row found, since the row may sit at any
    // depth. It is a std::function because a plain lambda cannot call itself by name.
    std::function<Task*(qv::Node*)> findRow = [&](qv::Node* n) -> Task* {
        if (auto* t = dynamic_cast<Task*>(n)) return t;
        for (qv::Node* c : n->getChildren())
            if (Task* t = findRow(c)) return t;
        return nullptr;
    };
    Task* row = findRow(win);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->getIsAchievement());
    ASSERT_EQ(row->getTaskType(), USE_TIPS_TASK);
    // This flag decides how the row pays: outside the task screen it sends flying coins and asks
    // for its rebuild instead of refilling a list.
    EXPECT_FALSE(row->getInTaskScreen());
    int before = state::Coin.get();
    touch(row->panel());
    // Flying coins are credited one by one as they land. The last of ten lands at 1.45 s, so the
    // full amount is there well before 2.5 s.
    h.advance(2.5);
    EXPECT_EQ(state::Coin.get() - before, 10);
    EXPECT_TRUE(state::taskFinished("USE_TIPS_FINISH").get());
    // Searched for again because the paid row has been replaced; the old pointer must not be used
    // from here on.
    Task* rebuilt = findRow(win);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->look(), Task::Look::Collectable) << "the suggestion is built again from the store";
}

TEST_F(Openers, TheUnlockPopupsSuggestedRowPaysFlyingCoinsOnTheHomeScreen) {
    OutScene* o = openHome();
    // Set after the home screen is built and before the pop-up is created, so that the pop-up
    // finds a finished task to suggest.
    state::taskProgress("USE_TIPS_TASK").set(3);
    state::Coin.set(0);
    auto* unlock = UnlockLayer::createByDifficulty(Hard, 3);
    o->addChild(unlock, zorder::kSelection, LAYER_UNLOCK);
    h.advance(1.0);
    auto findRow = [](qv::Node* root) -> Task* {
        std::function<Task*(qv::Node*)> walk = [&](qv::Node* n) -> Task* {
            if (auto* t = dynamic_cast<Task*>(n)) return t;
            for (qv::Node* c : n->getChildren())
                if (Task* t = walk(c)) return t;
            return nullptr;
        };
        return walk(root);
    };
    Task* row = findRow(unlock);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getTaskType(), USE_TIPS_TASK);
    touch(row->panel());
    // One frame is enough for the coin layer to appear, and it must be looked for now: with ten
    // coins it is gone after 1.5 s.
    h.frames(1);
    bool flying = false;
    // Looks only at the home screen's direct children, so a coin layer placed inside the unlock
    // pop-up would not count.
    for (qv::Node* n : o->getChildren()) flying = flying || dynamic_cast<FlyCoinLayer*>(n) != nullptr;
    EXPECT_TRUE(flying) << "with the unlock pop-up open the coins fly on the home screen";
    h.advance(2.5);
    EXPECT_EQ(state::Coin.get(), 10);
    Task* rebuilt = findRow(unlock);
    ASSERT_NE(rebuilt, nullptr);
    // The old pointer is only compared, never followed.
    EXPECT_NE(rebuilt, row);
    // The rebuilt row comes from a store that already has the task as collected, so touching it
    // must leave the coins at 10.
    touch(rebuilt->panel());
    h.advance(2.5);
    EXPECT_EQ(state::Coin.get(), 10);
}

TEST_F(Openers, TheGameMenusVideoCoinsAndTasks) {
    GameScene* game = h.openLevel(Easy, 0, 1);
    h.advance(0.3);
    game->menu().toggle();
    h.advance(1.5);
    auto* coins = dynamic_cast<VideoCoinLayer*>(game->getChildByTag(gametag::kVideoCoins));
    ASSERT_NE(coins, nullptr);
    state::Coin.set(0);
    // Each watched video pays 5, so three make the 15 checked below and use up the day's coin
    // videos. The response is given by hand, in place of the advertising SDK.
    for (int i = 0; i < 3; ++i) {
        touch(coins->getVideoButton());
        SDKUtil::OnGetVideoResponse(1, 0);
        h.advance(4.0);  // the reward pop-up covers the button until it has gone
    }
    EXPECT_EQ(state::Coin.get(), 15);
    // The same call opens and closes the menu, so the order of the toggles matters: this one
    // closes it and takes the video coins away with it.
    game->menu().toggle();
    h.advance(1.0);
    EXPECT_EQ(game->getChildByTag(gametag::kVideoCoins), nullptr);
    game->menu().toggle();  // no coin video left today: the menu offers Facebook instead
    h.advance(0.5);
    EXPECT_EQ(game->getChildByTag(gametag::kVideoCoins), nullptr);

    game->menu().openTasks();
    h.advance(1.6);
    auto* tasks = dynamic_cast<TaskLayer*>(game->getChildByTag(gametag::kTasks));
    ASSERT_NE(tasks, nullptr);
    // Despite the method's name, the menu opens the achievements tab.
    EXPECT_EQ(tasks->getType(), TA_ACHIEVEMENT);
    tasks->removeLayer();
    // The game screen counts the pop-up as closing from the moment of removal until it has gone,
    // which one second covers.
    EXPECT_TRUE(game->isPopupClosing());
    h.advance(1.0);
    EXPECT_FALSE(game->isPopupClosing());
}

}  // namespace
