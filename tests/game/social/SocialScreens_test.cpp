// The Facebook login and share pop-ups, the settings, the rating invitation and the
// more-games panel as a player meets them on the game screen: what they pay and when,
// what they ask of the Java side, what the switches do to the audio and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "Classes/block/sdk/FacebookInterface.h"
#include "Classes/block/sdk/MoreGame.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SetLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Calendar.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIHelper.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace {

using qv::ui::Button;

// The Facebook plug-in of the Java side, as far as the screens ask it: logged in or not.
class PluginDouble : public FacebookBackend {
public:
    // Takes a pointer and not a value, so a test can log the player in or out after the double has
    // been installed.
    explicit PluginDouble(const bool* loggedIn) : loggedIn_(loggedIn) {}
    bool isLogin() override { return *loggedIn_; }

private:
    // Not owned. It points at the fixture's pluginLoggedIn, which must outlive this object.
    const bool* loggedIn_;
};

// Two separate sources report a login, and a test sets each by itself. The plug-in
// (pluginLoggedIn) decides whether the game's menu offers login or share, whether the login button
// shows and what the settings' Facebook button does. The SDK (answers.facebookLogin) is asked when
// the login button is tapped.
class SocialScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The double keeps pointers to both members, so answers changed in the middle of a test
        // take effect and calls fills as the screens ask.
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
        FacebookInterface::setBackend(std::make_unique<PluginDouble>(&pluginLoggedIn));
    }
    // Both doubles point into this fixture, so they are taken out here, before its members are
    // destroyed.
    void TearDown() override {
        FacebookInterface::setBackend(nullptr);
        SDKInterface::useMode(SdkMode::Jni);
    }

    // Works on the harness it is given and leaves the game member alone. A test that brings its
    // own harness must assign the result to game itself, because gameButton and show read it.
    GameScene* open(GameHarness& harness) {
        GameScene* g = harness.openLevel(Easy, 0, 1);
        harness.advance(0.5);
        return g;
    }
    GameScene* open() { return game = open(h); }

    // The day's three coin videos are watched, so the menu offers Facebook.
    static void useUpCoinVideos() {
        // The day comes from the engine's calendar and not from the system clock directly, so it
        // agrees with what a test sees after moving that calendar on.
        state::LastCoinVideoDay.set(qv::Calendar::getInstance().dayOfYear());
        state::coinVideoTimes.set(3);
    }
    void tap(const qv::Node* n, GameHarness& harness) {
        // A failed assertion in a helper returns from the helper only: the missing node is
        // reported, and the calling test goes on.
        ASSERT_NE(n, nullptr);
        harness.tap(harness.centreOf(n));
        // One frame runs after the tap, so callers can check its immediate effects without waiting
        // themselves.
        harness.frames(1);
    }
    void tap(const qv::Node* n) { tap(n, h); }
    // Needs open() to have set game. A missing name or a node of another type gives null, which
    // tap then reports.
    Button* gameButton(const char* name) const {
        return dynamic_cast<Button*>(game->buttonPanel()->getChildByName(name));
    }
    // Looks at direct children only and returns the first match or null. It serves the layers the
    // tests find by type, not by tag, such as the reward and the rating pop-up.
    template <class T>
    static T* childOf(qv::Node* parent) {
        for (qv::Node* c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    static Button* button(qv::Node* popup, const char* name) {
        return qv::ui::seekByName<Button>(popup, name);
    }
    // False for a hidden node and for a missing one alike, so a misspelt name would let an
    // EXPECT_FALSE pass.
    static bool shown(qv::Node* popup, const char* name) {
        qv::Node* n = qv::ui::seekNodeByName(popup, name);
        return n && n->isVisible();
    }
    // Matches the whole recorded text, arguments included. Nothing in this fixture clears calls,
    // so the number is the total since the start of the test.
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    // Reads the log of the fixture's own harness. A test that needs the events of one step alone
    // clears that log first.
    int countAudio(const std::string& what) const {
        const auto& e = h.audio().entries();
        return int(std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.what == what; }));
    }
    // Opens a pop-up on the game screen as its opener does and lets it open.
    template <class T>
    T* show(int tag, int z = zorder::kMenuPopup) {
        T* popup = T::create();
        EXPECT_NE(popup, nullptr);
        if (popup) game->addChild(popup, z, tag);
        // Buttons ignore taps early in the opening, as the first login test checks, so a tap
        // straight after creation would do nothing. The time runs on h, so this helper does not
        // suit a test with a harness of its own.
        h.advance(1.05);
        return popup;
    }

    GameHarness h;
    // Set by the open() without arguments, or by hand in a test that runs its own harnesses.
    GameScene* game = nullptr;
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
    bool pluginLoggedIn = false;
};

