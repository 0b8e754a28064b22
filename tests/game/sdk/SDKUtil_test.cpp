// The facade's call-backs as a screen meets them: answers reach the screen that asked,
// the newest registration wins, a screen that has left hears nothing, and the loading
// overlay of a rewarded video comes and goes.
#include <cstddef>

#include "Classes/block/sdk/SDKUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "tests/game/sdk/SdkFixture.h"

namespace sdktest {
namespace {

using SDKUtilTest = RecordedSdkTest;

// All four requests register the same call-back, yet each response below adds a single entry to
// the answers, so repeated registrations of one screen do not pile up.
TEST_F(SDKUtilTest, TheAnswerReachesTheScreenThatAskedWithItsResult) {
    ProbeScreen* screen = openScreen();
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::hasInters(screen, &ProbeScreen::onAnswer, INTERSTITIAL_VICTORY_QUERY);
    SDKUtil::facebookLogin(screen, &ProbeScreen::onAnswer);
    SDKUtil::facebookShare(screen, &ProbeScreen::onAnswer);
    EXPECT_EQ(take(), (std::vector<std::string>{"hasVideo(0)", "hasInters(1)", "facebookLogin()",
                                                "facebookShare()"}));
    EXPECT_TRUE(screen->answers.empty()) << "Java's own boolean is not the answer";

    // Any value is passed on; the second int changes nothing; the registration stays.
    SDKUtil::OnGetHasResponse(1, 0);
    SDKUtil::OnGetHasResponse(0, 1);
    // onAnswer returns false for the 0 before this, and the 7 still arrives: a false result does
    // not end the registration.
    SDKUtil::OnGetHasResponse(7, -3);
    EXPECT_EQ(screen->answers, (std::vector<int>{1, 0, 7}));
}

// Both screens stay on stage, so the first one is silent because it was replaced and not because
// it left.
TEST_F(SDKUtilTest, ASecondQueryFromAnotherScreenTakesTheAnswer) {
    ProbeScreen* first = openScreen();
    ProbeScreen* second = openScreen();
    SDKUtil::hasVideo(first, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::hasVideo(second, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_TRUE(first->answers.empty());
    EXPECT_EQ(second->answers, std::vector<int>{1});
}

// The first argument decides: 0 is logged as a failure and calls nothing, while 1 runs onVideo.
// The second is ignored, as 0 and 99 show. Three answers therefore count 0 + 1 + 1 = 2 videos.
TEST_F(SDKUtilTest, AVideoWatchedToTheEndRunsTheCallBackOncePerAnswer) {
    LogCapture log;
    ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    // Taking the calls here empties the record, so the check at the end sees only what the answers
    // themselves might have asked of the backend.
    EXPECT_EQ(take(), std::vector<std::string>{"showVideo(0)"});

    SDKUtil::OnGetVideoResponse(0, 0);
    EXPECT_EQ(screen->videos, 0);
    EXPECT_TRUE(log.contains("fail"));
    // The failure just before has not used up the registration, so a success that follows it still
    // reaches the screen.
    SDKUtil::OnGetVideoResponse(1, 0);
    SDKUtil::OnGetVideoResponse(1, 99);
    EXPECT_EQ(screen->videos, 2);
    // The answer handling never asks anything of Java.
    EXPECT_TRUE(take().empty());
}

TEST_F(SDKUtilTest, TheLoadingOverlayCoversTheWindowUntilTheAnswer) {
    ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    qv::Node* overlay = SDKUtil::getLoadingOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay hangs on the scene, beside the screen and not inside it.
    EXPECT_EQ(overlay->getParent(), scene());
    EXPECT_EQ(overlay->getLocalZOrder(), 100);
    EXPECT_EQ(overlay->getOpacity(), 100);
    EXPECT_EQ(overlay->getColor(), (qv::Color3B{0, 0, 0}));
    EXPECT_EQ(overlay->getContentSize().width, 800);
    EXPECT_EQ(overlay->getContentSize().height, 1280);

    // It swallows touches: the screen's content under it (z < 100) is not reached.
    bool reached = false;
    auto* content = qv::Node::create();
    scene()->addChild(content, 0);
    auto* l = qv::EventListenerTouchOneByOne::create();
    // The assignment is also the return value, so the listener would both record the touch and
    // claim it.
    l->onTouchBegan = [&](qv::Touch*, qv::Event*) { return reached = true; };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, content);
    // The point lies inside the 800 x 1280 window, over the overlay. Nothing else in this test
    // listens on the content's side, so reached can turn true only if the overlay lets the touch
    // through.
    qv::Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, {400, 600});
    qv::Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, {400, 600});
    EXPECT_FALSE(reached);

