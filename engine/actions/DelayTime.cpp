/*
 * A pure wait: timing comes from the base class, and no progress is applied.
 */
#include "engine/actions/DelayTime.h"

namespace qv {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return detail::autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace qv
