// Without a Java VM (the desktop, these tests) every SDK call gives its fallback, in the
// JNI mode as in the "none" mode; the host picks the mode by its --sdk name.
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/JniHelper.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdktest {
namespace {

class SDKInterfaceTest : public SdkStage, public ::testing::WithParamInterface<SdkMode> {
protected:
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        SdkStage::TearDown();
    }
};

TEST_P(SDKInterfaceTest, WithoutJavaEveryCallGivesItsFallback) {
    ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
    SDKInterface::useMode(GetParam());
    EXPECT_EQ(SDKInterface::getMode(), GetParam());
    EXPECT_FALSE(SDKInterface::hasVideo(0));
    EXPECT_FALSE(SDKInterface::hasInters(1));
    EXPECT_FALSE(SDKInterface::hasNative(2));
    EXPECT_FALSE(SDKInterface::isFacebookLogin());
    EXPECT_EQ(SDKInterface::getValue(1), -100);
    for (int t : {0, 2, 5}) {
        SDKInterface::showInters(t), SDKInterface::loadInters(t), SDKInterface::showBanner(t);
        SDKInterface::hideBanner(t), SDKInterface::showNative(t), SDKInterface::hideNative(t);
        SDKInterface::loadNative(t), SDKInterface::showVideo(t), SDKInterface::loadVideo(t);
    }
    SDKInterface::startLevel("1"), SDKInterface::finishLevel(nullptr), SDKInterface::failLevel("");
    SDKInterface::umUserEvent(nullptr, "x", 1, 2), SDKInterface::dataPoint("a", nullptr, "c");
    SDKInterface::facebookLogin(), SDKInterface::facebookShare(), SDKInterface::facebookLoginOut();
    SDKInterface::toRate();

    // Through the facade, with ads allowed: a video asked for is never answered, the
    // query's answer never comes, and the overlay goes after its 5 s.
    state::Star_Number.set(10);
    EXPECT_FALSE(SDKUtil::hasNative(2));
    EXPECT_EQ(SDKUtil::getValue(1), -100);
    ProbeScreen* screen = openScreen();
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    frames(201);
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    EXPECT_EQ(screen->videos, 0);
    EXPECT_TRUE(screen->answers.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, SDKInterfaceTest, ::testing::Values(SdkMode::Jni, SdkMode::None),
                         [](const auto& info) { return info.param == SdkMode::Jni ? "Jni" : "None"; });

TEST(SDKInterfaceModes, TheHostsNamesPickTheMode) {
    EXPECT_EQ(SDKInterface::parseMode("none"), SdkMode::None);
    EXPECT_EQ(SDKInterface::parseMode("jni"), SdkMode::Jni);
    EXPECT_EQ(SDKInterface::parseMode("simulated"), SdkMode::Simulated);
    for (const char* bad : {"", "Simulated", "sim", "none "})
        EXPECT_EQ(SDKInterface::parseMode(bad), std::nullopt);
}

// The simulated SDK is the desktop program's: the game alone cannot switch to it and says
// so, and a host that installs one reports its mode.
TEST_F(SDKInterfaceTest, TheSimulatedModeNeedsTheHostsBackend) {
    LogCapture log;
    SDKInterface::useMode(SdkMode::Simulated);
    EXPECT_EQ(SDKInterface::getMode(), SdkMode::None);
    EXPECT_TRUE(log.contains("the simulated SDK is not part of the game"));
    SDKInterface::setBackend(std::make_unique<SdkBackend>(), SdkMode::Simulated);
    EXPECT_EQ(SDKInterface::getMode(), SdkMode::Simulated);
}

}  // namespace
}  // namespace sdktest
