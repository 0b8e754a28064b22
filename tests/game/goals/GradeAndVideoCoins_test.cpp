// The grade pop-up's step and the video coins' daily three, as a player meets them.
#include "Classes/block/goals/GradeLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

// The first two fields are stored before the pop-up opens; the last three are what it must then
// show: the grade, the stars within the step and the bar's fill.
struct GradeCase {
    int grade, stars;
    const char* shown;
    const char* step;
    float percent;
};
class GradeStep : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeStep, ShowsTheStarsGatheredTowardsTheNextGrade) {
    GoalsStage s;
    // Both values must be stored before the layer is created, so that it is built from them.
    state::User_Grade.set(GetParam().grade);
    state::Star_Number.set(GetParam().stars);
    s.openHome();
    GradeLayer* g = s.show(GradeLayer::create(), LAYER_GRADE);
    EXPECT_EQ(g->find<qv::ui::TextBMFont>("BitmapFontLabel_1_0_0")->getString(), GetParam().shown);
    EXPECT_EQ(g->find<qv::ui::TextBMFont>("BitmapFontLabel_1_0")->getString(), GetParam().step);
    EXPECT_FLOAT_EQ(g->find<qv::ui::LoadingBar>("LoadingBar_2")->getPercent(), GetParam().percent);
}

// Shown stars count from the start of the grade: grade 3 begins at 50, so 60 stars give 10/20 and
// a bar of 50. At 190 stars grade 10 has just begun, hence 0/30. A stored 99 shows as 45 with a
// full bar. The test name is built from the grade, so two cases with the same grade would clash.
INSTANTIATE_TEST_SUITE_P(Grades, GradeStep,
                         ::testing::Values(GradeCase{0, 7, "0", "7/10", 70},
                                           GradeCase{3, 60, "3", "10/20", 50},
                                           GradeCase{10, 190, "10", "0/30", 0},
                                           GradeCase{99, 1700, "45", "50/50", 100}),
                         [](const auto& info) { return "grade" + std::to_string(info.param.grade); });

TEST(GradePopup, ItsButtonsWaitHalfASecondThenCloseItOnce) {
    GoalsStage s;
    s.answers.hasNative = true;
    state::Star_Number.set(40);
    s.openHome();
    // Added by hand rather than through show(), whose default 1.6 s would already have passed the
    // half second under test.
    auto* g = GradeLayer::create();
    s.home->addChild(g, zorder::kPopup, LAYER_GRADE);
    s.h.frames(2);
    auto* ok = g->find<qv::ui::Button>("Button_8");
    s.tap(ok);
    EXPECT_FALSE(g->isClosing()) << "touches are ignored for the first half second";
    // Long enough for both the half-second wait and the opening animation, after which the native
    // ad request and the button's touches can be checked.
    s.h.advance(1.6);
    EXPECT_EQ(s.count("showNative(2)"), 1) << "shown when the opening animation ends";
    EXPECT_EQ(ok->getNormalFile(), "picLaguages/1/ok.png");
    EXPECT_TRUE(ok->hasNormalImage());
    ASSERT_NE(qv::ui::seekNodeByName(g, "titleText"), nullptr);
    EXPECT_EQ(dynamic_cast<qv::Label*>(qv::ui::seekNodeByName(g, "titleText"))->getString(), "Your Grade");

    s.tap(ok);
    EXPECT_TRUE(g->isClosing());
    EXPECT_TRUE(s.home->isPopupClosing());
    // The button goes off as soon as closing starts, so a second tap cannot start a second close.
    EXPECT_FALSE(ok->isEnabled());
    // The layer leaves the tree during this second, so from here on the test asks the home screen
    // by tag and no longer uses the layer's pointer.
    s.h.advance(1.0);
    EXPECT_EQ(s.home->getChildByTag(LAYER_GRADE), nullptr);
    EXPECT_FALSE(s.home->isPopupClosing());
    // At least one hide is required; more than one is accepted.
    EXPECT_GE(s.count("hideNative(2)"), 1);
}