    SDKUtil::OnGetVideoResponse(0, 0);  // a failed video takes the overlay away too
    // The facade's pointer and the scene's child are checked apart: one must be cleared and the
    // other removed, or the facade would go on handing out a node that has gone.
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    EXPECT_EQ(scene()->getChildByName("VideoLoading"), nullptr);
}

TEST_F(SDKUtilTest, WithoutAnAnswerTheOverlayLeavesAfterFiveSecondsAndALateAnswerStillCounts) {
    ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    frames(199);  // 4.975 s
    EXPECT_NE(scene()->getChildByName("VideoLoading"), nullptr);
    // The 200th frame brings the total to 200 x 0.025 = 5 s, which pins the time-out to this
    // frame.
    frames(1);
    EXPECT_EQ(scene()->getChildByName("VideoLoading"), nullptr);
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    // The time-out took away the overlay only. The registration outlives it, so the video still
    // counts.
    SDKUtil::OnGetVideoResponse(1, 0);
    EXPECT_EQ(screen->videos, 1);
}

TEST_F(SDKUtilTest, AScreenThatLeftTheStageHearsNothing) {
    ProbeScreen* screen = openScreen();
    qv::RefPtr<ProbeScreen> keep(screen);  // still alive, only off the stage
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    EXPECT_TRUE(SDKUtil::isRegistered(screen));
    // Leaving the stage runs onExit, which withdraws the screen. No frame passes before the next
    // check, so the withdrawal must take effect at once.
    screen->removeFromParent();
    EXPECT_FALSE(SDKUtil::isRegistered(screen));
    SDKUtil::OnGetVideoResponse(1, 0);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(screen->videos, 0);
    EXPECT_TRUE(screen->answers.empty());
    // Withdrawing one screen leaves the other's registration alone.
    ProbeScreen* other = openScreen();
    SDKUtil::hasVideo(other, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    // The first screen was already withdrawn when it left, so this is a second withdrawal. It must
    // neither fail nor touch the registration the other screen has made since.
    SDKUtil::unregisterTarget(screen);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(other->answers, std::vector<int>{1});
}

TEST_F(SDKUtilTest, AScreenThatForgotToWithdrawIsNotCalledAfterItIsGone) {
    LogCapture log;
    ForgetfulScreen* screen = openScreen<ForgetfulScreen>();
    SDKUtil::playVideo(screen, &ForgetfulScreen::onVideo, VIDEO_REWARDED);
    SDKUtil::hasVideo(screen, &ForgetfulScreen::onAnswer, VIDEO_REWARDED);
    screen->removeFromParent();
    frames(1);  // the pool drains: the screen is destroyed
    // An assertion and not an expectation, because the checks below would prove nothing about a
    // destroyed screen if this one were still alive.
    ASSERT_EQ(ForgetfulScreen::alive, 0);
    SDKUtil::OnGetVideoResponse(1, 0);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(ForgetfulScreen::calls, 0);
    // One line for the video answer and one for the query answer, so each of the two registrations
    // is checked by itself.
    EXPECT_EQ(log.count("has left the stage"), 2);
    EXPECT_FALSE(SDKUtil::isRegistered(screen));
}

// A forgetful screen that is always made in the same place, as the allocator may do with
// the memory of one just freed.
class ReusedScreen : public ForgetfulScreen {
public:
    // Hides the inherited create, which would build a plain ForgetfulScreen and bypass the
    // operator new below.
    static ReusedScreen* create() { return qv::createAndInit<ReusedScreen>(); }
    // Each object lands in the same slot, so only one ReusedScreen may live at a time. A second
    // one would be built over the first.
    static void* operator new(size_t size) {
        EXPECT_LE(size, sizeof slot);
        return slot;
    }
    // The slot is static storage, so there is nothing to free. The destructor still runs before
    // this and lowers the alive count.
    static void operator delete(void*) {}
    alignas(std::max_align_t) inline static unsigned char slot[1024];
};

TEST_F(SDKUtilTest, ANewScreenAtAFreedScreensAddressDoesNotTakeItsAnswer) {
    ReusedScreen* gone = openScreen<ReusedScreen>();
    SDKUtil::playVideo(gone, &ReusedScreen::onVideo, VIDEO_REWARDED);
    SDKUtil::hasVideo(gone, &ReusedScreen::onAnswer, VIDEO_REWARDED);
    gone->removeFromParent();
    frames(1);
    ASSERT_EQ(ForgetfulScreen::alive, 0);

    ReusedScreen* fresh = openScreen<ReusedScreen>();
    // The test depends on both screens sharing an address. If they did not, the checks below would
    // pass without showing anything.
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(gone));
    // A facade that compared addresses alone would take the fresh screen for the registered one.
    EXPECT_FALSE(SDKUtil::isRegistered(fresh));
    SDKUtil::OnGetVideoResponse(1, 0);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(ForgetfulScreen::calls, 0) << "the answer was the freed screen's";
    fresh->removeFromParent();
}

TEST_F(SDKUtilTest, AQueryFromTheNextScreenIsAnsweredBeforeItsFirstFrame) {
    // A new scene asks while it is being built; the answer comes as the scene change is
    // pending.
    auto* next = qv::Scene::create();
    ProbeScreen* screen = ProbeScreen::create();
    next->addChild(screen);
    // No frame runs between this and the answer, so the screen hangs under a scene that is not
    // running yet.
    qv::Director::getInstance()->replaceScene(next);
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
}

// A Java side that answers inside the asking call, before the screen is on stage.
class AnswerAtOnce : public SdkBackend {
public:
    // The answer goes out before this call returns, so it can reach the screen only if the facade
    // registers the screen before it asks the backend.
    bool hasVideo(int) override {
        SDKUtil::OnGetHasResponse(1, 0);
        return true;
    }
    void showVideo(int) override { SDKUtil::OnGetVideoResponse(1, 0); }
};

TEST_F(SDKUtilTest, AnAnswerInsideTheAskingCallReachesAScreenNotYetOnStage) {
    SDKInterface::setBackend(std::make_unique<AnswerAtOnce>());
    ProbeScreen* screen = ProbeScreen::create();  // being built: not added yet
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    EXPECT_EQ(screen->videos, 1);
    // The answer came before playVideo returned. An overlay left up after that would have had no
    // answer to wait for.
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    // Later, off stage, it hears nothing.
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
}

TEST_F(SDKUtilTest, ACallBackThatAsksAgainReplacesItsRegistrationSafely) {
    struct Chain : ProbeScreen {
        static Chain* create() { return qv::createAndInit<Chain>(); }
        bool again(int r) {
            answers.push_back(r);
            // Registers onAnswer and not again, while the call-back being replaced is still
            // running. The second answer therefore only records its 0, and the backend is asked
            // twice; with again it would be asked a third time.
            SDKUtil::hasVideo(this, &ProbeScreen::onAnswer, VIDEO_REWARDED);
            return true;
        }
    };
    Chain* screen = openScreen<Chain>();
    SDKUtil::hasVideo(screen, &Chain::again, VIDEO_REWARDED);
    SDKUtil::OnGetHasResponse(1, 0);
    SDKUtil::OnGetHasResponse(0, 0);
    EXPECT_EQ(screen->answers, (std::vector<int>{1, 0}));
    EXPECT_EQ(take(), (std::vector<std::string>{"hasVideo(0)", "hasVideo(0)"}));
}

// Level numbers cross as text, the negative one too: 12 becomes "12" and -3 becomes "-3". Ten
// calls are made and nine recorded, since addUserEvent leaves no entry. Some names differ on the
// other side, such as gotoRate, which arrives as toRate.
TEST_F(SDKUtilTest, AnalyticsAndRequestsPassThroughAsJavaExpectsThem) {
    answers.value = 240;
    answers.facebookLogin = true;
    SDKUtil::startLevel(12);
    SDKUtil::finishLevel(-3);
    SDKUtil::failLevel(50);
    SDKUtil::dataPoint("guanqiandadian", "1", "1-2-3");
    SDKUtil::umUserEvent("use", "hint_of_props", 1, 20);
    SDKUtil::addUserEvent("video", "video_coin");
    EXPECT_EQ(SDKUtil::getValue(1), 240);
    EXPECT_TRUE(SDKUtil::isFacebookLogin());
    SDKUtil::faceBookLogout();
    SDKUtil::gotoRate();
    EXPECT_EQ(take(), (std::vector<std::string>{"UMStartLevel(\"12\")", "UMFinishLevel(\"-3\")",
                                                "UMFailLevel(\"50\")",
                                                "dataPoint(\"guanqiandadian\",\"1\",\"1-2-3\")",
                                                "UMUserAgent(\"use\",\"hint_of_props\",1,20)", "getValue(1)",
                                                "isFacebookLogin()", "facebookLoginOut()", "toRate()"}));
}

}  // namespace
}  // namespace sdktest
