// The bridge inside a real JVM, against the full Java test class: every method is found
// with its signature, texts cross both ways, a Java exception gives the fallback, and the
// two native callbacks reach the screen that registered, never one that has left.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/sdk/JniHelper.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "tests/game/sdk/SdkTestSupport.h"
#include "tests/jni/JvmHarness.h"

namespace {

using namespace jvmtest;
using sdktest::ForgetfulScreen;
using sdktest::LogCapture;
using sdktest::ProbeScreen;

// Records the thread each answer ran on.
class ThreadProbe : public ProbeScreen {
public:
    static ThreadProbe* create() { return qv::createAndInit<ThreadProbe>(); }
    // Runs the inherited handler first, so the counters of ProbeScreen still move and a test can
    // check the count and the thread together.
    void onVideoHere() {
        onVideo();
        threads.push_back(std::this_thread::get_id());
    }
    bool onAnswerHere(int result) {
        threads.push_back(std::this_thread::get_id());
        return onAnswer(result);
    }
    // One entry for each callback, video and answer mixed in the order they ran.
    std::vector<std::thread::id> threads;
};

// A screen whose call-backs throw, as a bug in a screen would.
class ThrowingScreen : public ProbeScreen {
public:
    static ThrowingScreen* create() { return qv::createAndInit<ThrowingScreen>(); }
    // Both handlers throw types derived from std::exception, so the bridge can read their texts,
    // which the test then looks for in the log.
    void onVideoThrow() { throw std::runtime_error("video handler failed"); }
    bool onAnswerThrow(int) { throw std::logic_error("answer handler failed"); }
};

// Each test starts on a fresh stage in Jni mode with the Java test class reset, so answers, throws
// and recorded calls set by one test don't leak into the next.
class JvmFull : public sdktest::SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::useMode(SdkMode::Jni);
        javaReset();
    }
    void TearDown() override {
        // Checked before the base class tears down: most JNI functions must not be called while an
        // exception is pending, and one left here would surface in some later, unrelated call.
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        SdkStage::TearDown();
    }
};

TEST_F(JvmFull, LoadingTheLibraryKeptTheVmAndMadeTheApplication) {
    EXPECT_EQ(JniHelper::getJavaVM(), vm());
    EXPECT_NE(AppDelegate::getInstance(), nullptr);
    // SetUp has just chosen this mode, so this checks that the choice is read back.
    EXPECT_EQ(SDKInterface::getMode(), SdkMode::Jni);
}

// The numbers run from 1 to 15 across the calls, so a call routed to the wrong method or given
// another's argument shows in the recorded text.
TEST_F(JvmFull, EveryMethodIsFoundWithItsSignatureAndGetsItsArguments) {
    SDKInterface::showInters(1);
    SDKInterface::loadInters(2);
    SDKInterface::showBanner(3);
    SDKInterface::hideBanner(4);
    SDKInterface::showNative(5);
    SDKInterface::hideNative(6);
    SDKInterface::loadNative(7);
    EXPECT_FALSE(SDKInterface::hasNative(8));
    SDKInterface::showVideo(9);
    SDKInterface::loadVideo(10);
    EXPECT_FALSE(SDKInterface::hasVideo(11));
    EXPECT_FALSE(SDKInterface::hasInters(12));
    SDKInterface::startLevel("13");
    SDKInterface::finishLevel("14");
    SDKInterface::failLevel("15");
    SDKInterface::umUserEvent("onEvent", "look_video_get_hint", 1, -2);
    SDKInterface::dataPoint("guanqiandadian", "1", "1-2-3");
    // No answer has been set since the reset, yet the call is still recorded by Java below. The
    // result is the same -100 that a throwing getValue gives.
    EXPECT_EQ(SDKInterface::getValue(1), -100);
    EXPECT_FALSE(SDKInterface::isFacebookLogin());
    SDKInterface::facebookLogin();
    SDKInterface::facebookShare();
    SDKInterface::facebookLoginOut();
    SDKInterface::toRate();
    // Calls are recorded in order, one per line, under the Java names, which can differ from the
    // C++ ones: startLevel arrives as UMStartLevel and umUserEvent as UMUserAgent.
    EXPECT_EQ(javaTakeCalls(),
              "showInters(1)\nloadInters(2)\nshowBanner(3)\nhideBanner(4)\nshowNative(5)\nhideNative(6)\n"
              "loadNative(7)\nhasNative(8)\nshowVideo(9)\nloadVideo(10)\nhasVideo(11)\nhasInters(12)\n"
              "UMStartLevel(\"13\")\nUMFinishLevel(\"14\")\nUMFailLevel(\"15\")\n"
              "UMUserAgent(\"onEvent\",\"look_video_get_hint\",1,-2)\n"
              "dataPoint(\"guanqiandadian\",\"1\",\"1-2-3\")\ngetValue(1)\nisFacebookLogin()\n"
              "facebookLogin()\nfacebookShare()\nfacebookLoginOut()\ntoRate()");

    // Java's answers come through as they are.
    for (const char* q : {"hasNative", "hasVideo", "hasInters", "isFacebookLogin"}) javaAnswer(q, 1);
    javaAnswer("getValue", 240);
    EXPECT_TRUE(SDKInterface::hasNative(2));
    EXPECT_TRUE(SDKInterface::hasVideo(0));
    EXPECT_TRUE(SDKInterface::hasInters(1));
    EXPECT_TRUE(SDKInterface::isFacebookLogin());
    EXPECT_EQ(SDKInterface::getValue(1), 240);
    // Zero is a real answer and must not be mistaken for a failed call, which would give -100.
    javaAnswer("getValue", 0);
    EXPECT_EQ(SDKInterface::getValue(1), 0);
}

