// The road to a level: mode selection, scene selection, level selection and unlocking, as
// the player touches them.
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"
#include "tests/game/navigation/NavigationFixture.h"

namespace {

using qv::ui::TextBMFont;

std::string text(qv::Node* root, const char* name) {
    auto* t = qv::ui::seekByName<TextBMFont>(root, name);
    return t ? t->getString() : "<none>";
}

// ------------------------------------------------------------------ mode selection

TEST_F(Navigation, TheModesTakeNoTouchForHalfASecondThenEasyOpensItsScenes) {
    openHome();
    auto* m = layer<DifficultyLayer>(LAYER_DIFFICULTY);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(state::sceneLocked(Easy, 0).get());
    // The first touch lands 0.3 s after the screen opens, inside the half second in which touches
    // are ignored. The next steps bring the clock to 0.6 s, where the same touch counts.
    h.advance(0.3);
    touch(m->find("mode1"));
    h.advance(0.1);
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 0);
    h.advance(0.2);
    touch(m->find("mode1"));
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
    EXPECT_EQ(count(R"(dataPoint("changjing_yemian_touch","1","1"))"), 1);
    // The accepted touch swaps the layers after a short delay, so both halves are checked: the
    // mode selection has gone and the scene selection stands under its own tag.
    h.advance(0.7);
    EXPECT_EQ(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);
    auto* list = layer<DifficultyLevel>(LAYER_SCENES);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode(), Easy);
    EXPECT_EQ(list->modeTitle(), "Easy");
    // The mode selection's press used the guard: the scene selection sends no event of its own.
    EXPECT_EQ(countStarting(R"(dataPoint("changjing_yemian",)"), 0);
}

TEST_F(Navigation, EachModeShowsItsFinishedScenesItsLockAndTheMarkerOfTheModePlayedLast) {
    state::sceneMedal(Normal, 0).set(true);
    // Two medals in Normal make its "2/5"; the count comes from the medals, not from how many
    // scenes are open.
    state::sceneMedal(Normal, 3).set(true);
    // A mode's lock is the lock of its first scene. Easy's is open from the start, so after this
    // line Hard and VeryHard, i >= 2, still show theirs.
    state::sceneLocked(Normal, 0).set(false);
    state::lastHard.set(Normal);
    DifficultyLayer* m = modes();
    const char* finished[] = {"0/5", "2/5", "0/5", "0/5"};
    for (int i = 0; i < 4; ++i) {
        qv::Node* node = m->find("mode" + std::to_string(i + 1));
        EXPECT_EQ(text(node, "BitmapFontLabel_2"), finished[i]) << i;
        EXPECT_EQ(qv::ui::seekNodeByName(node, "shangciyouwan_0")->isVisible(), i == 1) << i;
        EXPECT_EQ(qv::ui::seekNodeByName(node, "weijiesuo_1")->isVisible(), i >= 2) << i;
    }
}

TEST_F(Navigation, InChineseTheTitleHandedOnIsTheModesPicture) {
    h.launch();  // "Language" follows the device at start-up
    // The order matters: set before launch, the value would be overwritten by the device's
    // language.
    state::Language.set(0);
    ASSERT_TRUE(h.runUntilLoaded());
    auto* m = layer<DifficultyLayer>(LAYER_DIFFICULTY);
    ASSERT_NE(m, nullptr);
    // With Language at 0 the title is the path of an image; in English the same call gives a text
    // such as "Easy". Code that takes a title has to cope with both forms.
    EXPECT_EQ(m->modeTitle(Hard), "CSBs/01shouye/kuannanmoshi2.png");
}

