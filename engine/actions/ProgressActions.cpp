/*
 * Feeds an interpolated percentage to a target that implements the percentage interface. The
 * target is looked up once, at start, and the result is kept for the updates, which do nothing
 * when the lookup failed. The variant that begins at the current percentage differs only in how it
 * fills the from value.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/actions/PercentageNode.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace qv {

namespace {
// A cross-cast from Node to a separate base class, so it succeeds only for an object that derives
// from both. A null target gives null without a warning.
PercentageNode* asBar(Node* target, const char* action) {
    auto* bar = dynamic_cast<PercentageNode*>(target);
    if (!bar && target)
        logWarning(std::string(action) + ": node '" + target->getName() +
                   "' shows no percentage (not a progress bar or loading bar); the action does nothing");
    return bar;
}
}  // namespace

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    return detail::autoreleased(a);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = asBar(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    if (!target_ || !bar_) return;
    bar_->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    return detail::autoreleased(a);
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = asBar(target, "ProgressTo");
    // Read again at every start, so a repeated run begins where the bar stands then; the inherited
    // update does the rest.
    if (bar_) from_ = bar_->getPercentage();
}

}  // namespace qv
