#include "Classes/block/goals/GoalRewards.h"

#include "Classes/block/frame/StoredState.h"
#include "engine/scene/Node.h"

namespace goals {

void inOneTransaction(const std::function<void()>& writes) {
    if (writes) writes();
}

void payWithPopup(qv::Node* parent, int zOrder, int amount, const std::function<void()>& guard) {
    (void)parent;
    (void)zOrder;
    inOneTransaction([&] {
        state::Coin.add(amount);
        if (guard) guard();
    });
}

void payWithFlyingCoins(qv::Node* parent, int amount, qv::Vec2 start, const std::function<void()>& guard) {
    (void)start;
    payWithPopup(parent, 20000, amount, guard);
}

}  // namespace goals
