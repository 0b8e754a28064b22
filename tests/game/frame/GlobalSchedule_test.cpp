// The play-time ticker: one tick a second of play, stored at every tick.
#include "Classes/block/frame/GlobalSchedule.h"

#include <gtest/gtest.h>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace {

// Runs the ticker against a recording SDK backend that writes into `calls`. The backend holds
// pointers to this fixture's members, so it must not stay in use after the test. The schedule is
// static and would likewise carry over into the next test if it were left running.
class Ticker : public ::testing::Test {
protected:
    void SetUp() override {
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
    }
    void TearDown() override {
        // The check avoids a stop without a running schedule, which logs an error; one test has
        // already stopped it by the time this runs.
        if (GlobalSchedule::m_pSchedule) GlobalSchedule::stop();
        SDKUtil_reset();
    }
    static void SDKUtil_reset() { SDKInterface::useMode(SdkMode::Jni); }
    // Matches the whole recorded text, argument included, so "loadInters(2)" does not count a load
    // with another argument.
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
};

TEST_F(Ticker, AFirstLaunchStartsAtZeroWithNoDiscountAndPreloadsOnTheHundredEightiethTick) {
    GameHarness h;
    state::Star_Number.set(5);  // above the preload's bound of 4
    GlobalSchedule::start(1.0f, 0.0f);
    EXPECT_EQ(GlobalSchedule::getSaleTimes(), 3600);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
    h.advance(179.0);
    EXPECT_EQ(GlobalSchedule::getAdTimes(), 179);
    EXPECT_EQ(count("loadInters(2)"), 0);
    h.advance(1.0);
    EXPECT_EQ(GlobalSchedule::getAdTimes(), 180);
    EXPECT_EQ(count("loadInters(2)"), 1);
    h.advance(30.0);
    // Thirty more ticks bring the counter to 210 without a second request: the preload belongs to
    // the tick that reaches 180, not to each tick from there on.
    EXPECT_EQ(count("loadInters(2)"), 1);
    // Once the ad counter is reset it climbs back to 180 and asks again.
    GlobalSchedule::resetAdTimes();
    h.advance(180.0);
    EXPECT_EQ(count("loadInters(2)"), 2);
    // The ticks add up to 179 + 1 + 30 + 180 = 390. Resetting the ad counter leaves the play time
    // alone, and the sale counter has grown by the same 390 from its start at 3600.
    EXPECT_EQ(state::Spin_Times.get(), 390);
    EXPECT_EQ(state::Sale_Times.get(), 3990);
}

TEST_F(Ticker, ANewPlayerGetsNoPreload) {
    GameHarness h;
    // Four stars is the bound itself; the preload needs more than that, so the 180th tick must
    // pass without a request.
    state::Star_Number.set(4);
    GlobalSchedule::start(1.0f, 0.0f);
    h.advance(180.0);
    EXPECT_EQ(count("loadInters(2)"), 0);
}

TEST_F(Ticker, CountersCarryOverToTheNextLaunch) {
    GameHarness::Options o;
    o.keepDataDir = true;
    std::filesystem::path dir;
    {
        // The inner block ends the first harness before the second opens the same folder.
        // keepDataDir makes the folder outlive it, which is why the test deletes it at the end.
        GameHarness h(o);
        dir = h.dataDir();
        state::Spin_Times.set(690);
        h.launch();
        h.advance(10.0);
        EXPECT_EQ(GlobalSchedule::getPlayTimes(), 700);
    }
    o.dataDir = dir;
    {
        GameHarness h(o);
        h.launch();
        // Read before any time passes, so 690 + 10 = 700 can only come from the store.
        EXPECT_EQ(GlobalSchedule::getPlayTimes(), 700);
        EXPECT_EQ(GlobalSchedule::getRateTimes(), 0);  // cleared at every launch
        GlobalSchedule::reset();
        EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
        h.advance(1.0);
        EXPECT_EQ(GlobalSchedule::getPlayTimes(), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Ticker, PausedItHoldsTheCountersAndASecondStartIsRefused) {
    GameHarness h;
    GlobalSchedule::start(1.0f, 0.0f);
    GlobalSchedule::start(1.0f, 0.0f);
    EXPECT_TRUE(h.logged("已定义，不能重复定义"));
    h.advance(3.0);
    // Had the second start set up another ticker, three seconds would have given 6.
    EXPECT_EQ(GlobalSchedule::getAdTimes(), 3);  // one instance ticks
    GlobalSchedule::pause();
    h.advance(5.0);
    EXPECT_EQ(GlobalSchedule::getAdTimes(), 3);
    GlobalSchedule::resume();
    h.advance(1.0);
    // The five paused seconds are not made up for: 3 + 1 = 4, not 9.
    EXPECT_EQ(GlobalSchedule::getAdTimes(), 4);
    GlobalSchedule::stop();
    GlobalSchedule::stop();
    EXPECT_TRUE(h.logged("未定义"));
}

}  // namespace
