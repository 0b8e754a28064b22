#include "Classes/block/goals/GoalRewards.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"

namespace goals {

void inOneTransaction(const std::function<void()>& writes) {
    qv::KeyValueStore::Transaction together;
    if (writes) writes();
}

void payWithPopup(qv::Node* parent, int zOrder, int amount, const std::function<void()>& guard) {
    GetRewardLayers* shown = nullptr;
    {
        qv::KeyValueStore::Transaction together;  // the pop-up credits as it is made
        if (guard) guard();
        shown = GetRewardLayers::createWithType(REWARD_COIN, amount);
    }
    if (shown && parent) parent->addChild(shown, zOrder);
}

void payWithFlyingCoins(qv::Node* parent, int amount, qv::Vec2 start, const std::function<void()>& guard) {
    {
        // The coins are the player's at once, with their guard; the flight only shows them.
        qv::KeyValueStore::Transaction together;
        if (guard) guard();
        state::Coin.add(amount);
    }
    if (!parent) return;
    if (FlyCoinLayer* flight = FlyCoinLayer::createPrepaid(amount, start))
        parent->addChild(flight, zorder::kReward);
}

}  // namespace goals
