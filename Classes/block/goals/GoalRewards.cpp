/*
 * Pays through the payer first and draws afterwards, so a refused payment shows nothing. The
 * layers used here are the prepaid kind, which keeps the coins from being credited twice.
 */
#include "Classes/block/goals/GoalRewards.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "engine/scene/Node.h"

namespace goals {

void showPopup(qv::Node* parent, int zOrder, int amount) {
    if (!parent) return;
    if (GetRewardLayers* shown = GetRewardLayers::createShown(REWARD_COIN, amount))
        parent->addChild(shown, zOrder);
}

void showFlyingCoins(qv::Node* parent, int amount, qv::Vec2 start) {
    if (!parent) return;
    if (FlyCoinLayer* flight = FlyCoinLayer::createPrepaid(amount, start))
        parent->addChild(flight, zorder::kReward);
}

bool payWithPopup(qv::Node* parent, int zOrder, const payer::Reward& reward) {
    // The result reports the payment, not the drawing: with a null parent the reward is still paid
    // and true is returned, only the pop-up is left out.
    if (!payer::pay(reward)) return false;
    showPopup(parent, zOrder, reward.coins);
    return true;
}

bool payWithFlyingCoins(qv::Node* parent, qv::Vec2 start, const payer::Reward& reward) {
    // The coins are the player's at once, with their guard; the flight only shows them.
    if (!payer::pay(reward)) return false;
    // Only reward.coins is shown; other parts of the reward are paid without a display.
    showFlyingCoins(parent, reward.coins, start);
    return true;
}

}  // namespace goals
