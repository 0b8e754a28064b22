// The daily check-in and the lucky draw as a player meets them: one box opened, its coins
// collected or doubled by a video, the day marked with the coins, and never a prize paid
// twice; the draw's countdown, its wait video and its lottery.
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

// A seed whose first draw of 0..2 is `wanted` (the box's prize: 0 → 1, 1 → 5, 2 → 10 coins).
uint64_t seedDrawing(int wanted) {
    // Tries seeds upward from 1 on a generator of its own, leaving the shared one untouched. There
    // is no upper bound: a `wanted` outside 0..2 would loop forever. The seed found fixes just the
    // first draw, so the box's prize has to be the first number drawn after seeding.
    for (uint64_t n = 1;; ++n)
        if (qv::Random(n).randomInt(0, 2) == wanted) return n;
}

// Searches in two steps because the button has the same name in each box: first the numbered box,
// then the button inside it. A search of the whole pop-up for "Button_1" could not tell the boxes
// apart.
qv::ui::Button* boxButton(LayoutLayer* popup, int k) {
    return dynamic_cast<qv::ui::Button*>(
        qv::LayoutNodePath::find(popup->find("libao_da_39_" + std::to_string(k)), "Button_1"));
}

// tm_yday counts from 0, while LastDailyDay and LastDrawDay hold the day plus one, hence the + 1
// wherever they are compared or set: 1 January is stored as 1.
int dayOfYear() {
    return CommonTool::getInstance()->getcurrTime().tm_yday;
}

class CheckIn : public ::testing::Test {
protected:
    DailyLayer* open() {
        s.openHome();
        return s.show(DailyLayer::create(), LAYER_DAILY);
    }
    // Opens box 2 with the prize of `wanted`; the SDK answers that a video is available.
    void openBox(DailyLayer* d, int wanted) {
        // Seeded right before the tap, so that nothing else can use up the first draw. The video
        // answer follows the tap at once, and the second after it covers the box's opening.
        qv::Random::getInstance().seed(seedDrawing(wanted));
        s.tap(boxButton(d, 2));
        SDKUtil::OnGetHasResponse(1, 0);
        s.h.advance(1.0);
    }
    GoalsStage s;
};

TEST_F(CheckIn, CollectingPaysTheBoxAndMarksTheDayThenTheDoubleIsOff) {
    state::Coin.set(50);
    DailyLayer* d = open();
    openBox(d, 1);
    ASSERT_EQ(d->getReward(), 5);
    auto* amount = d->find<qv::ui::TextBMFont>("BitmapFontLabel_16");
    EXPECT_EQ(amount->getString(), "+5");
    EXPECT_TRUE(d->getDoubleButton()->isEnabled());
    // Shown as won: the player's already, with the day's mark.
    EXPECT_EQ(state::Coin.get(), 55);
    EXPECT_FALSE(CommonTool::getInstance()->isDailyReady());

    s.tap(d->getCollectButton());
    s.h.frames(1);
    EXPECT_EQ(state::Coin.get(), 55);
    EXPECT_EQ(state::LastDailyDay.get(), dayOfYear() + 1);
    EXPECT_FALSE(CommonTool::getInstance()->isDailyReady());
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"draw\",4,5)"), 1);
    EXPECT_FALSE(d->getDoubleButton()->isEnabled()) << "granted: the double is off";

    // A video watched now (or an answer to a video started before) pays nothing more.
    s.tap(d->getDoubleButton());
    s.watchVideo();
    SDKUtil::playVideo(d, &DailyLayer::playVideoCallBack, VIDEO_REWARDED);
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 55);

    s.h.advance(3.0 + 1.0);  // closes 3 s later with frames 410..450
    EXPECT_EQ(s.home->getChildByTag(LAYER_DAILY), nullptr);
    EXPECT_FALSE(s.home->isPopupClosing());
    s.watchVideo();  // an answer after the pop-up is gone reaches nothing
    EXPECT_EQ(state::Coin.get(), 55);

    // The next day of the year the check-in is ready again.
    qv::Calendar::getInstance().setFixedDate("2026-03-15");
    EXPECT_TRUE(CommonTool::getInstance()->isDailyReady());
}

