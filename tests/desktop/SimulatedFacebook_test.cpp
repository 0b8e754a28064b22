// The SDK's Facebook login and share on the desktop, as a player trying the Facebook
// screens meets them: each succeeds after a short overlay, the login is remembered while
// the program runs, and the Facebook plug-in itself is still absent.
#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/SimulatedSdk.h"
#include "desktop/SimulatedVideoOverlay.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdktest {
namespace {

using qv::desktop::SimulatedSdk;

class SimulatedFacebookTest : public SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), SdkMode::Simulated);
    }
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        FacebookMgr::Release();
        SdkStage::TearDown();
    }
    [[nodiscard]] qv::Node* overlay() const {
        return scene()->getChildByName(SimulatedSdk::kFacebookOverlayName);
    }
    static constexpr int kOverlayFrames = static_cast<int>(SimulatedSdk::kFacebookSeconds / kFrame + 0.5f);
};

TEST_F(SimulatedFacebookTest, ALoginSucceedsAfterAShortOverlayAndIsRemembered) {
    ProbeScreen* screen = openScreen();
    EXPECT_FALSE(SDKUtil::isFacebookLogin());
    SDKUtil::facebookLogin(screen, &ProbeScreen::onAnswer);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_GT(overlay()->getLocalZOrder(), 10000) << "above the pop-up that asked";
    frames(kOverlayFrames - 1);
    EXPECT_TRUE(screen->answers.empty());
    EXPECT_FALSE(SDKUtil::isFacebookLogin());
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(screen->answers.empty()) << "the answer comes between two frames, as the phone's";
    frames(1);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    EXPECT_TRUE(SDKUtil::isFacebookLogin());

    // Still logged in on another screen later; the Facebook plug-in is another matter.
    screen->removeFromParent();
    frames(200);
    EXPECT_TRUE(SDKUtil::isFacebookLogin());
    EXPECT_FALSE(FacebookMgr::GetInstance()->IsLogin());
    SDKUtil::faceBookLogout();
    EXPECT_FALSE(SDKUtil::isFacebookLogin());
}

TEST_F(SimulatedFacebookTest, AShareSucceedsAfterAShortOverlay) {
    ProbeScreen* screen = openScreen();
    SDKUtil::facebookShare(screen, &ProbeScreen::onAnswer);
    ASSERT_NE(overlay(), nullptr);
    frames(kOverlayFrames + 1);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    SDKUtil::facebookShare(screen, &ProbeScreen::onAnswer);
    frames(kOverlayFrames + 1);
    EXPECT_EQ(screen->answers, (std::vector<int>{1, 1}));
    EXPECT_FALSE(SDKUtil::isFacebookLogin()) << "a share is not a login";
}

TEST_F(SimulatedFacebookTest, AnOverlayThatOutlivesItsSdkDoesNoHarm) {
    ProbeScreen* screen = openScreen();
    SDKUtil::facebookLogin(screen, &ProbeScreen::onAnswer);
    SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), SdkMode::Simulated);  // a fresh SDK
    frames(kOverlayFrames + 1);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    EXPECT_FALSE(SDKUtil::isFacebookLogin()) << "the new SDK never logged in";
}

}  // namespace
}  // namespace sdktest
