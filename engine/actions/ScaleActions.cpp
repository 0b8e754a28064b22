/*
 * Interpolates a node's two scale axes separately from the values read at start. The multiplying
 * variant reuses the whole update of the absolute one and only computes the end scale from its
 * factors when it starts.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace qv {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return detail::autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        // Sets the stored end values directly, so float rounding in the interpolation cannot leave
        // the scale slightly off.
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->byX_ = fx;
    a->byY_ = fy;
    return detail::autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, because it reads the start scale that the end scale is built from. A factor
    // of 2 repeated twice takes scale 1 to 2 and then to 4, since the end is computed anew at each
    // start.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

}  // namespace qv
