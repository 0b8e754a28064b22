// The game screen's controls, touched where the player sees them.
#include <gtest/gtest.h>

#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/puzzle/BlockCell.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "tests/support/GameHarness.h"

namespace {

using qv::ui::Button;

// Drives the real game screen through a GameHarness. A test stores its coins and opens a level,
// taps buttons at their place on the screen, and then reads back the stored state, the board, the
// visible nodes and the sounds played. Because input goes through taps and keys, whatever covers,
// hides or guards a control takes part in the result. A level must be opened first, since the
// lookup and counting helpers work on the GameScene it returns. HintPrice reuses the fixture with
// a sale time as its parameter, and TestPopup supplies a layer that covers the screen.
class GameScreen : public ::testing::Test {
protected:
    // The coins are stored before the level opens, so the screen starts with them. Scene numbers
    // count from 0 and level numbers from 1.
    GameScene* open(int coins = 0, Difficulty mode = Easy, int scene = 0, int level = 1) {
        state::Coin.set(coins);
        GameScene* g = h.openLevel(mode, scene, level);
        h.advance(0.3);  // the transition picture has shrunk away
        return g;
    }
    Button* button(GameScene* g, const char* name) {
        return qv::ui::seekByName<Button>(g->buttonPanel(), name);
    }
    // Taps the button's centre instead of calling its handler, so a pop-up above it or a guard can
    // still stop the press. The name must be that of a button on the button panel.
    void press(GameScene* g, const char* name) { h.tap(h.centreOf(button(g, name))); }
    // Walks the colour list by position, not by colour value, and adds 1 for each entry whose hint
    // is showing.
    int revealedColours(GameScene* g) {
        int n = 0;
        for (size_t j = 0; j < g->board()->state().mapColors().size(); ++j)
            n += g->board()->state().colorHinted(int(j));
        return n;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // harness.
    GameHarness h;
};

TEST_F(GameScreen, ShowsTheLevelAndTheCoinsEveryFrame) {
    GameScene* g = open(120, Easy, 2, 17);
    ASSERT_NE(g, nullptr);
    // Scene 2 counts from 0 and is shown from 1, hence "3-17" for scene 2, level 17.
    EXPECT_EQ(g->levelLabel()->getString(), "3-17");
    EXPECT_EQ(g->coinLabel()->getString(), "120");
    // The stored value is changed behind the screen's back; one frame must be enough for the label
    // to follow.
    state::Coin.set(95);
    h.frames(1);
    EXPECT_EQ(g->coinLabel()->getString(), "95");
    EXPECT_EQ(state::lastHard.get(), Easy);
    EXPECT_EQ(state::lastScene.get(), 2);
}

TEST_F(GameScreen, SkipNeedsFiftyCoinsAndThenSolvesTheLevel) {
    // One coin short of the price: the tap must take nothing and leave the board open to touches.
    GameScene* g = open(49);
    press(g, "Button_7_0");
    EXPECT_EQ(state::Coin.get(), 49);
    EXPECT_TRUE(g->board()->isTouchEnabled());
    state::Coin.set(50);
    press(g, "Button_7_0");
    EXPECT_EQ(state::Coin.get(), 0);
    EXPECT_TRUE(g->touchBlocker()->isVisible());
    // Waits 0.2 s, then one second for each colour, plus 0.1 s of margin; a board with three
    // colours gets 3.3 s.
    h.advance(0.2 + g->board()->state().colorCount() * 1.0 + 0.1);
    EXPECT_FALSE(g->board()->touchBar()->isVisible());  // completed
    EXPECT_FALSE(g->buttonPanel()->isVisible());
}

TEST_F(GameScreen, APaidHintCostsTwentyFiveRevealsInColourListOrderAndIsFreeWhenNothingIsLeft) {
    // 200 coins pay for eight hints at 25 each, so the loop needs a level with no more than eight
    // colours.
    GameScene* g = open(200);
    EXPECT_EQ(g->hintPrice(), 25);
    int colours = 0;
    for (int c : g->board()->state().mapColors()) colours += c != 0;
    for (int i = 1; i <= colours; ++i) {
        press(g, "Button_7_1");
        EXPECT_EQ(state::Coin.get(), 200 - 25 * i);
        EXPECT_EQ(revealedColours(g), i);
        // The count alone would accept any order; this pins the i-th hint to entry i - 1 of the
        // list.
        EXPECT_TRUE(g->board()->state().colorHinted(i - 1)) << "hints follow the board's colour list";
    }
    press(g, "Button_7_1");  // nothing left to reveal
    EXPECT_EQ(state::Coin.get(), 200 - 25 * colours);
    // The expected progress stops at 3. On a level with fewer colours it also shows that the free
    // press was not counted: two colours give 2, not 3.
    EXPECT_EQ(AchievementSystem::getInstance()->getTaskInformation(USE_TIPS_TASK).progress,
              std::min(colours, 3));
}

TEST_F(GameScreen, WithTooFewCoinsAHintRevealsNothing) {
    // One coin below the full price of 25.
    GameScene* g = open(24);
    press(g, "Button_7_1");
    EXPECT_EQ(state::Coin.get(), 24);
    EXPECT_EQ(revealedColours(g), 0);
}

// One row of the price table: the stored sale time in seconds and the price expected for it.
struct SaleCase {
    int saleSeconds;
    int price;
};

class HintPrice : public GameScreen, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(HintPrice, IsHalvedWithinTheHourAfterTheSaleWasWon) {
    // The sale time is stored before the schedule starts and the screen opens, so both begin with
    // the value under test.
    state::Sale_Times.set(GetParam().saleSeconds);
    GlobalSchedule::start(1.0f, 0.0f);
    GameScene* g = open(100);
    EXPECT_EQ(g->hintPrice(), GetParam().price);
    press(g, "Button_7_1");
    EXPECT_EQ(state::Coin.get(), 100 - GetParam().price);
    // The schedule is started and stopped through static calls and does not belong to the fixture,
    // so it is stopped here to keep it from running on into the next test.
    GlobalSchedule::stop();
}

// Half of 25 is rounded down to 12. The values 3599 and 3600 sit on either side of the limit: the
// last second of the hour is still cheap, the full hour is not.
INSTANTIATE_TEST_SUITE_P(Timer, HintPrice,
                         ::testing::Values(SaleCase{0, 12}, SaleCase{3599, 12}, SaleCase{3600, 25}));

TEST_F(GameScreen, TheMenuFoldsOutItsFourButtonsAndFoldsThemBack) {
    GameScene* g = open();
    const char* folded[] = {"Button_7_2", "Button_7_3", "Button_7_4", "Button_7_5"};
    for (const char* n : folded) EXPECT_FALSE(button(g, n)->isVisible()) << n;
    press(g, "Button_7");
    EXPECT_TRUE(g->menu().isOpen());
    for (const char* n : folded) EXPECT_TRUE(button(g, n)->isVisible()) << n;
    // The skip and hint buttons give way while the menu is open and return when it folds.
    EXPECT_FALSE(button(g, "Button_7_0")->isVisible());
    EXPECT_FALSE(button(g, "Button_7_1")->isVisible());
    // With a coin video available the menu opens the video-coin pop-up.
    EXPECT_NE(dynamic_cast<VideoCoinLayer*>(g->getChildByTag(gametag::kVideoCoins)), nullptr);
    h.advance(1.0);
    press(g, "Button_7");
    EXPECT_FALSE(g->menu().isOpen());
    for (const char* n : folded) EXPECT_FALSE(button(g, n)->isVisible()) << n;
    EXPECT_TRUE(button(g, "Button_7_0")->isVisible());
    // One sound for each of the two presses; the pop-up that opened in between added none.
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 2);
}

TEST_F(GameScreen, GuardedButtonsAreSilentAndIdleWhileAPopupCloses) {
    GameScene* g = open();
    // The flag is set by hand with no pop-up present, so only the guard itself can stop the press.
    g->setPopupClosing(true);
    press(g, "Button_7");
    EXPECT_FALSE(g->menu().isOpen());
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 0);
    // The reset button is not guarded.
    h.tap(h.centreOf(g->resetButton()));
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
}