TEST_F(Navigation, ALockedModeOpensTheUnlockPopupWhichNeedsAThousandCoins) {
    // One coin short of the price, to test the boundary from below.
    state::Coin.set(999);
    DifficultyLayer* m = modes();
    touch(m->find("mode2"));
    h.advance(0.6);
    auto* unlock = layer<UnlockLayer>(LAYER_UNLOCK);
    ASSERT_NE(unlock, nullptr);
    // Unlocking a mode means unlocking its scene 0, so the pop-up is opened for that scene.
    EXPECT_EQ(unlock->sceneIndex(), 0);
    EXPECT_NE(layer<DifficultyLayer>(LAYER_DIFFICULTY), nullptr);  // still there beneath
    auto* button = qv::ui::seekByName<qv::ui::Button>(unlock->panel(), "Button_8");
    ASSERT_NE(button, nullptr);

    // Counts the "reflashScene" notifications sent while the pop-up is in use. Unlocking a mode is
    // expected to send none.
    int reflashes = 0;
    // The observer needs a node as its target, and the RefPtr keeps that node alive for the length
    // of the test.
    qv::RefPtr<qv::Node> probe(qv::Node::create());
    qv::NotificationCenter::getInstance()->addObserver(
        probe.get(), [&](qv::Ref*) { ++reflashes; }, "reflashScene");
    // With 999 coins the purchase is refused as a whole: the lock, the coins and the open pop-up
    // all stay as they were, and the player can try again.
    touch(button);
    EXPECT_TRUE(state::sceneLocked(Normal, 0).get());
    EXPECT_EQ(state::Coin.get(), 999);
    EXPECT_FALSE(unlock->isClosing());

    // Exactly the price is enough: 1000 - 1000 leaves 0, and the lock goes in the same touch.
    state::Coin.set(1000);
    touch(button);
    EXPECT_FALSE(state::sceneLocked(Normal, 0).get());
    EXPECT_EQ(state::Coin.get(), 0);
    EXPECT_EQ(count(R"(UMUserAgent("use","unlocking_mode2",1,500))"), 1);
    EXPECT_EQ(reflashes, 0);
    EXPECT_EQ(state::achievementProgress("NORMAL_SCENE_ACHIEVE").get(), 1);
    h.advance(0.7);
    EXPECT_EQ(layer<UnlockLayer>(LAYER_UNLOCK), nullptr);
    // The mode selection was not reopened: the same layer beneath the pop-up has hidden its lock
    // picture by itself.
    EXPECT_FALSE(qv::ui::seekNodeByName(m->find("mode2"), "weijiesuo_1")->isVisible());
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns.
    qv::NotificationCenter::getInstance()->removeAllObservers(probe.get());
}

TEST_F(Navigation, TheUnlockPopupIgnoresTouchesForHalfASecondAndItsCloseButtonChangesNothing) {
    // Plenty of coins, so an unchanged purse proves that the touch was ignored and not that the
    // purchase was too dear.
    state::Coin.set(5000);
    OutScene* o = openHome();
    auto* unlock = UnlockLayer::createByDifficulty(Hard, 3);
    o->addChild(unlock, zorder::kSelection, LAYER_UNLOCK);
    // One frame puts the pop-up on screen while its half second of ignored touches has barely
    // begun. Both buttons are tried in that time.
    h.frames(1);
    auto* buy = qv::ui::seekByName<qv::ui::Button>(unlock->panel(), "Button_8");
    auto* shut = qv::ui::seekByName<qv::ui::Button>(unlock->panel(), "Button_16");
    touch(buy);
    touch(shut);
    EXPECT_EQ(state::Coin.get(), 5000);
    EXPECT_FALSE(unlock->isClosing());
    h.advance(0.5);
    touch(shut);
    EXPECT_TRUE(unlock->isClosing());
    // Closing is animated: isClosing() turns true at the touch, and the layer leaves its parent
    // within these 0.8 s.
    h.advance(0.8);
    EXPECT_EQ(o->getChildByTag(LAYER_UNLOCK), nullptr);
    EXPECT_EQ(state::Coin.get(), 5000);
    EXPECT_TRUE(state::sceneLocked(Hard, 3).get());
}

// ------------------------------------------------------------------ scene selection

TEST_F(Navigation, SceneBadgesFollowTheLockAndTheMedal) {
    // The five Hard scenes cover the combinations: 0 and 4 locked as in a new store, 1 open
    // without a medal, 2 open with one, 3 locked with one.
    state::sceneLocked(Hard, 1).set(false);
    state::sceneLocked(Hard, 2).set(false);
    state::sceneMedal(Hard, 2).set(true);
    state::sceneMedal(Hard, 3).set(true);  // still locked: the lock wins
    const char* expected[] = {"CSBs/02shouye/suo.png", "CSBs/gonggong/jiangpai02 (2).png",
                              "CSBs/gonggong/jiangpai03.png", "CSBs/02shouye/suo.png",
                              "CSBs/02shouye/suo.png"};
    // The badge is worked out from the store alone, so no list has to be on screen.
    for (int s = 0; s < 5; ++s) EXPECT_STREQ(DifficultyLevel::badgePicture(Hard, s), expected[s]) << s;
}

