// The simulated SDK's native ads as a player on the desktop meets them: a placement that is
// shown has one card on the screen until it is hidden or the screen goes, the card keeps
// the touches around it for the game, and on the game's own screens it sits where the
// phone would put it, covering no button at any of the three screen shapes.
#include <functional>
#include <string>
#include <vector>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/SimulatedNativeAd.h"
#include "desktop/SimulatedSdk.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SceneCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIHelper.h"
#include "tests/game/sdk/SdkTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Pictures.h"

namespace sdktest {
namespace {

using qv::desktop::SimulatedNativeAd;
using qv::desktop::SimulatedSdk;

// Only the direct children of the scene are looked at, and a null scene gives an empty list. The
// pointers do not keep the cards alive, so the tests ask for a fresh list after each show or hide.
std::vector<SimulatedNativeAd*> cardsOn(const qv::Node* scene) {
    std::vector<SimulatedNativeAd*> out;
    if (scene)
        for (qv::Node* c : scene->getChildren())
            if (auto* ad = dynamic_cast<SimulatedNativeAd*>(c)) out.push_back(ad);
    return out;
}

// A stage with a new simulated SDK for each test, so no placement counts as shown when a test
// begins.
class SimulatedNativeAdTest : public SdkStage {
protected:
    void SetUp() override {
        SdkStage::SetUp();
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), SdkMode::Simulated);
        state::Star_Number.set(10);  // past the new-player gate
    }
    // The backend is set through static calls and would outlast the test, so the mode goes back to
    // Jni before the stage is taken down.
    void TearDown() override {
        SDKInterface::useMode(SdkMode::Jni);
        SdkStage::TearDown();
    }
    // A whole tap in world coordinates, handed straight to the dispatcher, so no frame has to run
    // between the tap and its check. Ending each touch leaves id 0 free for the next one.
    static void touch(qv::Vec2 p) {
        auto* d = qv::Director::getInstance()->getEventDispatcher();
        d->handleTouchBegan(0, p);
        d->handleTouchEnded(0, p);
    }
};

TEST_F(SimulatedNativeAdTest, AShownPlacementHasOneCardUntilItIsHidden) {
    SDKUtil::addNativeEvent(NATIVE_SETTINGS);
    ASSERT_EQ(cardsOn(scene()).size(), 1u);
    SimulatedNativeAd* settings = cardsOn(scene())[0];
    EXPECT_EQ(settings->getPlacement(), NATIVE_SETTINGS);
    EXPECT_GT(settings->getLocalZOrder(), 10000) << "above every pop-up";
    EXPECT_LT(settings->getLocalZOrder(), qv::desktop::SimulatedVideoOverlay::kZOrder) << "under a video";

    SDKUtil::addNativeEvent(NATIVE_SETTINGS);
    EXPECT_EQ(cardsOn(scene()).size(), 1u) << "a second show of a shown placement adds nothing";
    SDKUtil::addNativeEvent(NATIVE_DRAW);
    EXPECT_EQ(cardsOn(scene()).size(), 2u) << "one card a placement";

    SDKUtil::hideNative(NATIVE_SETTINGS);
    ASSERT_EQ(cardsOn(scene()).size(), 1u);
    EXPECT_EQ(cardsOn(scene())[0]->getPlacement(), NATIVE_DRAW);
    SDKUtil::hideNative(NATIVE_SETTINGS);  // hiding what is not shown does nothing
    SDKUtil::hideNative(NATIVE_DRAW);
    EXPECT_TRUE(cardsOn(scene()).empty());

    // A new player sees none, except the home screen's back-key placement.
    state::Star_Number.set(5);
    SDKUtil::addNativeEvent(NATIVE_SETTINGS);
    SDKUtil::addNativeEvent(NATIVE_HOME_BACK);
    // One card settles both cases: at 5 stars the settings placement was refused and the back-key
    // placement was not.
    ASSERT_EQ(cardsOn(scene()).size(), 1u);
    EXPECT_EQ(cardsOn(scene())[0]->getPlacement(), NATIVE_HOME_BACK);
}

TEST_F(SimulatedNativeAdTest, ACardGoesWithItsScene) {
    SDKUtil::addNativeEvent(NATIVE_RATE);
    ASSERT_EQ(cardsOn(scene()).size(), 1u);
    // The reference keeps the card alive after its scene is gone, so that isRunning() can still be
    // asked below.
    qv::RefPtr<SimulatedNativeAd> old(cardsOn(scene())[0]);

    auto* d = qv::Director::getInstance();
    qv::Scene* next = qv::Scene::create();
    // The new scene starts running only with the next frame. The show that follows is therefore
    // made while the old scene still runs, and the card must go to the waiting scene instead.
    d->replaceScene(next);
    // A screen that shows the placement while it is being built puts it on its own scene.
    SDKUtil::addNativeEvent(NATIVE_VICTORY);
    frames(1);
    ASSERT_EQ(d->getRunningScene(), next);
    EXPECT_FALSE(old->isRunning());
    ASSERT_EQ(cardsOn(next).size(), 1u);
    EXPECT_EQ(cardsOn(next)[0]->getPlacement(), NATIVE_VICTORY);

    // The old scene's placement can be shown afresh on the new one.
    SDKUtil::addNativeEvent(NATIVE_RATE);
    // The rating placement was never hidden. If the SDK still took it for shown, this show would
    // add nothing and the count would stay at the one victory card.
    EXPECT_EQ(cardsOn(next).size(), 2u);
}