TEST(GradePopup, InChineseThePicturesStayAndNoLabelIsAdded) {
    GoalsStage s;
    // Set before the pop-up is created, as the choice between pictures and labels is made from the
    // stored language.
    state::Language.set(0);
    s.openHome();
    GradeLayer* g = s.show(GradeLayer::create(), LAYER_GRADE);
    EXPECT_TRUE(g->find("changjing01_15")->isVisible());
    EXPECT_TRUE(g->find("ji_7")->isVisible());
    EXPECT_TRUE(g->find("shenjijiangli_4")->isVisible());
    EXPECT_EQ(qv::ui::seekNodeByName(g, "titleText"), nullptr);
}

TEST(VideoCoins, ThreeVideosADayPayFiveCoinsEachAndTheFourthIsRefused) {
    GoalsStage s;
    GameScene* game = s.openGame();
    state::Coin.set(0);
    auto* v = VideoCoinLayer::create();
    game->addChild(v, zorder::kMenuPopup, gametag::kVideoCoins);
    s.h.advance(1.5);
    qv::ui::Button* button = v->getVideoButton();
    // The count is checked after each video, so it has to rise together with that video's payment,
    // not at the end of the day's three.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(button->isEnabled());
        s.tap(button);
        s.watchVideo();
        EXPECT_EQ(state::coinVideoTimes.get(), i);
        s.h.advance(4.0);  // the reward pop-up covers the button until it has gone
    }
    // Three videos at 5 coins each.
    EXPECT_EQ(state::Coin.get(), 15);
    EXPECT_EQ(s.count("UMUserAgent(\"bonus\",\"video\",2,5)"), 3);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(CommonTool::getInstance()->isCoinVideoReady());
    // A fourth answer (a video started elsewhere, a late one) pays nothing.
    SDKUtil::playVideo(v, &VideoCoinLayer::playVideoCallBack, VIDEO_REWARDED);
    // The answer belongs to a video requested straight through the SDK call, past the disabled
    // button. The limit must therefore hold where the reward is paid, not just in the button's
    // state.
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 15);
    EXPECT_EQ(state::coinVideoTimes.get(), 3);

    // The next day the first check resets the count.
    qv::Calendar::getInstance().setFixedDate("2026-03-15");
    // The order matters: this check is what resets the count for the new day, so reading the count
    // before it would still give 3.
    EXPECT_TRUE(CommonTool::getInstance()->isCoinVideoReady());
    EXPECT_EQ(state::coinVideoTimes.get(), 0);
}

TEST(VideoCoins, TheUsedUpButtonIsDrawnInThePlayersLanguage) {
    for (int language = 0; language <= 4; ++language) {
        SCOPED_TRACE(language);
        GoalsStage s;
        GameScene* game = s.openGame();
        state::Language.set(language);
        // Marks the three videos as today's. With another day stored, the readiness check would
        // reset the count to 0 and the button would stay enabled.
        state::LastCoinVideoDay.set(CommonTool::getInstance()->getcurrTime().tm_yday);
        state::coinVideoTimes.set(3);
        auto* v = VideoCoinLayer::create();
        game->addChild(v, zorder::kMenuPopup, gametag::kVideoCoins);
        s.h.advance(1.5);
        qv::ui::Button* button = v->getVideoButton();
        ASSERT_FALSE(button->isEnabled());
        const std::string picture = "picLaguages/" + std::to_string(language) + "/video_coin_disabled.png";
        EXPECT_EQ(button->getDisabledFile(), picture);
        // The check above compares a name only; this one makes sure that the picture exists for
        // each of the five languages.
        EXPECT_TRUE(qv::FileUtils::getInstance().isFileExist(picture));
    }
}

TEST(VideoCoins, ClosingSetsTheGameScreensFlagAndAnswersAfterwardsReachNothing) {
    GoalsStage s;
    GameScene* game = s.openGame();
    state::Coin.set(0);
    auto* v = VideoCoinLayer::create();
    game->addChild(v, zorder::kMenuPopup, gametag::kVideoCoins);
    s.h.advance(1.5);
    s.tap(v->getVideoButton());
    // Closed while the video's answer is still outstanding, which sets up the late answer below.
    v->close();
    EXPECT_TRUE(game->isPopupClosing());
    s.h.advance(0.5);
    EXPECT_EQ(game->getChildByTag(gametag::kVideoCoins), nullptr);
    EXPECT_FALSE(game->isPopupClosing());
    // By now the layer is gone. The answer must neither pay nor call into the removed object.
    s.watchVideo();
    EXPECT_EQ(state::Coin.get(), 0);
}

}  // namespace
