/*
 * Credits a reward, unless the layer was marked as prepaid, and then plays a short display of it
 * that removes itself. Both factories end in the list form of init, which pays first, keeps the
 * first entry as the one to draw and calls show(). From there three separate action sequences run
 * side by side, on the box, on the burst and on the layer, and their times are matched to one
 * another, so they have to be changed together.
 */
#include "Classes/block/goals/GetRewardLayers.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/SkeletalAnimationManager.h"
#include "engine/layout/SkeletalAnimationNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"

using namespace qv;

GetRewardLayers* GetRewardLayers::createWithType(REWARD_TYPE type, int amount) {
    auto* layer = new GetRewardLayers();
    // The layer joins the autorelease pool only after init succeeds, so the failure path deletes
    // it by hand and the caller gets null.
    if (layer->init(type, amount)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GetRewardLayers* GetRewardLayers::createShown(REWARD_TYPE type, int amount) {
    auto* layer = new GetRewardLayers();
    // Must be set before init, because init does the crediting; set afterwards, the reward would
    // be paid a second time.
    layer->prepaid_ = true;
    if (layer->init(type, amount)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool GetRewardLayers::init(const std::vector<Reward>& rewards) {
    // Both checks come before any credit, so a null from createWithType means that nothing was
    // paid.
    if (rewards.empty() || !BaseLayer::init()) return false;
    playEffectIfSoundOn("sounds/reward.mp3");
    if (!prepaid_)
        for (const Reward& r : rewards) credit(r.type, r.amount);
    type_ = rewards.front().type;
    amount_ = rewards.front().amount;
    show();
    return true;
}

bool GetRewardLayers::init(REWARD_TYPE type, int amount) {
    return init(std::vector<Reward>{{type, amount}});
}

void GetRewardLayers::credit(REWARD_TYPE type, int amount) {
    payer::Reward r;
    (type == REWARD_COLOR ? r.colour : r.coins) = amount;
    payer::pay(r);
    // Posted after the payment, so a listener that rereads the stored amount finds the new one.
    NotificationCenter::getInstance()->postNotification(type == REWARD_COLOR ? notify::kColourReward
                                                                             : notify::kCoinReward);
}

namespace {
SkeletalAnimationNode* makeBurst() {
    auto& anims = SkeletalAnimationManager::getInstance();
    // The animation file is registered only while the manager does not know the name; later
    // pop-ups reuse it.
    if (!anims.find("jiangli"))
        anims.addAnimationFileInfo("jiangli0.png", "jiangli0.plist", "jiangli.ExportJson");
    return SkeletalAnimationNode::create("jiangli");
}
}  // namespace

void GetRewardLayers::show() {
    const Size v = Director::getInstance()->getVisibleSize();
    const Vec2 centre = Director::getInstance()->getVisibleOrigin() + Vec2(v.width / 2, v.height / 2);

    Node* box = Node::create();
    addChild(box, zorder::kRewardBox);
    box->setPosition(centre);
    if (Sprite* icon = Sprite::create("songshubi.png")) {
        icon->setPosition(0, 0);
        box->addChild(icon, zorder::kRewardBox);
    }
    amountLabel_ = ui::TextBMFont::create(qv::format("%d", amount_), "fonts/daoju.fnt");
    if (amountLabel_) {
        // Anchored at its left edge, the number grows to the right as it gains digits.
        amountLabel_->setAnchorPoint({0, 0.5f});
        amountLabel_->setPosition(40, -20);
        box->addChild(amountLabel_, zorder::kRewardBox);
    }
    // The box lives 3.0 seconds: three bounces of 0.1, a hold of 2.5 and two closing steps of 0.1,
    // which equals kShowSeconds. Icon and amount are its children, so they scale and leave with
    // it.
    box->setScale(0);
    box->runAction(Sequence::create(ScaleTo::create(0.1f, 1.8f, 1.2f), ScaleTo::create(0.1f, 1.35f, 1.65f),
                                    ScaleTo::create(0.1f, 1.5f, 1.5f), DelayTime::create(2.5f),
                                    ScaleTo::create(0.1f, 1.8f, 1.8f), ScaleTo::create(0.1f, 0.0f, 0.0f),
                                    RemoveSelf::create()));

    if (auto* burst = makeBurst()) {
        burst->setPosition(centre);
        addChild(burst, zorder::kRewardBurst);
        burst->playWithIndex(1);
        // 2.8 + 0.1 + 0.1 seconds, so the burst goes at the same moment as the box.
        burst->runAction(Sequence::create(DelayTime::create(2.8f), ScaleTo::create(0.1f, 1.2f),
                                          ScaleTo::create(0.1f, 0.0f), RemoveSelf::create()));
    }

    // The fade starts at 3.0 seconds, when box and burst are gone, and the layer removes itself at
    // 3.7.
    runAction(Sequence::create(DelayTime::create(kShowSeconds), FadeOut::create(kFadeSeconds),
                               RemoveSelf::create()));
}
