// How the goal screens pay a reward. The reward pop-up and the flying coins credit the
// coins themselves; these functions show them and write the reward's guard (the collected
// key, the day of the check-in, the video count ...) in the same store transaction as the
// coins, so a kill never pays without marking or marks without paying.
#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace qv {
class Node;
}

namespace goals {

// The reward pop-up for `amount` coins, added to `parent` at `zOrder`; `guard` runs in the
// same transaction as the credit.
void payWithPopup(qv::Node* parent, int zOrder, int amount, const std::function<void()>& guard = {});
// Flying coins from `start` (the parent's coordinates) to the coin counter, added to
// `parent` at zorder::kReward; `guard` is written with the coins.
void payWithFlyingCoins(qv::Node* parent, int amount, qv::Vec2 start,
                        const std::function<void()>& guard = {});
// Runs `writes` as one store transaction.
void inOneTransaction(const std::function<void()>& writes);

}  // namespace goals
