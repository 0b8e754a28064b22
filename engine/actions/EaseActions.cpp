/*
 * Wraps an interval action and reshapes its progress: the wrapper takes on the inner duration, and
 * each update passes the eased value to the inner action.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace qv {

bool ActionEase::initWithAction(ActionInterval* action, const char* name) {
    if (!action) {
        logError(std::string(name) + ": the action to ease is null");
        return false;
    }
    action->retain();
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs its own start, as it records its target and starting state there.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action receives exactly 1.
    if (target_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* e = new EaseSineIn();
    if (!e->initWithAction(action, "EaseSineIn")) {
        delete e;
        return nullptr;
    }
    return detail::autoreleased(e);
}

EaseSineIn* EaseSineIn::clone() const {
    // The inner action holds running state, so the copy needs its own.
    return create(inner_->clone());
}

float EaseSineIn::ease(float t) const {
    if (t >= 1.0f) return 1.0f;
    // Starts slowly: t = 0.5 gives about 0.29.
    return float(1.0 - std::cos(double(t) * std::numbers::pi / 2.0));
}

}  // namespace qv
