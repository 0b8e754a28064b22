// How the goal screens show a reward. The payer (frame/Payer.h) writes the coins with the
// reward's guard (the collected key, the day of the check-in, the video count ...) in one
// store transaction; these functions pay through it and then show what was paid, with the
// reward pop-up or flying coins, which credit nothing themselves here.
#pragma once

#include "Classes/block/frame/Payer.h"
#include "engine/base/Types.h"

namespace qv {
class Node;
}

namespace goals {

// Shows `amount` coins already paid: the reward pop-up on `parent` at `zOrder`, or flying
// coins from `start` (the parent's coordinates) to the coin counter at zorder::kReward.
void showPopup(qv::Node* parent, int zOrder, int amount);
void showFlyingCoins(qv::Node* parent, int amount, qv::Vec2 start);
// Pays the reward and, when it was still owed, shows it; false when nothing was owed.
bool payWithPopup(qv::Node* parent, int zOrder, const payer::Reward& reward);
bool payWithFlyingCoins(qv::Node* parent, qv::Vec2 start, const payer::Reward& reward);

}  // namespace goals
