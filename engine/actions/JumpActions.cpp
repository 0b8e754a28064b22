/*
 * Moves a node along a straight line with a parabolic arc added to y. Both actions share the arc
 * function; the relative one also keeps its last written position, to notice moves made by others,
 * while the absolute one works from a fixed start and end.
 */
#include "engine/actions/JumpActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace qv {

float jumpArc(float t, float height, int jumps) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // The fraction is the progress within the current hop: with 2 jumps, t = 0.25 gives 0.5, and 4
    // * 0.5 * 0.5 = 1 puts the node at full height.
    float frac = std::fmod(t * float(jumps), 1.0f);
    return height * 4.0f * frac * (1.0f - frac);
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(jumps, 1);
    return detail::autoreleased(a);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Shifts the base by what others moved the node since the last step, so the rest of the path
    // shifts with it.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + jumpArc(t, height_, jumps_));
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(jumps, 1);
    return detail::autoreleased(a);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setPosition(end_);
        return;
    }
    Vec2 d = end_ - start_;
    target_->setPosition(start_ + Vec2(d.x * t, d.y * t + jumpArc(t, height_, jumps_)));
}

}  // namespace qv