TEST_F(SimulatedNativeAdTest, ACardTakesOnlyTheTouchesOnItself) {
    LogCapture log;
    ProbeScreen* screen = openScreen();
    int reached = 0;
    auto* l = qv::EventListenerTouchOneByOne::create();
    // Counts each touch that gets through to the screen. The comma expression returns true, so the
    // listener also claims the touch, as a game screen would.
    l->onTouchBegan = [&](qv::Touch*, qv::Event*) { return ++reached, true; };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, screen);

    SDKUtil::addNativeEvent(NATIVE_SETTINGS);
    ASSERT_EQ(cardsOn(scene()).size(), 1u);
    const qv::Rect card = qv::ui::worldBoundingBox(cardsOn(scene())[0]);
    touch({card.getMidX(), card.getMidY()});
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(log.count("simulated SDK: native ad 7 tapped"), 1);

    // Two near misses, 5 units above the top edge and 5 units left of the left edge. A card that
    // swallowed touches over the whole screen would leave the count at 0.
    touch({card.getMidX(), card.getMaxY() + 5});
    touch({card.getMinX() - 5, card.getMidY()});
    EXPECT_EQ(reached, 2);
    // The count covers the whole test, so it is still the one tap from before: the two misses
    // logged nothing.
    EXPECT_EQ(log.count("tapped"), 1);
}

// ---- On the game's screens, at the three screen shapes ----

std::string worldBoundingBoxText(const qv::Node* n) {
    // The casts cut off fractions, so 12.7 prints as 12. The text serves the failure messages
    // only; the checks compare the rectangles themselves.
    const qv::Rect r = qv::ui::worldBoundingBox(n);
    return std::to_string(int(r.getMinX())) + ".." + std::to_string(int(r.getMaxX())) + " x " +
           std::to_string(int(r.getMinY())) + ".." + std::to_string(int(r.getMaxY()));
}

// The parameter is the height of the frame, whose width stays 800.
class NativeAdOnScreens : public ::testing::TestWithParam<int> {
protected:
    // The order matters: the harness comes first because the SDK is given its data folder, and the
    // backend and the stars are set before launch() so that the game starts with both in place.
    void SetUp() override {
        GameHarness::Options o;
        o.frame = qv::Size(800, float(GetParam()));
        h_ = std::make_unique<GameHarness>(o);
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(h_->dataDir().string()), SdkMode::Simulated);
        state::Star_Number.set(6);  // the fewest stars for the more-games card
        h_->launch();
        ASSERT_TRUE(h_->runUntilLoaded());
        h_->advance(1.6);
    }
    // The game goes first, while the simulated backend is still set, so nothing in its shutdown
    // meets the other mode.
    void TearDown() override {
        h_.reset();
        SDKInterface::useMode(SdkMode::Jni);
    }

    // Every button the player can see on the running scene.
    static void buttonsIn(qv::Node* n, std::vector<qv::ui::Button*>& out) {
        // A button under a hidden parent does not count, since isVisibleInTree() looks at the
        // ancestors too. The walk still goes on below hidden nodes, where each button is judged by
        // the same test.
        if (auto* b = dynamic_cast<qv::ui::Button*>(n); b && b->isVisibleInTree()) out.push_back(b);
        for (qv::Node* c : n->getChildren()) buttonsIn(c, out);
    }
    // The card of `placement`, after checking that it leaves every button of the screen clear.
    SimulatedNativeAd* cardClearOfButtons(int placement, const char* where) {
        // The checks here are EXPECTs because a fatal ASSERT cannot be used in a function that
        // returns a value. A missing card is therefore reported and returned as null, and a caller
        // that goes on to use the card must check it.
        qv::Scene* scene = h_->runningScene();
        SimulatedNativeAd* card = SimulatedNativeAd::find(scene, placement);
        EXPECT_NE(card, nullptr) << where;
        if (!card) return nullptr;
        const qv::Rect box = qv::ui::worldBoundingBox(card);
        const qv::Size v = h_->visibleSize();
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= v.width &&
                    box.getMaxY() <= v.height)
            << where << ": on the screen";
        std::vector<qv::ui::Button*> buttons;
        buttonsIn(scene, buttons);
        // Guards the loop below, which would pass without checking anything if no buttons were
        // found.
        EXPECT_GT(buttons.size(), 3u) << where;
        for (qv::ui::Button* b : buttons)
            EXPECT_FALSE(box.intersectsRect(qv::ui::worldBoundingBox(b)))
                << where << ": the card covers the button " << b->getName() << " at "
                << worldBoundingBoxText(b) << ", card " << worldBoundingBoxText(card);
        return card;
    }
    // The first child of the running scene, where the searches for the home screen's buttons
    // start; null without a scene or children.
    qv::Node* home() const {
        qv::Scene* s = h_->runningScene();
        return s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
    }

    std::unique_ptr<GameHarness> h_;
};