TEST_F(Navigation, AFreshEasyListShowsSceneOneOpenTheRestLockedAndTheMarkerOnlyOnTheSceneLastPlayed) {
    state::sceneProgress(Hard, 2).set(50);
    // The marker needs both stored values to match. Easy's scene with index 2 shares the scene
    // number but not the mode, so it stays unmarked.
    state::lastHard.set(Hard);
    state::lastScene.set(2);
    OutScene* o = openHome();
    auto* easy = DifficultyLevel::createWithDifficulty(Easy, "Easy");
    auto* hard = DifficultyLevel::createWithDifficulty(Hard, "Hard");
    o->addChild(easy, zorder::kSelection, LAYER_SCENES);
    // Both lists are alive together, which shows that each reads the progress of its own mode:
    // "50/50" in Hard against "0/50" for the same scene in Easy.
    o->addChild(hard, zorder::kSelection);
    for (int s = 0; s < 5; ++s) {
        qv::Node* e = easy->find("changji" + std::to_string(s + 1));
        qv::Node* hd = hard->find("changji" + std::to_string(s + 1));
        EXPECT_FALSE(qv::ui::seekNodeByName(e, "shangciyouwan_0")->isVisible()) << s;
        EXPECT_EQ(qv::ui::seekNodeByName(hd, "shangciyouwan_0")->isVisible(), s == 2) << s;
        EXPECT_EQ(text(e, "BitmapFontLabel_2"), "0/50");
        EXPECT_EQ(text(hd, "BitmapFontLabel_2"), s == 2 ? "50/50" : "0/50");
    }
    auto* badge = dynamic_cast<qv::Sprite*>(qv::ui::seekNodeByName(easy->find("changji1"), "jiangpai_da_10"));
    ASSERT_NE(badge, nullptr);
    // Nothing in this test unlocks it: Easy's first scene is open in a new store, so a new player
    // has somewhere to begin.
    EXPECT_FALSE(state::sceneLocked(Easy, 0).get());
    EXPECT_STREQ(DifficultyLevel::badgePicture(Easy, 0), "CSBs/gonggong/jiangpai02 (2).png");
}

TEST_F(Navigation, ACoinUnlockOfASceneUpdatesTheOpenListWithOneLabelPerScene) {
    // Hard counts as open once its first scene is. The scene touched below, index 2, stays locked.
    state::sceneLocked(Hard, 0).set(false);
    // A scene costs 500 coins, half the price of a mode, so 700 leaves 200.
    state::Coin.set(700);
    DifficultyLevel* list = scenes(Hard);
    ASSERT_NE(list, nullptr);
    h.advance(0.5);
    qv::Node* third = list->find("changji3");
    touch(third);
    // Events count modes and scenes from one: Hard is 3, and the scene with index 2 is 3.
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian_touch","3","3"))"), 1);
    h.advance(0.6);
    auto* unlock = layer<UnlockLayer>(LAYER_UNLOCK);
    ASSERT_NE(unlock, nullptr);
    // A locked scene leaves the list open under the pop-up. The same object must still be there,
    // because the refresh after the purchase works on it.
    EXPECT_EQ(layer<DifficultyLevel>(LAYER_SCENES), list);

    touch(qv::ui::seekByName<qv::ui::Button>(unlock->panel(), "Button_8"));
    EXPECT_FALSE(state::sceneLocked(Hard, 2).get());
    EXPECT_EQ(state::Coin.get(), 200);
    EXPECT_EQ(count(R"(UMUserAgent("use","unlocking_scene3_3",1,500))"), 1);
    EXPECT_STREQ(DifficultyLevel::badgePicture(Hard, 2), "CSBs/gonggong/jiangpai02 (2).png");
    // The refresh replaced each scene's label rather than drawing a second one over it.
    for (int s = 0; s < 5; ++s) {
        qv::Node* e = list->find("changji" + std::to_string(s + 1));
        int labels = 0;
        // Each cast that succeeds adds 1, so a refresh that forgot to remove the old label would
        // give 2.
        for (qv::Node* c : e->getChildren()) labels += dynamic_cast<qv::Label*>(c) != nullptr;
        EXPECT_EQ(labels, 1) << s;
        auto* label = dynamic_cast<qv::Label*>(e->getChildByName("sceneName"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "SCENES" + std::to_string(s + 1));
    }
}