// ------------------------------------------------------------------ Facebook login

TEST_F(SocialScreens, TheFirstLoginPays50OnceAndAdvancesTheAchievement) {
    useUpCoinVideos();
    open();
    // Starting from 7 and not 0 shows that the reward is added to the balance: 7 + 50 = 57.
    state::Coin.set(7);
    tap(gameButton("Button_7"));  // the menu opens the login pop-up
    auto* login = dynamic_cast<FaceBookLoginLayer*>(game->getChildByTag(gametag::kFacebookLogin));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getLocalZOrder(), zorder::kMenuPopup);
    EXPECT_EQ(h.audio().countEffects("sounds/audio_gameover_in.ogg"), 1);
    ASSERT_TRUE(login->actionButton()->isVisible());
    EXPECT_TRUE(shown(login, "songshubi_1"));
    EXPECT_TRUE(shown(login, "BitmapFontLabel_7"));
    EXPECT_EQ(login->actionButton()->getNormalFile(), "picLaguages/1/login.png");

    // The buttons wait for half a second of the opening.
    tap(login->actionButton());
    EXPECT_EQ(count("facebookLogin()"), 0);
    h.advance(1.0);
    tap(login->actionButton());
    EXPECT_EQ(count("facebookLogin()"), 1);
    EXPECT_EQ(state::Coin.get(), 7) << "nothing is paid before the SDK answers";

    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(state::Coin.get(), 57);
    // True until the first login that pays. The stored flag is what separates that login from the
    // later ones.
    EXPECT_FALSE(state::FacebookFirstLogin.get());
    const char* achieve = AchievementSystem::achievementKey(LOGIN_FACEBOOK_ACHIEVE);
    EXPECT_EQ(state::achievementProgress(achieve).get(), 1);
    EXPECT_FALSE(login->actionButton()->isVisible());
    // The reward is a child of the game screen and not of the pop-up, so it survives when the
    // pop-up goes.
    EXPECT_NE(childOf<GetRewardLayers>(game), nullptr) << "the reward shows over the game screen";
    h.advance(0.3);
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookLogin), nullptr) << "the pop-up closes itself";
    // The closing flag is up only while a pop-up animates out, and must be down again once it has
    // gone.
    EXPECT_FALSE(game->isPopupClosing());
    EXPECT_NE(childOf<GetRewardLayers>(game), nullptr) << "and the reward stays for its own time";

    // A later login pays nothing, and the reward hint is gone from both screens.
    login = show<FaceBookLoginLayer>(gametag::kFacebookLogin);
    EXPECT_FALSE(shown(login, "songshubi_1"));
    EXPECT_FALSE(shown(login, "BitmapFontLabel_7"));
    // Neither login source was switched on, so the button is offered again and a second request
    // really goes out. It is the stored flag, not a hidden button, that keeps the coins at 57.
    tap(login->actionButton());
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(state::Coin.get(), 57);
    EXPECT_EQ(state::achievementProgress(achieve).get(), 1);
    h.advance(4.0);
    // The share pop-up hides the same two hint nodes, although no share has been made in this
    // test: a paid first login is enough.
    auto* share = show<FaceBookShareLayer>(gametag::kFacebookShare);
    EXPECT_FALSE(shown(share, "songshubi_1"));
    EXPECT_FALSE(shown(share, "BitmapFontLabel_7"));
}

