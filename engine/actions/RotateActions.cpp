/*
 * Turns a node by an angle or to an angle, interpolating from the rotation read at start. The
 * absolute turn works out its signed difference once, at start, and the updates only scale it.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace qv {

RotateBy* RotateBy::create(float duration, float delta) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return detail::autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return detail::autoreleased(a);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The short way: a turn of at most half a circle either way.
    diff_ = std::fmod(end_ - start_, 360.0f);
    // From 350 to 10 the remainder is -340, which becomes a turn of +20. A difference of exactly
    // 180 keeps its sign.
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The interpolated end can be whole turns away from the wanted angle, 370 instead of 10 in
    // that case, so the last step sets the angle itself.
    target_->setRotation(t >= 1.0f ? end_ : start_ + diff_ * t);
}

}  // namespace qv