TEST_F(Navigation, AnOpenSceneStartsItsClosingFramesAndTheLevelsFollowASecondLater) {
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    h.advance(0.5);
    touch(list->find("changji1"));
    // The touch starts the closing frames at once, but the levels wait for the delay to end:
    // absent after 0.9 s, present after 1.1 s.
    EXPECT_TRUE(list->timeline()->isPlaying());
    h.advance(0.9);
    EXPECT_EQ(layer<LevelLayer>(LAYER_LEVELS), nullptr);
    h.advance(0.2);
    auto* levels = layer<LevelLayer>(LAYER_LEVELS);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(layer<DifficultyLevel>(LAYER_SCENES), nullptr);
    // The title travels from the scene selection to the level selection unchanged.
    EXPECT_EQ(levels->modeTitle(), "Easy");
    EXPECT_EQ(h.audio().countEffects("audio_btn_Sign_out.ogg"), 1);
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian","1","1"))"), 1);
}

// ------------------------------------------------------------------ level selection

TEST_F(Navigation, LevelsReadCompletedNextOrLockedByTheSceneProgressWithTheModesStars) {
    struct Case {
        Difficulty mode;
        int progress;
        int stars;  // shown on each completed level
    } cases[] = {{Easy, 0, 1}, {Normal, 12, 1}, {Hard, 12, 2}, {VeryHard, 50, 3}};
    OutScene* o = openHome();
    for (const Case& c : cases) {
        // The progress is stored before the list is built, and each case builds a new list from
        // it.
        state::sceneProgress(c.mode, 1).set(c.progress);
        auto* list = LevelLayer::createWithDifficulty(c.mode, "", 1);
        o->addChild(list, zorder::kSelection);
        for (int n = 1; n <= 50; ++n) {
            qv::Node* cell = list->cell(n);
            ASSERT_NE(cell, nullptr);
            const char* shown = n <= c.progress ? "Button_1" : n == c.progress + 1 ? "Button_2" : "Button_3";
            // Each cell holds all three buttons and shows exactly one, so the two that should be
            // hidden are checked as well.
            for (const char* b : {"Button_1", "Button_2", "Button_3"})
                EXPECT_EQ(cell->getChildByName(b)->isVisible(), std::string(b) == shown)
                    << c.mode << " " << n << b;
            EXPECT_EQ(text(cell->getChildByName(shown), "BitmapFontLabel_10"), std::to_string(n));
            // The stars belong to the completed button, so the next level and the locked ones have
            // none to count.
            if (n > c.progress) continue;
            qv::Node* done = cell->getChildByName("Button_1");
            int stars = 0;
            for (const char* s : {"xingxingchengju_36", "xingxingchengju_36_0", "xingxingchengju_36_0_0"})
                stars += done->getChildByName(s)->isVisible();
            EXPECT_EQ(stars, c.stars) << c.mode << " " << n;
            if (c.mode == Hard) {
                // Hard shows two of the three stars, and the first is the one left out.
                EXPECT_FALSE(done->getChildByName("xingxingchengju_36")->isVisible());
                EXPECT_FLOAT_EQ(done->getChildByName("xingxingchengju_36_0_0")->getPositionX(), 40);
                EXPECT_EQ(done->getChildByName("xingxingchengju_36_0")->getPosition(),
                          qv::Vec2(40, done->getChildByName("xingxingchengju_36_0_0")->getPositionY()));
            }
        }
        list->removeFromParent();
    }
}

TEST_F(Navigation, LevelTwentyThreeSitsInTheThirdColumnOfTheFifthRow) {
    // Five columns 140 apart start at x 70, and ten rows 120 apart run down from y 1160. Level 23
    // has index 22, so row 4 and column 2: x = 70 + 2 * 140 = 350, y = 1160 - 4 * 120 = 680.
    EXPECT_EQ(LevelLayer::cellPosition(23), qv::Vec2(350, 680));
    EXPECT_EQ(LevelLayer::cellPosition(1), qv::Vec2(70, 1160));
    EXPECT_EQ(LevelLayer::cellPosition(50), qv::Vec2(630, 80));
    OutScene* o = openHome();
    auto* list = LevelLayer::createWithDifficulty(Easy, "", 0);
    o->addChild(list, zorder::kSelection, LAYER_LEVELS);
    EXPECT_EQ(list->cell(23)->getPosition(), qv::Vec2(350, 680));
    // The cells sit in the scrolled container, so their positions stay fixed while the container
    // moves.
    EXPECT_EQ(list->cell(23)->getParent(), list->scrollView()->getInnerContainer());
}

