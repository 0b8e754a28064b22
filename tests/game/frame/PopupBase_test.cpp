// The one pop-up base as a player meets it: the layout fitted to the screen, buttons that
// sound on touch and act on release, and the closing protocol over the host's flag.
#include <gtest/gtest.h>

#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "tests/support/GameHarness.h"

namespace {

// A pop-up over the game screen's own layout: its menu range 60..100 serves as the closing
// animation (40 timeline frames, two thirds of a second).
class FramePopup : public BaseLayer {
public:
    static FramePopup* create() { return qv::createAndInit<FramePopup>(); }
    bool init() override {
        if (!BaseLayer::init() || !loadLayout("CSBs/gameScene.csb")) return false;
        setCloseRange(60, 100);
        onButton("Button_7", [this] {
            ++presses;
            close();
        });
        return true;
    }
    int presses = 0;
};

class PopupBase : public ::testing::Test {
protected:
    GameScene* open() {
        GameScene* g = h.openLevel(Easy, 0, 1);
        h.advance(0.3);
        return g;
    }
    GameHarness h;
};

TEST_F(PopupBase, ItsButtonSoundsOnTouchAndActsOnReleaseThenClosesByItsFrames) {
    GameScene* g = open();
    auto* popup = FramePopup::create();
    g->addChild(popup, zorder::kPopup, gametag::kWin);
    h.frames(1);
    auto* button = popup->find<qv::ui::Button>("Button_7");
    ASSERT_NE(button, nullptr);

    h.down(h.centreOf(button));
    h.frames(1);
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
    EXPECT_EQ(popup->presses, 0);
    h.up(h.centreOf(button));
    h.frames(1);
    EXPECT_EQ(popup->presses, 1);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_TRUE(g->isPopupClosing());

    // Still there one frame before the last, gone at the last frame, the flag cleared.
    h.advance(0.6);
    ASSERT_EQ(g->getChildByTag(gametag::kWin), popup);
    EXPECT_LT(popup->timeline()->getCurrentFrame(), 100);
    EXPECT_TRUE(g->isPopupClosing());
    h.advance(0.1);
    EXPECT_EQ(g->getChildByTag(gametag::kWin), nullptr);
    EXPECT_FALSE(g->isPopupClosing());
}

TEST_F(PopupBase, WithSoundOffItActsSilentlyAndATouchReleasedOutsideDoesNothing) {
    GameScene* g = open();
    state::soundOn.set(false);
    auto* popup = FramePopup::create();
    g->addChild(popup, zorder::kPopup, gametag::kWin);
    h.frames(1);
    auto* button = popup->find<qv::ui::Button>("Button_7");
    h.down(h.centreOf(button));
    h.frames(1);
    h.move({400, 640});
    h.up({400, 640});
    h.frames(1);
    EXPECT_EQ(popup->presses, 0);
    h.tap(h.centreOf(button));
    EXPECT_EQ(popup->presses, 1);
    EXPECT_EQ(h.audio().countEffects("button.ogg"), 0);
}

TEST_F(PopupBase, RemovedWhileClosingItClearsTheHostsFlag) {
    GameScene* g = open();
    auto* popup = FramePopup::create();
    g->addChild(popup, zorder::kPopup, gametag::kWin);
    popup->close();
    popup->close();  // a second close changes nothing
    EXPECT_TRUE(g->isPopupClosing());
    popup->removeFromParent();
    EXPECT_FALSE(g->isPopupClosing());
}

TEST_F(PopupBase, APopupForEitherScreenSetsNoFlagOffTheGameScreen) {
    GameScene* g = open();
    auto* holder = qv::Layer::create();  // not a host screen
    h.runningScene()->addChild(holder);
    auto* popup = FramePopup::create();
    holder->addChild(popup);
    popup->close();
    EXPECT_FALSE(g->isPopupClosing());
    EXPECT_TRUE(popup->isClosing());
}

// The fitting rule at the three screen shapes the game supports.
struct FitCase {
    qv::Size frame;
    float scale;
    qv::Vec2 position;
};

class PopupFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(PopupFitting, TheLayoutIsMovedOrScaledToFitTheVisibleArea) {
    GameHarness::Options o;
    o.frame = GetParam().frame;
    GameHarness h(o);
    GameScene* g = h.openLevel(Easy, 0, 1);
    ASSERT_NE(g, nullptr);
    auto* popup = FramePopup::create();
    g->addChild(popup, zorder::kPopup);
    qv::Node* root = popup->layoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->getScale(), GetParam().scale, 1e-5);
    EXPECT_NEAR(root->getPosition().x, GetParam().position.x, 1e-3);
    EXPECT_NEAR(root->getPosition().y, GetParam().position.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(ThreeShapes, PopupFitting,
                         ::testing::Values(FitCase{{800, 1066}, 0.8328125f, {66.875f, 0}},
                                           FitCase{{800, 1280}, 1.0f, {0, 0}},
                                           FitCase{{800, 1422}, 1.0f, {0, 71}}),
                         [](const auto& info) { return "h" + std::to_string(int(info.param.frame.height)); });

}  // namespace