TEST_F(JvmFull, TextsCrossBothWaysAsRealUtf16) {
    // The three texts need two, three and four bytes per character in UTF-8. The last becomes the
    // surrogate pair d83d de00, which JNI's own modified UTF-8 would spell differently from
    // standard UTF-8. The literal is split before "e" because a hex escape would otherwise take
    // that letter as another digit.
    SDKInterface::dataPoint(
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        "\xE6\xBC\xA2\xE5\xAD\x97", "\xF0\x9F\x98\x80 ok");
    SDKInterface::umUserEvent(nullptr, "\xFF", 0, 0);  // a null text and a broken one
    // What Java holds, spelled by Java as UTF-16 code units.
    EXPECT_EQ(javaCallsEscaped(),
              "dataPoint(\"Gr\\u00fc\\u00dfe\",\"\\u6f22\\u5b57\",\"\\ud83d\\ude00 ok\")\n"
              "UMUserAgent(\"\",\"\\ufffd\",0,0)");
    // And back: Java's strings become the same UTF-8.
    jstring raw = javaTakeCallsRaw();
    // The escaped reading above left the record in place, so the same two calls are read again
    // here. The broken byte FF comes back as the three bytes EF BF BD: it was replaced on the way
    // in, not preserved.
    EXPECT_EQ(JniHelper::toStdString(env(), raw),
              "dataPoint(\"Gr\xC3\xBC\xC3\x9F"
              "e\",\"\xE6\xBC\xA2\xE5\xAD\x97\",\"\xF0\x9F\x98\x80 ok\")\n"
              "UMUserAgent(\"\",\"\xEF\xBF\xBD\",0,0)");
    // Native code that doesn't return to Java soon keeps its local references, so this one is
    // released by hand.
    env()->DeleteLocalRef(raw);
    EXPECT_EQ(JniHelper::callStaticStringMethod(SDKJavaClassName, "sampleText", "()Ljava/lang/String;"),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80!");
}

TEST_F(JvmFull, AJavaExceptionIsLoggedClearedAndGivesTheFallback) {
    LogCapture log;
    // Java would answer 42, so the -100 below can only be the fallback.
    javaAnswer("getValue", 42);
    javaAnswer("hasVideo", 1);
    javaThrowFrom("getValue");
    EXPECT_EQ(SDKInterface::getValue(1), -100);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("getValue threw java.lang.IllegalStateException: the test made getValue fail"));
    EXPECT_TRUE(SDKInterface::hasVideo(0)) << "the next call works";

    javaThrowFrom("hasVideo");
    // The answer for hasVideo is still 1, so false here comes from the exception, not from Java.
    EXPECT_FALSE(SDKInterface::hasVideo(0));
    javaThrowFrom("showVideo");
    ProbeScreen* screen = openScreen();
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);  // a void call that throws
    EXPECT_FALSE(env()->ExceptionCheck());
    // One each for getValue, hasVideo and showVideo. The record below has four calls because
    // hasVideo also succeeded once, and a throwing method is recorded too.
    EXPECT_EQ(log.count(" threw "), 3);
    EXPECT_EQ(javaTakeCalls(), "getValue(1)\nhasVideo(0)\nhasVideo(0)\nshowVideo(0)");
}

TEST_F(JvmFull, BothCallbacksReachTheScreenThatRegistered) {
    ProbeScreen* screen = openScreen();
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    EXPECT_EQ(javaTakeCalls(), "hasVideo(0)");
    // One registration serves repeated answers, and the handler receives only the first number;
    // the second, 99 here, doesn't reach it.
    javaFireHas(1, 99);
    javaFireHas(0, 0);
    EXPECT_EQ(screen->answers, (std::vector<int>{1, 0}));

    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    EXPECT_EQ(javaTakeCalls(), "showVideo(0)");
    ASSERT_NE(SDKUtil::getLoadingOverlay(), nullptr);
    // Any answer takes the loading overlay down, but only a first number of 1 counts as a video
    // for the screen.
    javaFireVideo(0, 0);  // not watched to the end
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    EXPECT_EQ(screen->videos, 0);
    javaFireVideo(1, 7);
    javaFireVideo(1, 0);
    EXPECT_EQ(screen->videos, 2);

    // Another screen asking later takes the answer over.
    ProbeScreen* other = openScreen();
    SDKUtil::hasInters(other, &ProbeScreen::onAnswer, INTERSTITIAL_VICTORY_QUERY);
    javaFireHas(1, 0);
    EXPECT_EQ(other->answers, std::vector<int>{1});
    // Still the two answers from before: the later registration replaced this screen's instead of
    // joining it.
    EXPECT_EQ(screen->answers.size(), 2u);
}