TEST_F(Navigation, ADragThatStartsOnALevelScrollsTheListAndStartsNothing) {
    OutScene* o = openHome();
    auto* list = LevelLayer::createWithDifficulty(Easy, "", 0);
    o->addChild(list, zorder::kSelection, LAYER_LEVELS);
    h.advance(1.0);
    qv::Node* next = list->cell(1)->getChildByName("Button_2");
    // Taken before the drag, since the button's place on screen moves with the list.
    const qv::Vec2 start = h.centreOf(next);
    const float before = list->scrollView()->getInnerContainerPosition().y;
    h.drag(start, start + qv::Vec2(0, 300), 0.4);
    h.advance(0.5);
    // An upward drag raises the content. The limit of 200 for a finger path of 300 leaves room for
    // the distance a drag needs before scrolling begins.
    EXPECT_GT(list->scrollView()->getInnerContainerPosition().y, before + 200);
    EXPECT_EQ(qv::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(home(), o);
    EXPECT_EQ(list->getChildByTag(zorder::kTransition), nullptr);

    // Scrolled back, a plain tap on the next level grows the transition and starts it.
    list->scrollView()->jumpToTop();
    h.frames(1);
    touch(next);
    // The next level starts after its transition has grown: still at home after 0.2 s, in the game
    // after 0.4 s and one more frame.
    h.advance(0.2);
    EXPECT_EQ(home(), o);
    h.advance(0.2);
    h.frames(1);
    ASSERT_NE(h.gameScene(), nullptr);
    EXPECT_EQ(h.gameScene()->levelNumber(), 1);
}

TEST_F(Navigation, ALockedLevelOnlySoundsACompletedOneStartsAtOnceAndTouchesOutsideTheListAreTaken) {
    // With three levels done, level 2 is complete and level 9 is locked, the two cells touched
    // below.
    state::sceneProgress(Normal, 4).set(3);
    OutScene* o = openHome();
    auto* list = LevelLayer::createWithDifficulty(Normal, "Normal", 4);
    o->addChild(list, zorder::kSelection, LAYER_LEVELS);
    h.advance(1.0);
    // The home screen's own button under the list's panel does not react.
    touch(qv::ui::seekNodeByName(o->panel(), "Button_2_0_0_0"));
    EXPECT_EQ(o->getChildByTag(LAYER_SETTINGS), nullptr);
    EXPECT_FALSE(h.logged("settings pop-up"));
    // Taken just before the touch, so the check measures the sound of the locked level alone.
    const int sounds = h.audio().countEffects("button.ogg");
    touch(list->cell(9)->getChildByName("Button_3"));
    EXPECT_EQ(h.audio().countEffects("button.ogg"), sounds + 1);
    // Longer than the 0.4 s that the next level takes to start, so a delayed start would show
    // here.
    h.advance(0.5);
    EXPECT_EQ(home(), o);
    touch(list->cell(2)->getChildByName("Button_1"));
    // A completed level has no growing transition, so one frame is enough for the game to be
    // running.
    h.frames(1);
    ASSERT_NE(h.gameScene(), nullptr);
    EXPECT_EQ(h.gameScene()->difficulty(), Normal);
    EXPECT_EQ(h.gameScene()->sceneIndex(), 4);
    EXPECT_EQ(h.gameScene()->levelNumber(), 2);
    EXPECT_EQ(h.gameScene()->modeTitle(), "Normal");
}

}  // namespace