TEST_F(SocialScreens, AFailedLoginPaysNothingAndLeavesOnlyTheCloseButton) {
    open();
    auto* login = show<FaceBookLoginLayer>(gametag::kFacebookLogin);
    tap(login->actionButton());
    SDKUtil::OnGetHasResponse(0, 0);
    EXPECT_EQ(state::Coin.get(), 0);
    // The flag is untouched by the failure, so the first login that succeeds later can still pay.
    EXPECT_TRUE(state::FacebookFirstLogin.get());
    EXPECT_FALSE(login->actionButton()->isVisible());
    // Much longer than the 0.3 s a closing pop-up needs, so finding it afterwards shows that it
    // never began to close.
    h.advance(1.0);
    ASSERT_EQ(game->getChildByTag(gametag::kFacebookLogin), login) << "the pop-up waits for the player";
    tap(button(login, "Button_16"));
    // Closing takes time: the flag rises with the tap, and the pop-up is removed only when its
    // animation has ended.
    EXPECT_TRUE(game->isPopupClosing());
    h.advance(0.3);
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookLogin), nullptr);
    EXPECT_FALSE(game->isPopupClosing());
}

TEST_F(SocialScreens, TheLoginActionDoesNothingWhenTheSdkAlreadyReportsALogin) {
    // Only the SDK reports the login. The plug-in still says no, which is why the button is
    // visible and can be tapped at all.
    answers.facebookLogin = true;
    open();
    auto* login = show<FaceBookLoginLayer>(gametag::kFacebookLogin);
    tap(login->actionButton());
    EXPECT_EQ(count("isFacebookLogin()"), 1);
    EXPECT_EQ(count("facebookLogin()"), 0);
    // The action stops before it registers anything, so an answer that arrives later cannot pay
    // this pop-up.
    EXPECT_FALSE(SDKUtil::isRegistered(login));
    EXPECT_TRUE(login->actionButton()->isVisible());
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookLogin), login);
}

TEST_F(SocialScreens, TheLoginButtonIsHiddenWhileThePluginReportsALogin) {
    // Set before the pop-up is created, since the button's visibility is checked right after the
    // opening.
    pluginLoggedIn = true;
    open();
    auto* login = show<FaceBookLoginLayer>(gametag::kFacebookLogin);
    EXPECT_FALSE(login->actionButton()->isVisible());
}

// ------------------------------------------------------------------ Facebook share

TEST_F(SocialScreens, TwoSharesOnOneDayPayOnceAndTheNextDayPaysAgain) {
    useUpCoinVideos();
    // The same menu button that opens the login pop-up for a logged-out player leads to the share
    // once the plug-in reports a login.
    pluginLoggedIn = true;
    open();
    tap(gameButton("Button_7"));  // logged in to Facebook: the menu offers the share
    auto* share = dynamic_cast<FaceBookShareLayer*>(game->getChildByTag(gametag::kFacebookShare));
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(share->actionButton()->isVisible()) << "the share button is offered to a logged-in player";
    EXPECT_EQ(share->actionButton()->getNormalFile(), "picLaguages/1/share.png");
    h.advance(1.0);

    const std::string finish = AchievementSystem::taskFinishKey(SHARE_FACEBOOK_TASK);
    EXPECT_EQ(finish, "SHARE_FACEBOOK_FINISH");
    tap(share->actionButton());
    EXPECT_EQ(count("facebookShare()"), 1);
    SDKUtil::OnGetHasResponse(1, 0);
    const int today = qv::Calendar::getInstance().dayOfYear();
    EXPECT_EQ(state::Coin.get(), 20);
    // The stored number is the day of the year from which a share pays again. If today is 100, the
    // first share stores 101, a second one on day 100 pays nothing, and the share on day 101 pays
    // and stores 102, which is today + 2.
    EXPECT_EQ(state::ShareCoinReady.get(), today + 1);
    EXPECT_TRUE(state::taskFinished(finish).get());
    h.advance(4.0);
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookShare), nullptr);

    share = show<FaceBookShareLayer>(gametag::kFacebookShare);
    tap(share->actionButton());
    // The answer is a success again, so it is the stored day that withholds the coins and not a
    // failed share.
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(state::Coin.get(), 20) << "the second share of the day pays nothing";
    h.advance(0.3);
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookShare), nullptr) << "but the pop-up closes";

    // Moves the calendar by 86,400 seconds, one day, without running any frames.
    qv::Calendar::getInstance().advance(24 * 3600);
    // Left over from the first day, the flag would let the last check pass even if the new share
    // did not finish the task.
    state::taskFinished(finish).set(false);  // the new day's tasks
    share = show<FaceBookShareLayer>(gametag::kFacebookShare);
    tap(share->actionButton());
    SDKUtil::OnGetHasResponse(1, 0);
    // The first day's 20 and the second day's 20.
    EXPECT_EQ(state::Coin.get(), 40);
    EXPECT_EQ(state::ShareCoinReady.get(), today + 2);
    EXPECT_TRUE(state::taskFinished(finish).get());
}

