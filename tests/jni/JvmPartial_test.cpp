// The bridge against an older SDK class whose methods are partly missing or declared
// with other signatures: those calls give their fallbacks, the matching ones still work.
#include <gtest/gtest.h>

#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "tests/game/sdk/SdkTestSupport.h"
#include "tests/jni/JvmHarness.h"

namespace {

using namespace jvmtest;

class JvmPartial : public sdktest::SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::useMode(SdkMode::Jni);
        javaReset();
    }
};

TEST_F(JvmPartial, MissingOrMismatchedMethodsGiveTheirFallbacks) {
    sdktest::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(SDKInterface::hasVideo(0));   // Java has int hasVideo(int)
        EXPECT_FALSE(SDKInterface::hasNative(2));  // boolean hasNative(long)
        EXPECT_FALSE(SDKInterface::hasInters(1));  // missing
        EXPECT_FALSE(SDKInterface::isFacebookLogin());
        EXPECT_EQ(SDKInterface::getValue(1), -100);  // long getValue(int)
        SDKInterface::dataPoint("a", "b", "c");      // two-argument dataPoint
        SDKInterface::showInters(2);                 // an instance method, not static
        SDKInterface::umUserEvent("use", "pass_through", 1, 50);
        SDKInterface::startLevel("1");
        SDKInterface::showVideo(0);
        SDKInterface::toRate();
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_EQ(javaTakeCalls(), "showVideo(0)\ntoRate()\nshowVideo(0)\ntoRate()");
    // Each missing method is named once, however often it is asked for.
    EXPECT_EQ(log.count("SDK method not found: com/marrowickgame/MarrowickGameSdk.hasVideo(I)Z"), 1);
    EXPECT_EQ(log.count("SDK method not found: com/marrowickgame/MarrowickGameSdk.showInters(I)V"), 1);
}

}  // namespace
