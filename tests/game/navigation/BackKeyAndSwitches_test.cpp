// Switching between the home screen's selections and walking back with the back key, as a
// player does it: quick touches while a selection is still leaving, the back key over
// pop-ups opened from a selection, and every layer of both host screens closed in turn.
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/events/EventKeyboard.h"
#include "engine/ui/Button.h"
#include "tests/game/navigation/NavigationFixture.h"

namespace {

// What the player sees on top of a host screen: its child drawn last (highest z-order,
// then the latest added), not counting the screen's own frame layouts.
qv::Node* drawnOnTop(qv::Node* screen) {
    qv::Node* top = nullptr;
    for (qv::Node* c : screen->getChildren()) {
        if (c->getTag() == qv::Node::INVALID_TAG || !c->isVisible()) continue;
        if (!top || c->getLocalZOrder() > top->getLocalZOrder() ||
            (c->getLocalZOrder() == top->getLocalZOrder() &&
             c->getOrderOfArrival() > top->getOrderOfArrival()))
            top = c;
    }
    return top;
}

int topTag(qv::Node* screen) {
    qv::Node* top = drawnOnTop(screen);
    return top ? top->getTag() : -1;
}

class Switches : public Navigation {
protected:
    // The selection layers on the home screen, by tag, as many times as each is there.
    std::vector<int> selections() const {
        std::vector<int> tags;
        for (qv::Node* c : home()->getChildren())
            for (int t : {LAYER_DIFFICULTY, LAYER_SCENES, LAYER_LEVELS, LAYER_UNLOCK})
                if (c->getTag() == t) tags.push_back(t);
        return tags;
    }
    qv::Node* homeButton(const char* name) const { return qv::ui::seekNodeByName(home()->panel(), name); }
};

// ------------------------------------------------------------------ one switch at a time

TEST_F(Switches, ASceneTouchedThenTheModesButtonLeadsToTheLevelsAlone) {
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    touch(list->find("changji1"));
    h.advance(0.2);
    touch(homeButton("Button_2"));
    h.advance(2.5);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_LEVELS});
    EXPECT_EQ(topTag(home()), LAYER_LEVELS);
    EXPECT_FALSE(home()->isPopupClosing());
}

TEST_F(Switches, TheModesButtonThenASceneTouchedLeadsToTheModesAlone) {
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    touch(homeButton("Button_2"));
    h.advance(0.2);
    touch(list->find("changji1"));
    h.advance(2.5);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_DIFFICULTY});
    EXPECT_FALSE(home()->isPopupClosing());
    // The modes work as before: a mode opens its scenes.
    touch(layer<DifficultyLayer>(LAYER_DIFFICULTY)->find("mode1"));
    h.advance(0.7);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_SCENES});
}

TEST_F(Switches, TheBackKeyWaitsForAPendingSwitch) {
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    touch(list->find("changji1"));
    h.advance(0.2);
    h.key(qv::KeyCode::BACK);
    h.advance(1.0);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_LEVELS});
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_DIFFICULTY});
}

// ------------------------------------------------------------------ the back key closes what is on top

TEST_F(Switches, TheBackKeyClosesTheUnlockPopupBeforeTheScenesBeneathIt) {
    state::sceneLocked(Easy, 1).set(true);
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    touch(list->find("changji2"));
    h.advance(1.0);
    ASSERT_EQ(topTag(home()), LAYER_UNLOCK);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_SCENES});
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(selections(), std::vector<int>{LAYER_DIFFICULTY});
    EXPECT_EQ(countStarting("showNative(5)"), 0);
}

TEST_F(Switches, TheBackKeyClosesTheDailyTasksOfTheModeSelectionBeforeAnyAd) {
    DifficultyLayer* m = modes();
    ASSERT_NE(m, nullptr);
    touch(m->dailyTasksButton());
    h.advance(1.6);
    ASSERT_EQ(topTag(home()), LAYER_ACHIEVEMENTS);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(layer<TaskLayer>(LAYER_ACHIEVEMENTS), nullptr);
    EXPECT_EQ(topTag(home()), LAYER_DIFFICULTY);
    EXPECT_EQ(countStarting("showNative(5)"), 0);
    h.key(qv::KeyCode::BACK);  // nothing left to close: now the ad
    EXPECT_EQ(count("showNative(5)"), 1);
}

