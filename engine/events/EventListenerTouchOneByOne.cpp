/*
 * Creates and copies single-touch listeners; a clone takes the four handlers, the swallow setting
 * and the enabled state, but starts unregistered and holds none of the original's claimed touches.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace qv {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->copySettingsFrom(*this);
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    return l;
}

}  // namespace qv