TEST_F(SocialScreens, ClosingTheMenuClosesItsFacebookPopUpWithItsAnimation) {
    useUpCoinVideos();
    open();
    tap(gameButton("Button_7"));
    auto* login = game->getChildByTag(gametag::kFacebookLogin);
    ASSERT_NE(login, nullptr);
    h.advance(1.0);
    // The button is a toggle: the second tap closes the menu, and the pop-up opened from it goes
    // along.
    tap(gameButton("Button_7"));
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookLogin), login) << "closing, not removed at once";
    h.advance(0.3);
    EXPECT_EQ(game->getChildByTag(gametag::kFacebookLogin), nullptr);
}

// ------------------------------------------------------------------ settings

TEST_F(SocialScreens, TheMusicButtonTwiceRestoresTheMusicAndItsPicture) {
    // With six stars the settings ask for their native ad, which the checks on showNative(7) below
    // rely on.
    state::Star_Number.set(6);
    open();
    qv::AudioEngine::getInstance().playBackgroundMusic("music.ogg");
    tap(gameButton("Button_7"));
    h.advance(0.5);
    tap(gameButton("Button_7_5"));
    auto* settings = dynamic_cast<SetLayer*>(game->getChildByTag(gametag::kSettings));
    ASSERT_NE(settings, nullptr);
    // Together with the 0.2 s that follow, this brackets the end of the opening: no request after
    // about 0.9 s, one request after about 1.1 s.
    h.advance(0.9);
    EXPECT_EQ(count("showNative(7)"), 0) << "the settings' native ad waits for the end of the opening";
    h.advance(0.2);
    EXPECT_EQ(count("showNative(7)"), 1);

    Button* music = button(settings, "Button_8_0_0");
    EXPECT_EQ(music->getNormalFile(), "setMusic.png");
    tap(music);
    EXPECT_FALSE(state::musicOn.get());
    EXPECT_EQ(music->getNormalFile(), "setNoMusic.png");
    EXPECT_EQ(countAudio("pause"), 1);
    EXPECT_EQ(countAudio("resume"), 0);
    tap(music);
    EXPECT_TRUE(state::musicOn.get());
    EXPECT_EQ(music->getNormalFile(), "setMusic.png");
    // The pressed picture must change along with the normal one, or holding the button would show
    // the old state.
    EXPECT_EQ(music->getPressedFile(), "setMusic.png");
    EXPECT_EQ(countAudio("pause"), 1);
    EXPECT_EQ(countAudio("resume"), 1);
    EXPECT_EQ(countAudio("stopMusic"), 0) << "paused and resumed, never stopped";

    tap(button(settings, "Button_16"));
    // The ad is hidden by the tap itself, before the closing animation has run.
    EXPECT_EQ(count("hideNative(7)"), 1);

    // Music the player switched off stays off when the app comes back to the foreground.
    h.advance(0.3);
    settings = show<SetLayer>(gametag::kSettings);
    tap(button(settings, "Button_8_0_0"));
    // The presses above have left pauses and a resume in the log. Clearing it makes the next count
    // cover only the trip to the background and back.
    h.audio().clear();
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(countAudio("resume"), 0);
}

