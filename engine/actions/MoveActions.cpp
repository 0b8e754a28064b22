/*
 * Moves a node in a straight line, by an offset or to a point. The relative move recomputes its
 * position from a base it corrects on each update; the absolute one overwrites the position and so
 * discards moves made by others.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace qv {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return detail::autoreleased(a);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees only moves made after this moment.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Carry along any move made by someone else since our last step.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Must hold exactly what was just set, or the next update would take this action's own step
    // for an outside move.
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return detail::autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

}  // namespace qv
