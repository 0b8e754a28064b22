/*
 * Creates and copies key listeners; a clone takes the handlers and enabled state but starts
 * unregistered, with no node or priority.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace qv {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->copySettingsFrom(*this);
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

}  // namespace qv