TEST_F(SocialScreens, WithTheSoundSwitchedOffEveryButtonFallsSilent) {
    open();
    auto* settings = show<SetLayer>(gametag::kSettings);
    Button* sound = button(settings, "Button_8_0");
    h.audio().clear();
    tap(sound);
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1) << "the press that switches off still sounds";
    EXPECT_FALSE(state::soundOn.get());
    EXPECT_EQ(sound->getNormalFile(), "setNoSound.png");
    EXPECT_EQ(countAudio("stopAll"), 1) << "what still plays is stopped";

    h.audio().clear();
    tap(button(settings, "Button_8_0_0"));  // the settings' own buttons
    // Two presses return the music to where it was, and both must be silent.
    tap(button(settings, "Button_8_0_0"));
    tap(button(settings, "Button_16"));
    h.advance(0.3);
    tap(gameButton("Button_7"));  // the game screen's, and the pop-ups they open
    h.advance(1.0);
    tap(gameButton("Button_7_4"));
    h.advance(1.0);
    auto* more = game->getChildByTag(gametag::kMoreGames);
    ASSERT_NE(more, nullptr);
    tap(button(more, "Button_8"));
    h.advance(0.3);
    tap(game->resetButton());
    // Covers everything since the log was cleared: the settings' buttons, the menu, the more-games
    // panel and the reset button.
    EXPECT_EQ(h.audio().countEffects(".ogg"), 0);
    EXPECT_EQ(h.audio().countEffects(".mp3"), 0);

    settings = show<SetLayer>(gametag::kSettings);
    tap(button(settings, "Button_8_0"));
    EXPECT_TRUE(state::soundOn.get());
    // The earlier pointer belongs to the settings that were closed, so the button has to be looked
    // up again in the new layer.
    sound = button(settings, "Button_8_0");
    EXPECT_EQ(sound->getNormalFile(), "setSound.png");
    // Cleared after the switch, so the test does not say whether the press that turns the sound on
    // is heard itself.
    h.audio().clear();
    tap(button(settings, "Button_8_0_0"));
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
}

TEST_F(SocialScreens, TheSwitchesHoldAfterARestart) {
    GameHarness::Options first;
    // Without this the first harness's folder could not serve as the stored state of the second.
    first.keepDataDir = true;
    std::filesystem::path dir;
    {
        // The inner scope ends the first run before the second harness opens the same folder. The
        // game pointer is stale from the closing brace until it is assigned again.
        GameHarness h1(first);
        game = open(h1);
        // Added by hand because show would advance the fixture's harness and not this one.
        auto* settings = SetLayer::create();
        game->addChild(settings, zorder::kMenuPopup, gametag::kSettings);
        h1.advance(1.05);
        tap(button(settings, "Button_8_0_0"), h1);
        tap(button(settings, "Button_8_0"), h1);
        dir = h1.dataDir();
    }
    GameHarness::Options second;
    second.dataDir = dir;
    GameHarness h2(second);
    game = open(h2);
    auto* settings = SetLayer::create();
    game->addChild(settings, zorder::kMenuPopup, gametag::kSettings);
    EXPECT_FALSE(state::musicOn.get());
    EXPECT_FALSE(state::soundOn.get());
    // No time has passed since the layer was added: the pictures follow the stored switches from
    // the start and need no tap.
    EXPECT_EQ(button(settings, "Button_8_0_0")->getNormalFile(), "setNoMusic.png");
    EXPECT_EQ(button(settings, "Button_8_0")->getNormalFile(), "setNoSound.png");
    // The first harness was told to keep the folder, so removing it falls to the test.
    std::filesystem::remove_all(dir);
}

TEST_F(SocialScreens, TheFacebookButtonOfTheSettingsLogsOutOnlyALoggedInPlayer) {
    open();
    auto* settings = show<SetLayer>(gametag::kSettings);
    Button* fb = button(settings, "Button_8");
    // Despite its name, this picture stands for a player who is logged out. A logged-in player
    // sees another one.
    EXPECT_EQ(fb->getNormalFile(), "facebookLogout.png");
    tap(fb);
    EXPECT_EQ(count("facebookLoginOut()"), 0);
    tap(button(settings, "Button_16"));
    h.advance(0.3);

    pluginLoggedIn = true;
    settings = show<SetLayer>(gametag::kSettings);
    fb = button(settings, "Button_8");
    EXPECT_NE(fb->getNormalFile(), "facebookLogout.png");
    tap(fb);
    EXPECT_EQ(count("facebookLoginOut()"), 1);
    // The plug-in double still reports a login here, so the picture changes because of the tap and
    // not because the plug-in was asked again.
    EXPECT_EQ(fb->getNormalFile(), "facebookLogout.png");
}

TEST_F(SocialScreens, TheBackKeyRemovesTheSettingsAtOnce) {
    open();
    show<SetLayer>(gametag::kSettings);
    h.key(qv::KeyCode::BACK);
    // One frame is enough: the back key skips the 0.3 s animation that the close button plays, so
    // the closing flag is not left up either.
    h.frames(1);
    EXPECT_EQ(game->getChildByTag(gametag::kSettings), nullptr);
    EXPECT_FALSE(game->isPopupClosing());
}

// ------------------------------------------------------------------ rating

