// The free hint paid by a rewarded video: three a day, answered by the Java side.
#include <gtest/gtest.h>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/platform/Calendar.h"
#include "engine/ui/Button.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace {

class HintVideo : public ::testing::Test {
protected:
    void SetUp() override {
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
    }
    void TearDown() override { SDKInterface::useMode(SdkMode::Jni); }

    // A new game screen; the Java side answers its video query with "available".
    GameScene* open() {
        GameScene* g = h.openLevel(Easy, 0, 1);
        SDKUtil::OnGetHasResponse(1, 0);
        h.advance(0.3);
        return g;
    }
    // The player taps the free hint and watches the video to the end.
    void watch(GameScene* g) {
        h.tap(h.centreOf(g->freeHintButton()));
        SDKUtil::OnGetVideoResponse(1, 0);
        h.frames(1);
    }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    int revealed(GameScene* g) const {
        int n = 0;
        for (size_t j = 0; j < g->board()->state().mapColors().size(); ++j)
            n += g->board()->state().colorHinted(int(j));
        return n;
    }

    GameHarness h;
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
};

TEST_F(HintVideo, ThreeVideosADayThenTheButtonIsDimmedUntilANewScreenOnANewDay) {
    GameScene* g = open();
    EXPECT_EQ(count("hasVideo(0)"), 1);
    for (int i = 1; i <= 3; ++i) {
        watch(g);
        EXPECT_EQ(state::hitsVideoTimes.get(), i);
        EXPECT_EQ(revealed(g), std::min(i, g->board()->state().colorCount()));
    }
    EXPECT_EQ(count("showVideo(0)"), 3);
    EXPECT_EQ(count("UMUserAgent(\"onEvent\",\"look_video_get_hint\",1,0)"), 3);
    EXPECT_FALSE(g->freeHintButton()->isEnabled());
    EXPECT_EQ(g->freeHintButton()->getOpacity(), 100);
    // A dimmed button ignores the finger: no video is asked for.
    h.tap(h.centreOf(g->freeHintButton()));
    EXPECT_EQ(count("showVideo(0)"), 3);

    // The next day a new game screen starts with the button on again.
    qv::Calendar::getInstance().setFixedDate("2026-03-15");
    g->ShowMap();  // the same screen keeps it off for the next levels
    EXPECT_FALSE(g->freeHintButton()->isEnabled());
    GameScene* tomorrow = open();
    ASSERT_NE(tomorrow, g);
    EXPECT_TRUE(tomorrow->freeHintButton()->isEnabled());
    watch(tomorrow);
    EXPECT_EQ(state::hitsVideoTimes.get(), 1);
}

TEST_F(HintVideo, AVideoNotWatchedToTheEndChangesNothing) {
    GameScene* g = open();
    h.tap(h.centreOf(g->freeHintButton()));
    SDKUtil::OnGetVideoResponse(0, 0);
    h.frames(1);
    EXPECT_EQ(state::hitsVideoTimes.get(), 0);
    EXPECT_EQ(revealed(g), 0);
    EXPECT_TRUE(h.logged("fail"));
}

TEST_F(HintVideo, ARepeatedAnswerShowsNoSecondHint) {
    GameScene* g = open();
    watch(g);
    const int shown = revealed(g);
    SDKUtil::OnGetVideoResponse(1, 0);  // the same video answered again
    h.frames(1);
    EXPECT_EQ(state::hitsVideoTimes.get(), 1);
    EXPECT_EQ(revealed(g), shown);
}

TEST_F(HintVideo, NoVideoAvailableDimsTheButton) {
    GameScene* g = h.openLevel(Easy, 0, 1);
    SDKUtil::OnGetHasResponse(0, 0);
    h.frames(1);
    EXPECT_FALSE(g->freeHintButton()->isEnabled());
    EXPECT_EQ(g->freeHintButton()->getOpacity(), 100);
}

TEST_F(HintVideo, EveryLevelStartSendsItsDataPoint) {
    GameScene* g = open();
    // On the day of the first launch the value reads 1 ("firstDay" − today + 1).
    state::firstDay.set(CommonTool::getInstance()->getDayTime());
    g->setLevel(Easy, 0, 2);
    g->ShowMap();
    EXPECT_EQ(count("dataPoint(\"guanqiandadian\",\"1\",\"1-1-2\")"), 1);
}

}  // namespace
