// The one way the game changes the player's coins. A reward's coins, its guard (the key
// that says it was paid: a collected flag, a day mark, a video count) and its counters are
// written in one store transaction, with saturating arithmetic, after a last look at
// whether the reward is still owed; its analytics events go out after the commit. A
// purchase is the same with the price taken off, refused when the coins are too few.
// Screens show what the payer paid; they never write "Coin" or a guard themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace payer {

struct Event {
    std::string kind;
    std::string name;
    int first = 0;
    int second = 0;
};

struct Reward {
    int coins = 0;
    int colour = 0;  // colour props ("PROP_COLOR"); no reward of the game pays one yet
    // Read inside the transaction; null: owed.
    std::function<bool()> owed = {};
    // The reward's guard and counters, written with the coins.
    std::function<void()> guard = {};
    // Sent after the commit (umUserEvent).
    std::vector<Event> events = {};
};

// Pays the reward when it is still owed; false (and nothing written) when not.
bool pay(const Reward& reward);

// Takes `price` coins and writes `writes` with them; false and nothing written when the
// stored coins are fewer than the price (or the price is negative).
bool spend(int price, const std::function<void()>& writes = {}, const std::vector<Event>& events = {});

// Writes that must land together or not at all (the daily reset, a quota's new day).
void together(const std::function<void()>& writes);

}  // namespace payer
