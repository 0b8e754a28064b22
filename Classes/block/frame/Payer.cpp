#include "Classes/block/frame/Payer.h"

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace payer {

namespace {
void send(const std::vector<Event>& events) {
    for (const Event& e : events) SDKUtil::umUserEvent(e.kind.c_str(), e.name.c_str(), e.first, e.second);
}
}  // namespace

bool pay(const Reward& reward) {
    {
        qv::KeyValueStore::Transaction paid;
        // Nothing of the reward is written then; the group may still hold the caller's
        // writes (a larger transaction) or the check's own (a quota's new day).
        if (reward.owed && !reward.owed()) return false;
        if (reward.guard) reward.guard();
        if (reward.coins != 0) state::Coin.add(reward.coins);
        if (reward.colour != 0) state::PROP_COLOR.add(reward.colour);
    }
    send(reward.events);
    return true;
}

bool spend(int price, const std::function<void()>& writes, const std::vector<Event>& events) {
    {
        qv::KeyValueStore::Transaction bought;
        if (price < 0 || state::Coin.get() < price) return false;
        state::Coin.add(-price);
        if (writes) writes();
    }
    send(events);
    return true;
}

void together(const std::function<void()>& writes) {
    qv::KeyValueStore::Transaction t;
    if (writes) writes();
}

}  // namespace payer
