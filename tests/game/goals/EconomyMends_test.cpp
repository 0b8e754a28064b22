// What a careful player tried and lost before: a video answered twice, a prize shown and
// then lost to a back key, a check-in opened before midnight and taken after it, the
// tasks of a first start straight into a level, coins and counters at their limits.
#include <climits>
#include <cstdio>

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "engine/base/StringFormat.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

qv::ui::Button* boxButton(LayoutLayer* popup, int k) {
    return dynamic_cast<qv::ui::Button*>(
        qv::LayoutNodePath::find(popup->find("libao_da_39_" + std::to_string(k)), "Button_1"));
}

// One video asked for and answered twice (the SDK may repeat itself) pays once.
TEST(VideoAnswers, ARepeatedAnswerPaysNothingMore) {
    struct Case {
        const char* where;
        int paid;  // coins for the one video
    } cases[] = {{"task screen", 5}, {"video coins", 5}, {"check-in double", 0}, {"draw double", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GoalsStage s;
        s.openHome();
        state::Coin.set(100);
        state::Spin_Times.set(1200);
        int shown = 0;  // the prize a box showed, paid as it showed
        qv::ui::Button* video = nullptr;
        const std::string where = c.where;
        if (where == "task screen") {
            video = s.show(TaskLayer::createWithType(TA_TASK), LAYER_ACHIEVEMENTS)->getVideoButton();
        } else if (where == "video coins") {
            video = s.show(VideoCoinLayer::create(), LAYER_SETTINGS)->getVideoButton();
        } else if (where == "check-in double") {
            DailyLayer* d = s.show(DailyLayer::create(), LAYER_DAILY);
            s.tap(boxButton(d, 1));
            SDKUtil::OnGetHasResponse(1, 0);
            s.h.advance(1.0);
            shown = d->getReward();
            video = d->getDoubleButton();
        } else {
            DrawLayer* d = s.show(DrawLayer::create(), LAYER_DRAW);
            SDKUtil::OnGetHasResponse(1, 0);
            s.tap(boxButton(d, 1));
            s.h.advance(1.0);
            shown = d->getReward();
            video = d->getDoubleButton();
        }
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(state::Coin.get(), 100 + shown);
        s.tap(video);
        s.watchVideo();
        SDKUtil::OnGetVideoResponse(1, 0);  // the same video answered again
        s.h.frames(1);
        EXPECT_EQ(state::Coin.get(), 100 + shown + c.paid + shown) << "the doubling adds the shown half once";
    }
}

// The draw's prize is the player's when the box shows it: a back key (the home screen takes
// the pop-up away at once) during the doubling video, and the video's late answer, lose
// nothing and pay nothing twice.
TEST(ShownPrizes, SurviveTheBackKeyDuringTheDoublingVideo) {
    GoalsStage s;
    s.openHome();
    state::Coin.set(30);
    state::Spin_Times.set(1250);
    DrawLayer* d = s.show(DrawLayer::create(), LAYER_DRAW);
    SDKUtil::OnGetHasResponse(1, 0);
    s.tap(boxButton(d, 2));
    s.h.advance(1.0);
    const int prize = d->getReward();
    ASSERT_GT(prize, 0);
    s.tap(d->getDoubleButton());
    s.home->removeChildByTag(LAYER_DRAW);  // what the back key does
    s.h.frames(1);
    SDKUtil::OnGetVideoResponse(1, 0);
    s.h.frames(1);
    EXPECT_EQ(state::Coin.get(), 30 + prize);
    EXPECT_EQ(state::LastDrawDay.get(), CommonTool::getInstance()->today() + 1);
    EXPECT_LT(GlobalSchedule::getPlayTimes(), 1200) << "the wait starts again with the prize";
}

// The lottery's coins show their amount as the box opens (a video being available): that
// amount is paid then, so the back key loses nothing and collecting pays nothing more.
TEST(ShownPrizes, TheLotteryCoinsArePaidAsTheBoxShowsThem) {
    for (const bool collect : {false, true}) {
        SCOPED_TRACE(collect ? "collected" : "back key");
        GoalsStage s;
        s.openHome();
        state::Coin.set(30);
        state::Spin_Times.set(1250);
        state::LastDrawDay.set(CommonTool::getInstance()->today() + 1);  // a lottery
        DrawLayer* d = s.show(DrawLayer::create(), LAYER_DRAW);
        SDKUtil::OnGetHasResponse(1, 0);
        uint64_t seed = 1;
        while (qv::Random(seed).randomInt(0, 2) != int(economy::LotteryOutcome::Coins)) ++seed;
        qv::Random::getInstance().seed(seed);
        s.tap(boxButton(d, 2));
        s.h.advance(1.0);
        ASSERT_EQ(d->getOutcome(), int(economy::LotteryOutcome::Coins));
        auto* amount = d->find<qv::ui::TextBMFont>("BitmapFontLabel_16");
        ASSERT_TRUE(amount && amount->isVisible());
        int shown = 0;
        ASSERT_EQ(std::sscanf(amount->getString().c_str(), "+%d", &shown), 1) << amount->getString();
        EXPECT_EQ(state::Coin.get(), 30 + shown) << "shown as won: paid";
        if (collect) {
            s.tap(d->getPrizeButton());
            s.tap(d->getPrizeButton());
            s.h.advance(1.0);
            EXPECT_EQ(s.count(qv::format("UMUserAgent(\"bonus\",\"draw\",4,%d)", shown)), 1);
        } else {
            s.home->removeChildByTag(LAYER_DRAW);
            s.h.frames(1);
        }
        EXPECT_EQ(state::Coin.get(), 30 + shown);
        EXPECT_LT(GlobalSchedule::getPlayTimes(), 1200) << "the wait starts again with the prize";
    }
}

// Opened at 23:59:58, its box opened after midnight: the day marked is the one the pop-up
// opened on, so the new day's check-in is still to come.
TEST(Midnight, APopUpMarksTheDayItOpened) {
    struct Case {
        const char* popup;
    } cases[] = {{"check-in"}, {"draw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        GameHarness::Options o;
        o.date = "2026-03-14 23:59:58";
        GoalsStage s(o);
        s.openHome();
        state::Spin_Times.set(1200);
        const int opened = CommonTool::getInstance()->today();
        LayoutLayer* p = std::string(c.popup) == "draw"
                             ? static_cast<LayoutLayer*>(s.show(DrawLayer::create(), LAYER_DRAW))
                             : s.show(DailyLayer::create(), LAYER_DAILY);
        qv::Calendar::getInstance().advance(5);
        ASSERT_EQ(CommonTool::getInstance()->today(), opened + 1);
        s.tap(boxButton(p, 1));
        s.h.advance(0.5);
        if (std::string(c.popup) == "draw") {
            EXPECT_EQ(state::LastDrawDay.get(), opened + 1);
            EXPECT_TRUE(CommonTool::getInstance()->isFirstDraw())
                << "the new day's sure prize is still to come";
        } else {
            EXPECT_EQ(state::LastDailyDay.get(), opened + 1);
            EXPECT_TRUE(CommonTool::getInstance()->isDailyReady());
        }
    }
}

// A first start that goes straight into a level has its day of tasks all the same: a
// reward earned there is not wiped by the next start.
TEST(StartUp, StartsTheDaysTasksWhereverTheGameStarts) {
    GameHarness h;
    h.launch();
    EXPECT_EQ(state::LastLoginDay.get(), CommonTool::getInstance()->today());
    EXPECT_TRUE(state::LoginDayRecorded.get());
    AchievementSystem::getInstance()->addTask(USE_TIPS_TASK, 3);
    EXPECT_FALSE(AchievementSystem::getInstance()->isNewDay()) << "the next start, the same day";
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(USE_TIPS_TASK).progress, 3);
}

// Coins and counters at the ends of their ranges: arithmetic saturates, a stored value out
// of range is read clamped with one log line naming the key.
TEST(Limits, CoinsSaturateAndStoredCountersAreClamped) {
    {
        GoalsStage s;
        GameScene* game = s.openGame();
        state::Coin.set(INT_MAX);
        auto* v = VideoCoinLayer::create();
        game->addChild(v, zorder::kMenuPopup, gametag::kVideoCoins);
        s.h.advance(1.5);
        s.tap(v->getVideoButton());
        s.watchVideo();
        EXPECT_EQ(state::Coin.get(), INT_MAX);
    }
    struct Case {
        const state::IntKey& key;
        int stored, read;
    } cases[] = {
        {state::Spin_Times, INT_MAX, INT_MAX}, {state::Sale_Times, -7200, 0}, {state::coinVideoTimes, -5, 0},
        {state::hitsVideoTimes, 40, 3},        {state::Coin, -20, 0},         {state::User_Grade, 80, 45},
    };
    for (const Case& c : cases) {
        GameHarness h;
        c.key.set(c.stored);
        EXPECT_EQ(c.key.get(), c.read) << c.key.name();
        EXPECT_EQ(c.key.get(), c.read) << c.key.name();
        int lines = 0;
        for (const std::string& l : h.logLines())
            lines += l.find('"' + c.key.name() + '"') != std::string::npos;
        EXPECT_LE(lines, 1) << c.key.name();
    }
    GameHarness h;
    state::Spin_Times.set(INT_MAX);
    GlobalSchedule::start(1.0f, 0.0f);
    GlobalSchedule::addPlayTimes(120);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), INT_MAX) << "no wrap to a negative wait";
    h.advance(1.1);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), INT_MAX);
    GlobalSchedule::stop();
    state::coinVideoTimes.set(-5);
    state::LastCoinVideoDay.set(CommonTool::getInstance()->today());
    int allowed = 0;
    while (CommonTool::getInstance()->isCoinVideoReady() && allowed < 10) {
        state::coinVideoTimes.add(1);
        ++allowed;
    }
    EXPECT_EQ(allowed, 3);
}

}  // namespace
