// Waiting: an action that does nothing for its duration (the gaps of a sequence).
#pragma once

#include "engine/actions/Action.h"

namespace qv {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    [[nodiscard]] DelayTime* clone() const override;
};

}  // namespace qv
