/*
 * Moves a node along a cubic curve computed from overall progress, not from the previous frame's
 * step. The relative form tracks outside moves and shifts its start by them; the absolute form
 * overwrites them.
 */
#include "engine/actions/BezierActions.h"

#include "engine/scene/Node.h"

namespace qv {

Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    const float u = 1.0f - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->config_ = config;
    return detail::autoreleased(a);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since the last update is added to the start: if it was left at x =
    // 10 and now stands at 14, the rest of the curve shifts by 4.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + cubicBezier({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithDuration(duration);
    a->config_ = config;
    return detail::autoreleased(a);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (!target_) return;
    // Sets the end point directly, so float rounding cannot leave the node beside it.
    if (t >= 1.0f) {
        target_->setPosition(config_.endPosition);
        return;
    }
    target_->setPosition(
        cubicBezier(start_, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

}  // namespace qv
