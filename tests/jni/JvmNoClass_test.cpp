// The bridge in a JVM that has no SDK class at all: every call gives its fallback, no
// Java exception is left behind, and a video asked for just leaves its overlay to time out.
#include <gtest/gtest.h>

#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "tests/game/sdk/SdkTestSupport.h"
#include "tests/jni/JvmHarness.h"

namespace {

using namespace jvmtest;

class JvmNoClass : public sdktest::SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::useMode(SdkMode::Jni);
    }
};

TEST_F(JvmNoClass, WithoutTheClassEveryCallGivesItsFallback) {
    sdktest::LogCapture log;
    EXPECT_FALSE(SDKInterface::hasVideo(0));
    EXPECT_FALSE(SDKInterface::hasInters(1));
    EXPECT_FALSE(SDKInterface::hasNative(2));
    EXPECT_FALSE(SDKInterface::isFacebookLogin());
    EXPECT_EQ(SDKInterface::getValue(1), -100);
    SDKInterface::dataPoint("a", "b", "c");
    SDKInterface::toRate();
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(log.count("SDK method not found: com/marrowickgame/MarrowickGameSdk (class)"), 1);

    sdktest::ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &sdktest::ProbeScreen::onVideo, VIDEO_REWARDED);
    frames(200);
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    EXPECT_EQ(screen->videos, 0);
}

}  // namespace
