/*
 * Drives a node's opacity in a straight line from the value read at start to a fixed end value.
 * The fade-in and fade-out variants only preset that end to 255 or 0 and inherit the start and
 * update steps.
 */
#include "engine/actions/FadeActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace qv {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->end_ = opacity;
    return detail::autoreleased(a);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setOpacity(end_);
        return;
    }
    // Clamped before the cast because a t below 0 can leave the byte's range: from 0 to 200 at t =
    // -0.1 gives -20, which becomes 0.
    float o = float(start_) + (float(end_) - float(start_)) * t;
    target_->setOpacity(uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, o)))));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->end_ = 255;
    return detail::autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->end_ = 0;
    return detail::autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

}  // namespace qv