TEST_F(JvmFull, AnAnswerJavaGivesAtOnceReachesTheScreenBeingBuilt) {
    javaAnswer("hasAtOnce", 1);
    javaAnswer("videoAtOnce", 1);
    ProbeScreen* screen = ProbeScreen::create();  // not on stage yet
    // Java answers inside this call, so the screen has to be registered before Java is asked, and
    // delivery can't depend on the screen already having a parent.
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    EXPECT_EQ(screen->videos, 1);
}

TEST_F(JvmFull, AScreenThatLeftTheStageGetsNothing) {
    LogCapture log;
    ProbeScreen* screen = openScreen();
    // Keeps the screen alive after its removal, so its counters can be read and it is leaving the
    // stage, not destruction, that stops the answers.
    qv::RefPtr<ProbeScreen> keep(screen);
    SDKUtil::hasVideo(screen, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    SDKUtil::playVideo(screen, &ProbeScreen::onVideo, VIDEO_REWARDED);
    screen->removeFromParent();
    javaFireHas(1, 0);
    javaFireVideo(1, 0);
    EXPECT_TRUE(screen->answers.empty());
    EXPECT_EQ(screen->videos, 0);

    // Even one that forgot to withdraw, once it is destroyed.
    ForgetfulScreen* forgetful = openScreen<ForgetfulScreen>();
    SDKUtil::hasVideo(forgetful, &ForgetfulScreen::onAnswer, VIDEO_REWARDED);
    forgetful->removeFromParent();
    // Lets the removed screen be destroyed; the assertion below makes sure of it before Java
    // answers. The counters are static because no object is left to ask.
    frames(1);
    ASSERT_EQ(ForgetfulScreen::alive, 0);
    javaFireHas(1, 0);
    EXPECT_EQ(ForgetfulScreen::calls, 0);
    EXPECT_TRUE(log.contains("has left the stage"));
}

TEST_F(JvmFull, AnswersFromAnotherJavaThreadRunOnTheEngineThreadAtTheNextFrame) {
    auto* screen = openScreen<ThreadProbe>();
    SDKUtil::playVideo(screen, &ThreadProbe::onVideoHere, VIDEO_REWARDED);
    SDKUtil::hasVideo(screen, &ThreadProbe::onAnswerHere, VIDEO_REWARDED);
    ASSERT_NE(SDKUtil::getLoadingOverlay(), nullptr);

    // Fires both the video and the has-answer callback, so two pieces of work wait for the next
    // frame.
    javaFireFromThread(1, 1);  // the Java thread has finished when this returns
    EXPECT_EQ(screen->videos, 0) << "nothing of the game ran on the Java thread";
    EXPECT_TRUE(screen->answers.empty());
    EXPECT_NE(SDKUtil::getLoadingOverlay(), nullptr) << "the scene was not touched from there";

    frames(1);
    EXPECT_EQ(screen->videos, 1);
    EXPECT_EQ(screen->answers, std::vector<int>{1});
    EXPECT_EQ(SDKUtil::getLoadingOverlay(), nullptr);
    // Exactly two entries, one per callback, both equal to the test's own thread, which runs the
    // frames.
    EXPECT_EQ(screen->threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

// A C++ exception must not cross a native method's boundary into the JVM, where the behaviour is
// undefined, so the callbacks have to catch it and log its text.
TEST_F(JvmFull, AThrowingCallBackNeverUnwindsIntoJava) {
    LogCapture log;
    auto* screen = openScreen<ThrowingScreen>();
    SDKUtil::playVideo(screen, &ThrowingScreen::onVideoThrow, VIDEO_REWARDED);
    SDKUtil::hasVideo(screen, &ThrowingScreen::onAnswerThrow, VIDEO_REWARDED);
    javaFireVideo(1, 0);  // on the engine thread: at once
    javaFireHas(1, 0);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("video handler failed"));
    EXPECT_TRUE(log.contains("answer handler failed"));

    // Queued from another thread, the throw is caught in the frame that runs it.
    log.clear();
    javaFireFromThread(1, 1);
    frames(1);
    // One for each callback: the first throw doesn't keep the second queued one from running. The
    // log was cleared above, so the direct calls aren't counted.
    EXPECT_EQ(log.count("dropped"), 2);

    // The bridge still works afterwards.
    ProbeScreen* next = openScreen();
    SDKUtil::hasVideo(next, &ProbeScreen::onAnswer, VIDEO_REWARDED);
    javaFireHas(1, 0);
    EXPECT_EQ(next->answers, std::vector<int>{1});
}

}  // namespace
