// A touch event: one phase of one finger (touches are delivered one by one).
#pragma once

#include <vector>

#include "engine/events/Event.h"

namespace qv {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), code_(code), touches_{touch} {}
    [[nodiscard]] EventCode getEventCode() const { return code_; }
    [[nodiscard]] const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

}  // namespace qv
