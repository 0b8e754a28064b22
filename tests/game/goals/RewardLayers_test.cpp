// The reward pop-up and the flying coins as a player meets them over the game screen: what
// is credited when, what the counter shows, the sounds, and when each layer goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/SkeletalAnimationNode.h"
#include "engine/render/Image.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "tests/support/GameHarness.h"

namespace {

class RewardLayers : public ::testing::Test {
protected:
    void SetUp() override {
        game = h.openLevel(Easy, 0, 1);
        h.advance(0.3);
        h.audio().clear();
    }
    template <class T>
    static T* childOf(qv::Node* n) {
        for (qv::Node* c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    static std::string labelText(qv::Node* n) {
        auto* t = dynamic_cast<qv::ui::TextBMFont*>(n);
        return t ? t->getString() : "<none>";
    }
    GameHarness h;
    GameScene* game = nullptr;
};

TEST_F(RewardLayers, TheRewardPopUpCreditsBeforeAnythingIsDrawnShowsTheAmountAndGoesAfter3_7s) {
    state::Coin.set(7);
    int posted = 0;
    qv::RefPtr<qv::Node> probe(qv::Node::create());
    qv::NotificationCenter::getInstance()->addObserver(
        probe.get(), [&](qv::Ref*) { ++posted; }, "_coin_reward");
    auto* popup = GetRewardLayers::createWithType(REWARD_COIN, 50);
    ASSERT_NE(popup, nullptr);
    // Paid in the factory: not yet on any screen, not a frame drawn.
    EXPECT_EQ(state::Coin.get(), 57);
    EXPECT_EQ(posted, 1);
    qv::NotificationCenter::getInstance()->removeAllObservers(probe.get());
    game->addChild(popup, zorder::kPopup);
    h.frames(1);
    EXPECT_EQ(h.audio().countEffects("sounds/reward.mp3"), 1);

    bool shown = false;
    std::function<void(qv::Node*)> walk = [&](qv::Node* n) {
        if (auto* t = dynamic_cast<qv::ui::TextBMFont*>(n); t && t->getString() == "50") shown = true;
        for (qv::Node* c : n->getChildren()) walk(c);
    };
    walk(popup);
    EXPECT_TRUE(shown);
    auto* burst = childOf<qv::SkeletalAnimationNode>(popup);
    ASSERT_NE(burst, nullptr) << "the jiangli burst; " << [&] {
        std::string all;
        for (const std::string& l : h.logLines()) all += l + "\n";
        return all;
    }();
    EXPECT_EQ(burst->getCurrentAnimationIndex(), 1);
    EXPECT_TRUE(burst->isPlaying());

    h.advance(3.0);
    EXPECT_EQ(childOf<qv::SkeletalAnimationNode>(popup), nullptr) << "the burst is gone by 3.0 s";
    h.advance(0.65);
    EXPECT_EQ(popup->getParent(), game);
    h.advance(0.1);
    EXPECT_EQ(childOf<GetRewardLayers>(game), nullptr);
    EXPECT_EQ(state::Coin.get(), 57) << "paid once";
}

TEST_F(RewardLayers, AColourRewardGoesToItsOwnKey) {
    game->addChild(GetRewardLayers::createWithType(REWARD_COLOR, 3), zorder::kPopup);
    EXPECT_EQ(state::PROP_COLOR.get(), 3);
    EXPECT_EQ(state::Coin.get(), 0);
}

struct Flight {
    int coins;
    double lastArrival;  // seconds after the start
};

class FlyingCoins : public RewardLayers, public ::testing::WithParamInterface<Flight> {};

TEST_P(FlyingCoins, EachCoinIsCreditedAsItLandsAndTheLayerStaysUntilTheLast) {
    const Flight f = GetParam();
    state::Coin.set(100);
    auto* layer = FlyCoinLayer::createWithCoin(f.coins, {400, 700});
    qv::RefPtr<FlyCoinLayer> keep(layer);  // its label is read after the last coin
    game->addChild(layer, 20000);
    qv::Node* label = layer->find("BitmapFontLabel_1_0");
    EXPECT_EQ(labelText(label), "100");
    h.frames(1);
    EXPECT_EQ(h.audio().countEffects("sounds/audio_coin_out.ogg"), 1);

    // Nothing lands in the first second; then one coin every 0.05 s, the counter following.
    h.advance(0.95);
    EXPECT_EQ(state::Coin.get(), 100);
    int seen = 100;
    for (int k = 0; k < f.coins; ++k) {
        EXPECT_NE(childOf<FlyCoinLayer>(game), nullptr) << "still there for coin " << k;
        h.advance(0.05);
        const int now = state::Coin.get();
        EXPECT_LE(now, seen + 1) << "one coin at a time";
        seen = now;
        EXPECT_EQ(labelText(label), qv::format("%d", now));
    }
    h.advance(0.1);
    EXPECT_EQ(state::Coin.get(), 100 + f.coins);
    EXPECT_EQ(h.audio().countEffects("sounds/audio_coin_in.ogg"), f.coins);

    // Gone at 1.5 s, or with the last coin when that lands later.
    const double gone = std::max(1.5, f.lastArrival);
    const double now = 1.075 + 0.05 * f.coins;
    if (gone > now + 0.05) {
        EXPECT_NE(childOf<FlyCoinLayer>(game), nullptr);
    }
    h.advance(std::max(0.0, gone - now) + 0.1);
    EXPECT_EQ(childOf<FlyCoinLayer>(game), nullptr);
    EXPECT_EQ(state::Coin.get(), 100 + f.coins) << "exact";
}

INSTANTIATE_TEST_SUITE_P(Amounts, FlyingCoins,
                         ::testing::Values(Flight{0, 0.0}, Flight{10, 1.45}, Flight{20, 1.95}));

TEST_F(RewardLayers, CoinsStillInFlightAreCreditedOnceWhenTheLayerIsRemovedEarly) {
    state::Coin.set(5);
    auto* layer = FlyCoinLayer::createWithCoin(10, {400, 700});
    game->addChild(layer, 20000);
    // The third coin lands at 1.10 s.
    h.advance(1.0 + 0.05 * 2 + 0.025);
    ASSERT_EQ(state::Coin.get(), 8);
    layer->removeFromParent();
    EXPECT_EQ(state::Coin.get(), 15);
    h.advance(2.0);
    EXPECT_EQ(state::Coin.get(), 15);
}

TEST_F(RewardLayers, CoinsInFlightAreCreditedWhenTheScreenIsReplaced) {
    game->addChild(FlyCoinLayer::createWithCoin(10, {400, 700}), 20000);
    h.advance(0.5);
    qv::Director::getInstance()->replaceScene(qv::Scene::create());
    h.frames(2);
    EXPECT_EQ(state::Coin.get(), 10);
}

}  // namespace

namespace {

// Drawn over the game screen at the three phone shapes: the coin and its amount in the
// middle over the burst, the game dimmed around it. QV_SHOT_DIR=dir keeps the pictures.
class RewardLooks : public ::testing::TestWithParam<int> {};

TEST_P(RewardLooks, TheCoinAndItsBurstSitInTheMiddleOfADimmedScreen) {
    GameHarness::Options o;
    o.frame = qv::Size(800, float(GetParam()));
    GameHarness h(o);
    GameScene* game = h.openLevel(Easy, 0, 1);
    h.advance(0.5);
    game->addChild(GetRewardLayers::createWithType(REWARD_COIN, 50), zorder::kPopup);
    h.advance(0.6);
    const qv::Size v = h.visibleSize();
    qv::Image img;
    ASSERT_TRUE(qv::renderSceneToImage(nullptr, 400, int(v.height / 2), img));
    if (const char* dir = std::getenv("QV_SHOT_DIR"))
        qv::renderSceneToPNG(nullptr, 800, int(v.height), qv::format("%s/reward-%d.png", dir, GetParam()));
    auto px = [&](int x, int y) { return &img.rgba[size_t(y * img.width + x) * 4]; };
    // Gold at the coin, a little left of the middle (the amount is to its right).
    int gold = 0;
    for (int y = img.height / 2 - 20; y < img.height / 2 + 20; ++y)
        for (int x = img.width / 2 - 40; x < img.width / 2 + 10; ++x) {
            const uint8_t* p = px(x, y);
            gold += p[0] > 200 && p[1] > 150 && p[2] < 120;
        }
    EXPECT_GT(gold, 300);
    // The screen around is dimmed: a corner is darker than the undimmed frame's cream.
    const uint8_t* corner = px(5, img.height - 5);
    EXPECT_LT(corner[0], 170);
}

INSTANTIATE_TEST_SUITE_P(Heights, RewardLooks, ::testing::Values(1066, 1280, 1422));

}  // namespace

namespace {

// The flying coins' counter lies over the game screen's own, and each coin ends on its
// icon, on every screen shape (the layouts are scaled on screens relatively wider than
// 800 : 1280).
class CoinTarget : public ::testing::TestWithParam<int> {};

TEST_P(CoinTarget, TheCounterLiesOverTheGameScreensCounter) {
    GameHarness::Options o;
    o.frame = qv::Size(800, float(GetParam()));
    GameHarness h(o);
    GameScene* game = h.openLevel(Easy, 0, 1);
    auto* layer = FlyCoinLayer::createWithCoin(0, {400, 700});
    game->addChild(layer, 20000);
    qv::Node* mine = layer->find("jingbi");
    qv::Node* theirs =
        game->layoutRoot() ? qv::ui::seekByName<qv::Node>(game->layoutRoot(), "jingbi") : nullptr;
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    const qv::Vec2 a = mine->convertToWorldSpace({0, 0}), b = theirs->convertToWorldSpace({0, 0});
    EXPECT_NEAR(a.x, b.x, 1.0f);
    EXPECT_NEAR(a.y, b.y, 1.0f);
    EXPECT_LT(a.y, h.visibleSize().height);
    EXPECT_GT(a.y, h.visibleSize().height - 140);
}

TEST_P(CoinTarget, EveryCoinLandsOnTheIcon) {
    GameHarness::Options o;
    o.frame = qv::Size(800, float(GetParam()));
    GameHarness h(o);
    GameScene* game = h.openLevel(Easy, 0, 1);
    auto* layer = FlyCoinLayer::createWithCoin(1, {400, 700});
    game->addChild(layer, 20000);
    qv::Node* icon = layer->find("xingxingchengju_2");
    ASSERT_NE(icon, nullptr);
    const qv::Vec2 target = icon->convertToWorldSpace(icon->getAnchorPointInPoints());
    qv::Node* coin = nullptr;
    for (qv::Node* c : layer->getChildren())
        if (c != layer->layoutRoot()) coin = c;
    ASSERT_NE(coin, nullptr);
    qv::RefPtr<qv::Node> keep(coin);
    h.advance(0.99);
    const qv::Vec2 at = coin->convertToWorldSpace(coin->getAnchorPointInPoints());
    EXPECT_NEAR(at.x, target.x, 6.0f);
    EXPECT_NEAR(at.y, target.y, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, CoinTarget, ::testing::Values(1066, 1280, 1422));

}  // namespace
