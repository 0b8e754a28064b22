// A single-touch listener: every finger is offered to onTouchBegan on its own; answering
// true claims that touch, and only a claimed touch brings onTouchMoved, onTouchEnded or
// onTouchCancelled, to this listener alone even if its node moves meanwhile. With
// swallowing on, a claimed touch is not offered to the listeners below.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace qv {

class Touch;
class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }

    [[nodiscard]] bool checkAvailable() const override { return bool(onTouchBegan); }
    [[nodiscard]] EventListenerTouchOneByOne* clone() const override;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

}  // namespace qv