TEST_F(CheckIn, ADoubledTenCoinBoxPaysTwentyOnce) {
    state::Coin.set(0);
    DailyLayer* d = open();
    openBox(d, 2);
    ASSERT_EQ(d->getReward(), 10);
    s.tap(d->getDoubleButton());
    EXPECT_EQ(s.count("showVideo(0)"), 1);
    // The tap above merely starts the video; the coins come with this answer: 10 * 2 = 20. Both
    // reported events carry the doubled amount, not the box's 10.
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 20);
    EXPECT_EQ(state::LastDailyDay.get(), dayOfYear() + 1);
    EXPECT_EQ(s.count("UMUserAgent(\"onEvent\",\"watching_video_doubles\",1,20)"), 1);
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"draw\",4,20)"), 1);
    EXPECT_FALSE(d->getCollectButton()->isEnabled());
    // Tries both ways again after the payment, a tap on collect and a repeated video answer, and
    // neither may add to the 20.
    s.tap(d->getCollectButton());
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 20) << "neither way pays a second time";
    EXPECT_FALSE(s.called("qian_dao_cheng_gong")) << "the first-collect event is for collecting only";
}

TEST_F(CheckIn, WithoutAVideoTheDoubleStaysOffAndCollectingStillWorks) {
    DailyLayer* d = open();
    EXPECT_EQ(s.count("dataPoint(\"qiandaodadian\",\"1\",\"first_day_daily\")"), 1);
    // Done by hand instead of through openBox(), which would answer that a video is available.
    // Here the answer is 0, and the smallest prize, 1 coin, must still be collectable.
    qv::Random::getInstance().seed(seedDrawing(0));
    s.tap(boxButton(d, 1));
    SDKUtil::OnGetHasResponse(0, 0);
    s.h.advance(1.0);
    EXPECT_FALSE(d->getDoubleButton()->isEnabled());
    // The other boxes are gone: only one box a day.
    EXPECT_FALSE(d->find("libao_da_39_3")->isVisible());
    s.tap(d->getCollectButton());
    EXPECT_EQ(state::Coin.get(), 1);
    EXPECT_EQ(s.count("dataPoint(\"qian_dao_cheng_gong\",\"1\",\"first_daily_complete\")"), 1);
}

class LuckyDraw : public ::testing::Test {
protected:
    DrawLayer* open(int seconds) {
        // Set before the pop-up is created, so that it opens with this much of the 1200 seconds
        // already played.
        state::Spin_Times.set(seconds);
        s.openHome();
        return s.show(DrawLayer::create(), LAYER_DRAW);
    }
    std::string countdown(DrawLayer* d) const { return d->getCountdown()->getString(); }
    GoalsStage s;
};

TEST_F(LuckyDraw, TheBoxesWaitForTwentyMinutesOfPlay) {
    DrawLayer* d = open(1199);
    // 1200 - 1199 leaves one second. The time spent opening the pop-up is not counted: on this
    // stage the counter stands still unless a test moves it.
    EXPECT_EQ(countdown(d), "00:01");
    EXPECT_TRUE(d->getCountdown()->isVisible());
    EXPECT_FALSE(d->isReady());
    // Taken as a baseline, so the check below is about this tap alone and not about sounds made
    // earlier.
    int sounds = s.h.audio().countEffects("button.ogg");
    s.tap(boxButton(d, 1));
    s.h.frames(1);
    EXPECT_EQ(s.h.audio().countEffects("button.ogg"), sounds) << "an inert box does not even sound";
    EXPECT_TRUE(d->find("libao_da_39_1")->isVisible());

    // Moves the counter itself; the second that follows gives the open pop-up time to notice and
    // swap the countdown for live boxes.
    state::Spin_Times.set(1200);  // the play-time counter reaches 20 minutes
    s.h.advance(1.0);
    EXPECT_TRUE(d->isReady());
    EXPECT_FALSE(d->getCountdown()->isVisible());
    s.tap(boxButton(d, 1));
    s.h.frames(1);
    EXPECT_FALSE(d->find("libao_da_39_1")->isVisible());
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0) << "opening starts the 20 minutes again";
    // Counted by the stage's observer: opening a box posts one "redpoint" notification.
    EXPECT_EQ(s.redpoints, 1);
}