namespace {

TEST_F(Navigation, AListOpenedWithoutATitleShowsTheModesOwn) {
    OutScene* o = openHome();
    // An empty title stands for "use the mode's own". Both the stored title and the label drawn
    // from it must follow.
    auto* list = DifficultyLevel::createWithDifficulty(Hard, "");
    o->addChild(list, zorder::kSelection, LAYER_SCENES);
    EXPECT_EQ(list->modeTitle(), "Hard");
    auto* title = dynamic_cast<qv::Label*>(list->find("modeTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hard");
}

}  // namespace

namespace {

// The mode's title, written as text over its hidden picture, grows in and shrinks away
// with its ribbon, and stands at full size between.
TEST_F(Navigation, TheScenesTitleTextFollowsItsRibbon) {
    DifficultyLayer* m = modes();
    ASSERT_NE(m, nullptr);
    touch(m->find("mode1"));
    // Steps frame by frame and stops as soon as the list exists, to catch the title while it is
    // still small. The limit of 40 keeps a list that fails to open from hanging the test.
    for (int i = 0; i < 40 && !layer<DifficultyLevel>(LAYER_SCENES); ++i) h.frames(1);
    h.frames(1);
    auto* list = layer<DifficultyLevel>(LAYER_SCENES);
    ASSERT_NE(list, nullptr);
    auto* title = dynamic_cast<qv::Label*>(list->find("modeTitle"));
    qv::Node* ribbon = list->find("ribbon");
    ASSERT_TRUE(title && ribbon);
    auto together = [&](const char* when) {
        // The ribbon rests at scale 0.8 and the title at 1.0, so the two move together when the
        // title's scale times 0.8 equals the ribbon's.
        EXPECT_NEAR(title->getScale() * 0.8f, ribbon->getScale(), 1e-4f) << when;
    };
    together("opening");
    EXPECT_LT(title->getScale(), 0.5f);
    h.advance(1.5);
    together("at rest");
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    touch(list->find("changji1"));  // the list leaves for the scene's levels
    // Samples the first half second of the closing. The list goes about a second after the touch,
    // so the title and ribbon pointers are still valid here.
    for (int i = 0; i < 5; ++i) {
        h.advance(0.1);
        together("leaving");
    }
    EXPECT_LT(title->getScale(), 0.5f) << "shrunk away with the ribbon";
}

TEST_F(Navigation, TheUnlockPopupShowsTheGoalClosestToDoneAsItsTeaserRow) {
    OutScene* o = openHome();  // the day's tasks start afresh here
    // Stored after the home screen has opened, or the fresh start of the day's tasks would wipe
    // it. Two tips out of three put this task ahead of the other goals.
    state::taskProgress(AchievementSystem::taskKey(USE_TIPS_TASK)).set(2);
    auto* unlock = UnlockLayer::createByDifficulty(Normal, 0);
    o->addChild(unlock, zorder::kSelection, LAYER_UNLOCK);
    auto* row = dynamic_cast<Task*>(unlock->teaserRow());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->getIsAchievement());
    EXPECT_EQ(row->getTaskType(), USE_TIPS_TASK);
    EXPECT_FALSE(row->getInTaskScreen());
    EXPECT_EQ(row->getPosition(), qv::Vec2(300, 60));
    EXPECT_EQ(row->getParent(), qv::ui::seekNodeByName(unlock->panel(), "dershikexingxing_0"));

    // A reward collected elsewhere ("reflashTask") rebuilds the row.
    qv::NotificationCenter::getInstance()->postNotification("reflashTask");
    EXPECT_NE(unlock->teaserRow(), nullptr);
    // The old row may already be gone, so its pointer is compared and not followed.
    EXPECT_NE(unlock->teaserRow(), row);
}

}  // namespace

namespace {

// A new player's first visits are counted once: a scene's first touch once in the player's
// life whichever mode it belongs to, a mode's level selection once per mode.
TEST_F(Navigation, FirstVisitEventsAreSentOncePerSceneAndOncePerMode) {
    for (Difficulty m : {Easy, Normal, Hard}) state::sceneLocked(m, 1).set(false);
    OutScene* o = openHome();
    for (Difficulty m : {Easy, Normal, Hard}) {
        auto* list = DifficultyLevel::createWithDifficulty(m, "");
        list->retain();  // the touched scene may close the list (it opens the level selection)
        o->addChild(list, zorder::kSelection);
        h.advance(0.5);
        touch(list->find("changji2"));
        // Just over the second that the level selection needs to open, so each round also sends
        // that mode's own first visit event.
        h.advance(1.1);
        list->removeFromParent();
        // Gives back the retain above. Without it the list would outlive the test.
        list->release();
    }
    EXPECT_EQ(countStarting(R"(dataPoint("guanqia_yemian_touch",)"), 1);
    // The single touch event is the one from Easy, the first mode visited. Normal and Hard touch
    // the same scene number and add nothing.
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian_touch","1","2"))"), 1);
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian","1","2"))"), 1);
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian","2","2"))"), 1);
    EXPECT_EQ(count(R"(dataPoint("guanqia_yemian","3","2"))"), 1);
    // A second Easy level selection sends nothing; a player past the first run never sends.
    o->addChild(LevelLayer::createWithDifficulty(Easy, "", 3), zorder::kSelection);
    // VeryHard has not been visited yet, so its event would be due for a new player. This value
    // alone holds it back.
    state::NewUser.set(2);
    o->addChild(LevelLayer::createWithDifficulty(VeryHard, "", 0), zorder::kSelection);
    // The prefix includes the closing quote and comma, so the "guanqia_yemian_touch" events are
    // not counted with these.
    EXPECT_EQ(countStarting(R"(dataPoint("guanqia_yemian",)"), 3);
}

}  // namespace
