// The desktop's simulated SDK as a player on the desktop meets it: the hint video plays
// for 2 s behind an overlay and then pays out, availability answers 1 on the next frame,
// and every analytics event becomes one JSON line of analytics.jsonl.
#include <fstream>
#include <nlohmann/json.hpp>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/SimulatedSdk.h"
#include "desktop/SimulatedVideoOverlay.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdktest {
namespace {

using qv::desktop::SimulatedSdk;
using qv::desktop::SimulatedVideoOverlay;

// The SDK is made here without a folder of its own, so its analytics land in the writable path,
// which the last test moves while the SDK is already running.
class SimulatedSdkTest : public SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), SdkMode::Simulated);
    }
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        SdkStage::TearDown();
    }
    // Reads the file anew on each call; a missing file gives an empty list. A line that is not
    // complete JSON makes parse() throw and so fails the test, which also catches a record broken
    // over two lines.
    [[nodiscard]] std::vector<nlohmann::json> analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Null once the overlay has left the scene, which is how the tests see that the video is over.
    [[nodiscard]] qv::Node* videoOverlay() const {
        return scene()->getChildByName(SimulatedVideoOverlay::kName);
    }
};

TEST_F(SimulatedSdkTest, ARewardedVideoPaysOutAfterTwoSecondsOfOverlay) {
    ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    // This pointer is good only while the video plays, so the later checks look the overlay up
    // again by name.
    qv::Node* overlay = videoOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(overlay->getLocalZOrder(), 10000) << "above every pop-up";

    // It swallows the player's touches meanwhile.
    bool reached = false;
    auto* l = qv::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](qv::Touch*, qv::Event*) { return reached = true; };
    // Without the overlay this listener would get the touch, as it sits on the screen that asked
    // for the video.
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, screen);
    qv::Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, {400, 640});
    qv::Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, {400, 640});
    EXPECT_FALSE(reached);

    frames(40);  // 1 s: half the bar
    auto* fill = static_cast<SimulatedVideoOverlay*>(overlay)->getBarFill();
    // The full bar is 0.6 of the 800 units, 480 wide, so half way through it measures 240, give or
    // take 1.
    EXPECT_NEAR(fill->getContentSize().width, 0.6f * 800 / 2, 1.0f);
    frames(39);  // 1.975 s
    EXPECT_NE(videoOverlay(), nullptr);
    EXPECT_EQ(screen->videos, 0);
    // The 80th frame, at 0.025 s each. It removes the overlay, and the payout follows on the 81st.
    frames(1);  // 2.0 s
    EXPECT_EQ(videoOverlay(), nullptr);
    frames(1);  // the answer comes between two frames, as the phone's
    EXPECT_EQ(screen->videos, 1);
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr) << "the facade's loading overlay went with the answer";
}

TEST_F(SimulatedSdkTest, AScreenThatLeavesDuringTheVideoIsNotPaid) {
    ProbeScreen* screen = openScreen();
    // Keeps the screen alive after it leaves the scene, so its count can still be read at the end.
    qv::RefPtr<ProbeScreen> keep(screen);
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    frames(20);
    screen->removeFromParent();
    // With the 20 frames before, this makes 120, or 3 s. That is well past the end of the video,
    // so a late payout would show up.
    frames(100);
    EXPECT_EQ(screen->videos, 0);
    EXPECT_EQ(videoOverlay(), nullptr);
}

TEST_F(SimulatedSdkTest, AvailabilityAnswersOneOnTheNextFrame) {
    state::Star_Number.set(10);
    ProbeScreen* screen = openScreen();
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    // The answer must not arrive inside the call itself; callers can rely on hasVideo() returning
    // first.
    EXPECT_TRUE(screen->answers.empty());
    frames(1);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    // An interstitial only once the ad counter has reached the spacing.
    state::Ad_Times.set(CommonTool::getInstance()->interstitialSpacing() - 1);
    // One short of the spacing answers 0 and exactly the spacing answers 1, so with a spacing of 3
    // a counter of 2 is refused and 3 is accepted.
    SDKUtil::hasInters(screen, &ProbeScreen::onAnswer, INTERSTITIAL_VICTORY_QUERY);
    frames(1);
    state::Ad_Times.set(CommonTool::getInstance()->interstitialSpacing());
    SDKUtil::hasInters(screen, &ProbeScreen::onAnswer, INTERSTITIAL_VICTORY_QUERY);
    frames(1);
    // The answers pile up over the test: the video's 1, then the refused and the accepted
    // interstitial.
    EXPECT_EQ(screen->answers, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(SDKUtil::hasNative(NATIVE_VICTORY));
    // No remote values on the desktop.
    EXPECT_EQ(SDKUtil::getValue(1), -100);
}

TEST_F(SimulatedSdkTest, AnalyticsEventsAreAppendedOneJsonLineEach) {
    {
        // The inner block closes the file, so the old line is on disk before the SDK appends to
        // it.
        std::ofstream old(dataDir() + "/analytics.jsonl");
        old << R"({"call":"dataPoint","event":"from an earlier run"})"
            << "\n";
    }
    SDKUtil::dataPoint("guanqiandadian", "1", "1-1-1");
    SDKUtil::umUserEvent("onEvent", "look_video_get_hint", 1, 0);
    SDKUtil::startLevel(7);
    SDKUtil::dataPoint("Grüße \"quoted\"\n", "漢字", "\xff");  // texts that need escaping or are broken

    auto lines = analytics();
    // The old line and the four calls. The line break inside the last event has to be escaped, or
    // it would split that record in two.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "from an earlier run") << "appended, not rewritten";
    EXPECT_EQ(lines[1]["call"], "dataPoint");
    EXPECT_EQ(lines[1]["event"], "guanqiandadian");
    EXPECT_EQ(lines[1]["value"], "1");
    EXPECT_EQ(lines[1]["extra"], "1-1-1");
    EXPECT_TRUE(lines[1]["ts"].is_number_integer());
    EXPECT_EQ(lines[2]["call"], "umUserEvent");
    EXPECT_EQ(lines[2]["kind"], "onEvent");
    EXPECT_EQ(lines[2]["name"], "look_video_get_hint");
    EXPECT_EQ(lines[2]["first"], 1);
    EXPECT_EQ(lines[2]["second"], 0);
    EXPECT_EQ(lines[3]["call"], "startLevel");
    // The level is passed as a number but kept as text.
    EXPECT_EQ(lines[3]["level"], "7");
    EXPECT_EQ(lines[4]["event"], "Grüße \"quoted\"\n");
    EXPECT_EQ(lines[4]["value"], "漢字");
    // The lone byte 0xFF is not valid UTF-8, so it is replaced by U+FFFD, whose three bytes stand
    // here; the event is kept, not lost.
    EXPECT_EQ(lines[4]["extra"], "\xEF\xBF\xBD");
}

TEST_F(SimulatedSdkTest, WithoutAWritableFolderAnalyticsAreDroppedWithOneWarning) {
    LogCapture log;
    // The parent folder does not exist either, so the file cannot be opened. The second event then
    // shows that the warning is not repeated.
    qv::FileUtils::getInstance().setWritablePath(dataDir() + "/missing/folder");
    SDKUtil::dataPoint("a", "b", "c");
    SDKUtil::dataPoint("a", "b", "c");
    EXPECT_EQ(log.count("analytics are not kept"), 1);
    // FileUtils is shared by the whole program, so the path is put back for whatever runs next.
    qv::FileUtils::getInstance().setWritablePath(dataDir());
}

}  // namespace
}  // namespace sdktest
