/*
 * Creates autoreleased touches whose three positions start equal.
 */
#include "engine/events/Touch.h"

namespace qv {

Touch* Touch::create(int id, Vec2 location) {
    auto* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

void Touch::setLocation(Vec2 location) {
    // Saved first: moving from 10 to 14 leaves previous_ at 10.
    previous_ = location_;
    location_ = location;
}

}  // namespace qv