TEST_F(GameScreen, ResetEmptiesTheBoard) {
    GameScene* g = open();
    g->board()->nextLevelAction();
    h.advance(1.0);  // the first piece has landed
    ASSERT_GT(g->board()->state().colorCount(), 0);
    // Touches are blocked while the level solves itself; once a new level starts, reset works.
    g->ShowMap();
    h.frames(1);
    h.tap(h.centreOf(g->resetButton()));
    // The reset is a short phase of its own: it is on right after the tap and over within 0.2 s.
    EXPECT_TRUE(g->board()->isReturning());
    h.advance(0.2);
    EXPECT_FALSE(g->board()->isReturning());
}

TEST_F(GameScreen, TheBackKeyLeavesForTheLevelSelectionOfTheScene) {
    GameScene* g = open(0, Easy, 1, 12);
    h.key(qv::KeyCode::BACK);
    h.frames(1);
    // Only the pointer is compared; the old screen is not used again once the key has left it.
    EXPECT_NE(h.gameScene(), g);
    qv::Node* home = h.navigator().runningScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->getChildByTag(LAYER_LEVELS), nullptr);
    // Both layers are checked because the home screen can be at either step: the levels must be
    // showing, not the choice of difficulty.
    EXPECT_EQ(home->getChildByTag(LAYER_DIFFICULTY), nullptr);
}

