// A key listener: onKeyPressed when a key goes down, onKeyReleased when it comes up
// (the game acts on the back key's release). Every eligible key listener hears every key
// unless one stops the event's propagation.
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace qv {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    [[nodiscard]] bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    [[nodiscard]] EventListenerKeyboard* clone() const override;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace qv