TEST_F(LuckyDraw, AWaitVideoTakesTwoMinutesOff) {
    s.answers.hasVideo = true;
    DrawLayer* d = open(500);
    // 1200 - 500 = 700 seconds, or 11:40. The video adds 120 to the time played, giving 620, and
    // the 580 seconds left read 09:40.
    EXPECT_EQ(countdown(d), "11:40");
    SDKUtil::OnGetHasResponse(1, 0);
    s.h.frames(1);
    ASSERT_TRUE(d->getWaitVideoButton()->isEnabled());
    s.tap(d->getWaitVideoButton());
    s.watchVideo();
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 620);
    EXPECT_EQ(countdown(d), "09:40");
    EXPECT_EQ(s.count("UMUserAgent(\"onEvent\",\"watch_video_cooling_time\",1,0)"), 1);
    EXPECT_FALSE(d->getWaitVideoButton()->isEnabled()) << "until the next availability answer";
}

TEST_F(LuckyDraw, TheFirstDrawOfTheDayPaysASurePrizeWithItsDayOnce) {
    state::Coin.set(0);
    DrawLayer* d = open(1200);
    // Sent before the box is opened this time; the double must be on offer all the same when the
    // prize shows.
    SDKUtil::OnGetHasResponse(1, 0);
    qv::Random::getInstance().seed(seedDrawing(1));
    s.tap(boxButton(d, 3));
    s.h.advance(1.0);
    // -1 marks a prize outside the lottery; 0 and 1 in the tests below are lottery outcomes. The
    // same draw of 1 that means 5 coins here means half-price hints there.
    ASSERT_EQ(d->getOutcome(), -1) << "a sure prize";
    ASSERT_EQ(d->getReward(), 5);
    s.tap(d->getDoubleButton());
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 10);
    EXPECT_EQ(state::LastDrawDay.get(), dayOfYear() + 1);
    EXPECT_EQ(s.count("UMUserAgent(\"onEvent\",\"watching_video_doubles\",1,10)"), 1);
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"draw\",4,10)"), 1);
    s.tap(d->getCollectButton());
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 10) << "collect-then-double or double-then-collect pays once";
    EXPECT_FALSE(CommonTool::getInstance()->isFirstDraw()) << "the next draw is a lottery";
}

TEST_F(LuckyDraw, TheHalfPriceOutcomeStartsTheHourOfCheapHints) {
    state::LastDrawDay.set(dayOfYear() + 1);  // today's sure prize is taken
    DrawLayer* d = open(1200);
    qv::Random::getInstance().seed(seedDrawing(1));
    s.tap(boxButton(d, 2));
    s.h.advance(1.0);
    ASSERT_EQ(d->getOutcome(), 1);
    ASSERT_NE(d->getPrizeButton(), nullptr);
    EXPECT_EQ(GlobalSchedule::getSaleTimes(), 0) << "shown as won: the hour has started";
    s.tap(d->getPrizeButton());
    EXPECT_EQ(GlobalSchedule::getSaleTimes(), 0);
    s.h.advance(1.5);
    EXPECT_EQ(s.home->getChildByTag(LAYER_DRAW), nullptr);
}

TEST_F(LuckyDraw, TheLotteryVideoPrizePaysFiveCoinsOnce) {
    state::LastDrawDay.set(dayOfYear() + 1);
    state::Coin.set(0);
    DrawLayer* d = open(1200);  // no availability answer yet: the prize is a video
    qv::Random::getInstance().seed(seedDrawing(0));
    s.tap(boxButton(d, 1));
    s.h.advance(1.0);
    ASSERT_EQ(d->getOutcome(), 0);
    s.tap(d->getPrizeButton());
    s.watchVideo();
    // A second answer for the same prize: the coins must stay at 5 and the bonus be reported once.
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 5);
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"video\",3,5)"), 1);
}

}  // namespace
