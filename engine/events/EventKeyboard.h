// A key event: a key went down or came up. BACK is the device's back key (a desktop
// host maps Escape to it).
#pragma once

#include "engine/events/Event.h"

namespace qv {

enum class KeyCode {
    NONE,
    BACK,
    MENU,
    ESCAPE,
    ENTER,
    SPACE,
    BACKSPACE,
    TAB,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NUM_0,
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

class EventKeyboard : public Event {
public:
    using KeyCode = qv::KeyCode;

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    [[nodiscard]] KeyCode getKeyCode() const { return code_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

}  // namespace qv
