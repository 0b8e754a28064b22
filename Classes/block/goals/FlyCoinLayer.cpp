#include "Classes/block/goals/FlyCoinLayer.h"

#include <cmath>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"

using namespace qv;

FlyCoinLayer* FlyCoinLayer::createWithCoin(int coins, Vec2 start) {
    auto* layer = new FlyCoinLayer();
    if (layer->init(coins, start)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

FlyCoinLayer* FlyCoinLayer::createPrepaid(int coins, Vec2 start) {
    auto* layer = new FlyCoinLayer();
    layer->prepaid_ = true;
    if (layer->init(coins, start)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Like the pop-ups' fit, except that on screens relatively wider than 800 : 1280 the x is
// truncated to whole units and the bar's own y correction carries the height.
void FlyCoinLayer::fitRoot() {
    Node* root = layoutRoot();
    const Size v = Director::getInstance()->getVisibleSize();
    root->setPosition((v.width - 800) / 2, (v.height - 1280) / 2);
    if (v.width / v.height > 0.625f) {
        const float s = 0.625f / (v.width / v.height);
        root->setScale(s);
        root->setPosition(std::fabs(float(int((s * v.width - 800) / 2))), 0);
    }
}

bool FlyCoinLayer::init(int coins, Vec2 start) {
    if (!LayoutLayer::init()) return false;
    coins_ = std::max(0, coins);
    start_ = start;
    const Size v = Director::getInstance()->getVisibleSize();
    if (loadLayout("CSBs/flyCoinLayer.csb", zorder::kFlyCoinLayout, Fit::None)) {
        fitRoot();
        coinBar_ = find("jingbi");
    }
    if (coinBar_) {
        // 90 below the top of the play area, where the game screen keeps its own counter:
        // H - 90 - (H - 1280) / 2 on screens whose layout is not scaled.
        const rules::PlayArea play = rules::playArea(v);
        coinBar_->setPositionY(play.size.height - 90 - (play.size.height - 1280) / 2);
        coinIcon_ = coinBar_->getChildByName("xingxingchengju_2");
        coinLabel_ = dynamic_cast<ui::TextBMFont*>(coinBar_->getChildByName("BitmapFontLabel_1_0"));
    }
    showCoinCount(coinLabel_, static_cast<long long>(state::Coin.get()) - (prepaid_ ? coins_ : 0));

    playEffectIfSoundOn("sounds/audio_coin_out.ogg");
    for (int k = 0; k < coins_; ++k) launch(k);
    runAction(Sequence::create(DelayTime::create(kMinLifeSeconds), CallFunc::create([this] {
                                   minLifeOver_ = true;
                                   leaveWhenDone();
                               })));
    return true;
}

void FlyCoinLayer::launch(int k) {
    Sprite* coin = Sprite::create("songshubi.png");
    if (!coin) coin = Sprite::create();  // the coin still lands and pays without its picture
    const Size v = Director::getInstance()->getVisibleSize();
    coin->setPosition(start_);
    coin->setScale(0.75f);
    addChild(coin);
    // The icon, in this layer's coordinates: the bar's place plus the icon's plus the root's
    // lift, (0, (H - 1280) / 2), on every screen whose layout is not scaled; taken through
    // the transforms so that the coins land on the icon on wider screens too.
    Vec2 end = Vec2(0, (v.height - 1280) / 2);
    if (coinIcon_)
        end = convertToNodeSpace(coinIcon_->convertToWorldSpace(coinIcon_->getAnchorPointInPoints()));
    else if (coinBar_)
        end += coinBar_->getPosition();
    Random& rnd = Random::getInstance();
    BezierConfig curve;
    curve.controlPoint1 = start_ + Vec2(rnd.randomFloat(-300, 300), 30);
    curve.controlPoint2 = start_ + Vec2(rnd.randomFloat(-300, 300), 30);
    curve.endPosition = end;
    ++owed_;
    coin->runAction(Sequence::create(DelayTime::create(kSpacingSeconds * float(k)),
                                     EaseSineIn::create(BezierTo::create(kFlightSeconds, curve)),
                                     CallFunc::create([this, coin] { land(coin); })));
}

void FlyCoinLayer::land(Node* coin) {
    if (owed_ <= 0) return;
    --owed_;
    playEffectIfSoundOn("sounds/audio_coin_in.ogg");
    if (!prepaid_) payer::pay({.coins = 1});
    const int total = prepaid_ ? state::Coin.get() - owed_ : state::Coin.get();
    if (coinIcon_) {
        coinIcon_->stopAllActions();
        coinIcon_->setScale(1.1f);
        coinIcon_->runAction(ScaleTo::create(0.05f, 1.0f));
    }
    showCoinCount(coinLabel_, total);
    coin->removeFromParent();
    leaveWhenDone();
}

// Removal waits for the next step of the layer's own actions: the last coin's call-back is
// still running on a child of this layer when it lands.
void FlyCoinLayer::leaveWhenDone() {
    if (minLifeOver_ && owed_ == 0 && !leaving_) {
        leaving_ = true;
        runAction(RemoveSelf::create());
    }
}

void FlyCoinLayer::onExit() {
    // Gone before every coin landed: what is still in flight is the player's all the same.
    if (owed_ > 0) {
        if (!prepaid_) payer::pay({.coins = owed_});
        owed_ = 0;
    }
    LayoutLayer::onExit();
}