TEST_P(NativeAdOnScreens, TheMoreGamesCardTakesThePromotionsPlace) {
    h_->tap(h_->centreOf(qv::ui::seekNodeByName(home(), "Button_2_0_0")));
    h_->advance(1.8);
    qv::Node* poster = qv::ui::seekNodeByName(h_->runningScene(), "daqiao_7");
    ASSERT_NE(poster, nullptr) << "the more-games pop-up is open";
    // The promotion picture stays in the tree but hidden, so its centre can still tell where the
    // card belongs.
    EXPECT_FALSE(poster->isVisible());
    SimulatedNativeAd* card = cardClearOfButtons(NATIVE_MORE_GAMES, "more games");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getShape(), SimulatedNativeAd::Shape::Media);
    const qv::Rect box = qv::ui::worldBoundingBox(card);
    EXPECT_TRUE(box.containsPoint(h_->centreOf(poster))) << "where the promotion picture was";
    // For two upright rectangles, two opposite corners inside the plate are enough to put the
    // whole card inside it.
    const qv::Rect plate = qv::ui::worldBoundingBox(qv::ui::seekNodeByName(h_->runningScene(), "plate"));
    EXPECT_TRUE(plate.containsPoint({box.getMinX(), box.getMinY()}) &&
                plate.containsPoint({box.getMaxX(), box.getMaxY()}))
        << "inside the panel";

    // Drawn over the pop-up: the Install button's green where the panel was cream.
    qv::Image shot;
    // The picture is taken at the visible size, one pixel to a unit, so a world position needs no
    // scaling to find its pixel.
    const qv::Size v = h_->visibleSize();
    ASSERT_TRUE(qv::renderSceneToImage(nullptr, int(v.width), int(v.height), shot));
    // The scale at which the card was laid out, from its real width over its design width. At a
    // scale of 0.5 the point probed below would be (30, 22.5) in the card's own space.
    const float s = card->getContentSize().width / SimulatedNativeAd::designSize(card->getShape()).width;
    const qv::Vec2 install = card->convertToWorldSpace({60 * s, (440 - 395) * s});
    const qv::Color4B px = qv::test::pixelAt(shot, install.x, install.y);
    // Green has to lead by more than 40 instead of matching one exact colour. An rgb of 90 180 70
    // passes, while a cream of 250 240 200 fails because its red is higher.
    EXPECT_TRUE(px.g > px.r + 40 && px.g > px.b + 40)
        << "rgb " << int(px.r) << " " << int(px.g) << " " << int(px.b) << " at " << install.x << ", "
        << install.y;

    // Closing the pop-up takes the card away.
    h_->tap(h_->centreOf(qv::ui::seekNodeByName(h_->runningScene(), "Button_16")));
    h_->advance(1.5);
    EXPECT_EQ(SimulatedNativeAd::find(h_->runningScene(), NATIVE_MORE_GAMES), nullptr);
}

// One run goes through three places in turn: settings on the home screen, then rating and victory
// on a game screen. Each pop-up is closed before the next opens, so its buttons are not counted
// against the next card.
TEST_P(NativeAdOnScreens, StripsLeaveTheButtonsOfHomeAndGameScreensClear) {
    h_->tap(h_->centreOf(qv::ui::seekNodeByName(home(), "Button_2_0_0_0")));
    h_->advance(2.0);
    cardClearOfButtons(NATIVE_SETTINGS, "settings on the home screen");
    h_->key(qv::KeyCode::BACK);
    h_->advance(1.5);
    EXPECT_EQ(SimulatedNativeAd::find(h_->runningScene(), NATIVE_SETTINGS), nullptr);

    // Goes straight to a game screen without tapping through the menus. The scene is swapped in
    // while the harness advances, so gameScene() is asked for only afterwards.
    qv::Director::getInstance()->replaceScene(GameScene::createSceneWithHard(Easy, 0, 13, ""));
    h_->advance(2.0);
    GameScene* g = h_->gameScene();
    ASSERT_NE(g, nullptr);
    g->rateLayer();
    h_->advance(1.6);
    cardClearOfButtons(NATIVE_RATE, "rating on the game screen");
    for (qv::Node* c : g->getChildren())
        if (dynamic_cast<RateLayer*>(c)) {
            // Removing a child changes the list being walked, so the loop has to stop right after
            // it.
            c->removeFromParent();
            break;
        }
    h_->frames(2);
    g->winLayer();
    h_->advance(3.5);
    cardClearOfButtons(NATIVE_VICTORY, "victory on the game screen");
}

// Each test above runs once per height, under a name such as 800x1066.
INSTANTIATE_TEST_SUITE_P(Shapes, NativeAdOnScreens, ::testing::Values(1066, 1280, 1422),
                         [](const auto& info) { return "800x" + std::to_string(info.param); });

}  // namespace
}  // namespace sdktest