// Over the scene selection the player opens each pop-up of the home screen in turn; each
// back key closes the one on top and leaves the selection beneath.
TEST_F(Switches, TheBackKeyWalksEveryHomeLayerFromTheTopDown) {
    state::Star_Number.set(0);
    state::sceneLocked(Easy, 1).set(true);
    DifficultyLevel* list = scenes(Easy);
    ASSERT_NE(list, nullptr);
    struct Opener {
        const char* button;  // in the home screen's frame, or a scene of the list
        int tag;
    };
    const Opener openers[] = {
        {"chengjiu", LAYER_GRADE},          {"Button_2_0_0", LAYER_MORE_GAMES},
        {"Button_2_0_0_1", LAYER_FB_LOGIN}, {"Button_2_0", LAYER_ACHIEVEMENTS},
        {"Button_2_0_0_0", LAYER_SETTINGS}, {"Button_3", LAYER_DRAW},
        {"changji2", LAYER_UNLOCK},
    };
    for (const Opener& o : openers) {
        qv::Node* b = o.tag == LAYER_UNLOCK ? list->find(o.button) : homeButton(o.button);
        touch(b);
        h.advance(1.6);
        EXPECT_EQ(topTag(home()), o.tag) << o.button;
        h.key(qv::KeyCode::BACK);
        EXPECT_EQ(home()->getChildByTag(o.tag), nullptr) << o.button;
        EXPECT_EQ(topTag(home()), LAYER_SCENES) << o.button;
        EXPECT_FALSE(home()->isPopupClosing()) << o.button;
    }
    // The check-in opens by itself (with stars and the day's check-in waiting).
    home()->openDaily();
    h.advance(1.6);
    EXPECT_EQ(topTag(home()), LAYER_DAILY);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(topTag(home()), LAYER_SCENES);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(topTag(home()), LAYER_DIFFICULTY);
    EXPECT_EQ(countStarting("showNative(5)"), 0);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(count("showNative(5)"), 1);
}

// On the game screen: each pop-up of the menu (its own, settings, more games) with the task
// screen opened over it from the menu; each back key closes what is on top, the task
// screen first, and the last one leaves for the level selection.
TEST_F(Switches, TheBackKeyWalksEveryGameLayerFromTheTopDown) {
    AppDelegate::configureEngine();
    GameScene* g = h.openLevel(Easy, 0, 3);
    ASSERT_NE(g, nullptr);
    h.advance(1.0);
    auto press = [&](const char* name) {
        touch(qv::ui::seekNodeByName(g, name));
        h.advance(1.6);
    };
    press("Button_7");  // the menu folds out with its own pop-up (video coins or Facebook login)
    const int menuPopup = topTag(g);
    ASSERT_TRUE(menuPopup == gametag::kFacebookLogin || menuPopup == gametag::kVideoCoins) << menuPopup;
    for (auto [button, tag] : {std::pair{"", menuPopup},
                               {"Button_7_5", gametag::kSettings},
                               {"Button_7_4", gametag::kMoreGames}}) {
        if (*button) press(button);
        ASSERT_EQ(topTag(g), tag) << button;
        press("Button_7_2");  // the tasks button stays over the menu's pop-ups
        ASSERT_EQ(topTag(g), gametag::kTasks) << button;
        h.key(qv::KeyCode::BACK);
        EXPECT_EQ(g->getChildByTag(gametag::kTasks), nullptr) << button;
        EXPECT_EQ(topTag(g), tag) << button;
        h.key(qv::KeyCode::BACK);
        EXPECT_EQ(g->getChildByTag(tag), nullptr) << button;
        EXPECT_EQ(h.gameScene(), g) << button;
        EXPECT_FALSE(g->isPopupClosing()) << button;
    }
    h.key(qv::KeyCode::BACK);
    h.frames(2);
    EXPECT_EQ(h.gameScene(), nullptr);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(topTag(home()), LAYER_LEVELS);
}

// Settings touched while the menu's own pop-up is still there: that one plays its closing
// animation under the new settings pop-up. The back key closes the settings on top, and the
// screen's buttons hold still until the other has finished closing.
TEST_F(Switches, TheBackKeyClosesTheNewMenuPopupWhileTheOldOneIsStillClosing) {
    AppDelegate::configureEngine();
    GameScene* g = h.openLevel(Easy, 0, 3);
    ASSERT_NE(g, nullptr);
    h.advance(1.0);
    touch(qv::ui::seekNodeByName(g, "Button_7"));
    h.advance(1.6);
    const int menuPopup = topTag(g);
    touch(qv::ui::seekNodeByName(g, "Button_7_5"));
    h.frames(1);
    ASSERT_NE(g->getChildByTag(menuPopup), nullptr);  // still closing
    ASSERT_EQ(topTag(g), gametag::kSettings);
    h.key(qv::KeyCode::BACK);
    EXPECT_EQ(g->getChildByTag(gametag::kSettings), nullptr);
    EXPECT_TRUE(g->isPopupClosing());
    h.advance(2.0);
    EXPECT_EQ(g->getChildByTag(menuPopup), nullptr);
    EXPECT_FALSE(g->isPopupClosing());
    EXPECT_EQ(h.gameScene(), g);
}

}  // namespace