TEST_F(SocialScreens, AfterAWinWithTheRatingTimerRunOutTheRatingPopUpLeadsToTheVictoryScreen) {
    state::Star_Number.set(6);
    // The stored value that makes the rating invitation due. With it a win brings up the rating
    // pop-up where the victory screen would otherwise be expected.
    state::Rate_Times.set(600);
    open();
    game->board()->winAction();
    h.advance(2.05);
    auto* rate = childOf<RateLayer>(game);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getLocalZOrder(), zorder::kPopup);
    EXPECT_EQ(game->getChildByTag(gametag::kWin), nullptr);
    EXPECT_EQ(count("showNative(6)"), 1);
    EXPECT_EQ(rate->rateButton()->getNormalFile(), "picLaguages/1/ok.png");
    h.advance(1.0);

    tap(rate->rateButton());
    EXPECT_EQ(count("toRate()"), 1);
    // Longer than the 0.3 s closing time, so a pop-up that had begun to close would be gone by
    // now.
    h.advance(0.5);
    EXPECT_EQ(childOf<RateLayer>(game), rate) << "rating leaves the pop-up open";

    tap(button(rate, "Button_16"));
    EXPECT_EQ(count("hideNative(6)"), 1);
    EXPECT_TRUE(game->isPopupClosing());
    h.advance(0.3);
    EXPECT_EQ(childOf<RateLayer>(game), nullptr);
    EXPECT_FALSE(game->isPopupClosing());
    // The victory screen is held back until the rating pop-up has finished closing, and only then
    // is the progress stored.
    EXPECT_NE(game->getChildByTag(gametag::kWin), nullptr) << "the victory screen follows";
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 1) << "and records the level";
}

TEST_F(SocialScreens, LeavingTheLevelWithTheRatingPopUpOpenKeepsTheWin) {
    state::Rate_Times.set(600);
    open();
    game->board()->winAction();
    h.advance(2.05);
    ASSERT_NE(childOf<RateLayer>(game), nullptr);
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 0) << "the victory screen records it, later";
    // Unlike the settings, the rating pop-up does not take the back key for itself.
    h.key(qv::KeyCode::BACK);  // the rating pop-up stays; the back key leaves the level
    h.frames(3);
    EXPECT_EQ(h.gameScene(), nullptr);
    // The victory screen never appeared, so leaving the level has to store the win in its place:
    // progress goes from 0 to 1, and the star is counted as well.
    EXPECT_EQ(state::sceneProgress(Easy, 0).get(), 1);
    EXPECT_EQ(state::Star_Number.get(), 1);
}

// ------------------------------------------------------------------ more games

TEST_F(SocialScreens, TheMoreGamesPictureGivesWayOnlyToANativeAdOfAPlayerWithSixStars) {
    struct Case {
        bool nativeReady;
        int stars;
        bool pictureShown;
    };
    // Both conditions are needed. Ten stars without a ready ad keep the picture, a ready ad at 5
    // stars does too, and at 6 stars the ad takes over, which puts the limit between 5 and 6.
    const Case cases[] = {{false, 10, true}, {true, 5, true}, {true, 6, false}, {false, 0, true}};
    open();
    for (const Case& c : cases) {
        answers.hasNative = c.nativeReady;
        state::Star_Number.set(c.stars);
        auto* more = show<MoreGame>(gametag::kMoreGames);
        for (const char* n : {"daqiao_7", "dershikexingxing_3", "Button_8"})
            EXPECT_EQ(shown(more, n), c.pictureShown)
                << n << " with " << c.stars << " stars, native " << c.nativeReady;
        // Removed directly, without the closing animation, so the next case starts with no panel
        // on the screen. The ad must be hidden on this way out too.
        game->removeChild(more);
    }
    // Only the cases with 10 and 6 stars ask. The one with 10 asks although no ad is ready and
    // then keeps its picture.
    EXPECT_EQ(count("showNative(10)"), 2) << "the ad is asked for above 5 stars only";
    EXPECT_EQ(count("hideNative(10)"), 2);
}

TEST_F(SocialScreens, TheMoreGamesButtonClosesThePanel) {
    open();
    auto* more = show<MoreGame>(gametag::kMoreGames);
    // The button can be tapped because no native ad has replaced the picture; when one does, this
    // button is hidden with it.
    tap(button(more, "Button_8"));
    EXPECT_TRUE(game->isPopupClosing());
    h.advance(0.3);
    EXPECT_EQ(game->getChildByTag(gametag::kMoreGames), nullptr);
}