// A pop-up of the menu that closes with a half-second animation.
class TestPopup : public BaseLayer {
public:
    static TestPopup* create() { return qv::createAndInit<TestPopup>(); }
    // The base layer must be set up first; if that fails, the closing settings are not applied and
    // the failure is passed on.
    bool init() override {
        if (!BaseLayer::init()) return false;
        setCloseDelay(0.5f);
        setClosingFlag(ClosingFlag::GameScreenOnly);
        return true;
    }
};

TEST_F(GameScreen, ClosingTheMenuClosesItsPopupWithTheClosingProtocol) {
    GameScene* g = open();
    press(g, "Button_7");  // opens the video-coin pop-up beside the menu
    ASSERT_NE(g->getChildByTag(gametag::kVideoCoins), nullptr);
    h.advance(1.0);
    press(g, "Button_7");  // closes the menu, and with it the pop-up
    EXPECT_TRUE(g->isPopupClosing());
    // The pop-up stays a child of the screen while it closes, which is why the flag is needed to
    // hold back the guarded buttons.
    ASSERT_NE(g->getChildByTag(gametag::kVideoCoins), nullptr);
    // While it closes the guarded menu button neither sounds nor acts.
    int sounds = h.audio().countEffects("button.ogg");
    press(g, "Button_7");
    EXPECT_EQ(h.audio().countEffects("button.ogg"), sounds);
    EXPECT_FALSE(g->menu().isOpen());
    // Long enough for the closing to end: the flag clears, the pop-up is removed and the menu
    // button works again.
    h.advance(2.0);
    EXPECT_FALSE(g->isPopupClosing());
    EXPECT_EQ(g->getChildByTag(gametag::kVideoCoins), nullptr);
    press(g, "Button_7");
    EXPECT_TRUE(g->menu().isOpen());
}

TEST_F(GameScreen, APopupSwallowsTouchesMeantForTheScreenBeneath) {
    GameScene* g = open(100);
    g->addChild(TestPopup::create(), 10000, 7);
    h.frames(1);
    press(g, "Button_7_1");  // the paid hint, under the pop-up's dimmed area
    // 100 coins would easily pay for a hint at 25, so an unchanged count means the tap never
    // reached the button, not that the hint was refused.
    EXPECT_EQ(state::Coin.get(), 100);
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 0);
}

TEST_F(GameScreen, TheBackKeyRemovesOnePopupAtATimeAndClearsTheClosingFlag) {
    GameScene* g = open();
    g->addChild(qv::Node::create(), 2000, 5);   // a pop-up of the menu (settings)
    g->addChild(qv::Node::create(), 10000, 7);  // the task screen
    // Set by hand so that the check after the first key press shows the key clearing it.
    g->setPopupClosing(true);
    h.key(qv::KeyCode::BACK);  // the task screen, drawn over the menu's pop-up
    EXPECT_EQ(g->getChildByTag(7), nullptr);
    EXPECT_NE(g->getChildByTag(5), nullptr);
    EXPECT_FALSE(g->isPopupClosing());
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(g->getChildByTag(5), nullptr);
    // The second press used itself up on the remaining pop-up, so the game screen is still the
    // same one.
    EXPECT_EQ(h.gameScene(), g);
}

}  // namespace
