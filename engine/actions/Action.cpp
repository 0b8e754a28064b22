#include "engine/actions/Action.h"

#include <algorithm>

namespace qv {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    // A zero duration still takes one step, so "progress" reaches 1 on the first tick.
    duration_ = std::max(d, 0.0f);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    float t = duration_ > 0 ? float(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, 0.0);
    update(std::max(0.0f, t));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace qv