// ------------------------------------------------------------------ the home screen

class HomeSocial : public SocialScreens {
protected:
    OutScene* openHome() {
        AppDelegate::configureEngine();
        // No mode selection in the way.
        qv::Director::getInstance()->replaceScene(
            OutScene::createScene({HomeDestination::Opening::Nothing, 0, 0, ""}));
        // The scene change is only pending after replaceScene, so frames must run before the
        // running scene is the new one.
        h.frames(2);
        qv::Scene* s = h.runningScene();
        // The home screen is expected as the first child of its scene. Anything else gives null,
        // which the tests assert on before they go further.
        home = s && !s->getChildren().empty() ? dynamic_cast<OutScene*>(s->getChildren()[0]) : nullptr;
        h.advance(0.5);
        return home;
    }
    qv::Node* homeButton(const char* name) const { return qv::ui::seekNodeByName(home, name); }
    OutScene* home = nullptr;
};

TEST_F(HomeSocial, TheFacebookButtonLogsInOnceThenSharesOnceADay) {
    ASSERT_NE(openHome(), nullptr);
    tap(homeButton("Button_2_0_0_1"));
    EXPECT_TRUE(h.logged("toLoginLayer"));
    auto* login = dynamic_cast<FaceBookLoginLayer*>(home->getChildByTag(LAYER_FB_LOGIN));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getLocalZOrder(), zorder::kPopup);
    h.advance(1.05);
    tap(login->actionButton());
    ASSERT_EQ(count("facebookLogin()"), 1);
    // Set only after the tap. Any earlier, the login button would have found a login already
    // reported and asked for nothing. From here on the home button opens the share pop-up,
    // although pluginLoggedIn stays false.
    answers.facebookLogin = true;  // the SDK now reports the login
    SDKUtil::OnGetHasResponse(1, 0);
    EXPECT_EQ(state::Coin.get(), 50);
    h.advance(4.0);
    EXPECT_EQ(home->getChildByTag(LAYER_FB_LOGIN), nullptr);

    for (int share = 0; share < 2; ++share) {
        tap(homeButton("Button_2_0_0_1"));
        auto* layer = dynamic_cast<FaceBookShareLayer*>(home->getChildByTag(LAYER_FB_SHARE));
        ASSERT_NE(layer, nullptr) << "share " << share;
        h.advance(1.05);
        tap(layer->actionButton());
        SDKUtil::OnGetHasResponse(1, 0);
        // The same total holds in both rounds: 50 from the login and 20 from the first share, with
        // nothing added by the second.
        EXPECT_EQ(state::Coin.get(), 70) << "share " << share << " pays only the first time today";
        // Leaves the pop-up time to close, so the next round opens a new one from the home button.
        h.advance(4.0);
        EXPECT_EQ(home->getChildByTag(LAYER_FB_SHARE), nullptr);
    }
    EXPECT_TRUE(h.logged("toShareLayer"));
    EXPECT_EQ(count("facebookShare()"), 2);
}

TEST_F(HomeSocial, TheSettingsAndMoreGamesOpenFromTheHomeScreen) {
    ASSERT_NE(openHome(), nullptr);
    tap(homeButton("Button_2_0_0_0"));
    auto* settings = dynamic_cast<SetLayer*>(home->getChildByTag(LAYER_SETTINGS));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLocalZOrder(), zorder::kPopup);
    h.advance(1.05);
    tap(button(settings, "Button_8_0_0"));
    tap(button(settings, "Button_8_0"));
    EXPECT_FALSE(state::musicOn.get());
    EXPECT_FALSE(state::soundOn.get());
    tap(button(settings, "Button_16"));
    h.advance(0.3);
    EXPECT_EQ(home->getChildByTag(LAYER_SETTINGS), nullptr);

    // Drops the sounds made before and during the switching off, so the count below covers only
    // the opening of the more-games panel.
    h.audio().clear();
    tap(homeButton("Button_2_0_0"));
    auto* more = dynamic_cast<MoreGame*>(home->getChildByTag(LAYER_MORE_GAMES));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(h.audio().countEffects(".ogg"), 0) << "with the sound off the home screen is silent too";
}

}  // namespace
