#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

namespace qv {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

double FiniteTimeAction::timeTolerance(double duration) {
    // One microsecond, plus what float rounding of a long duration and of many summed
    // frame times can add up to (a few parts in ten million).
    return 1e-6 + std::abs(duration) * 2.5e-7;
}

// ---------------------------------------------------------------- interval

void ActionInterval::initWithDuration(float d) {
    duration_ = std::isnan(d) ? 0.0f : std::max(d, 0.0f);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::advance(double dt) {
    if (done_) return dt;
    dt = std::max(dt, 0.0);
    elapsed_ += dt;
    const double d = duration_;
    const double tol = timeTolerance(d);
    if (elapsed_ + tol >= d) {
        done_ = true;
        const double left = elapsed_ - d;
        elapsed_ = d;
        update(1.0f);
        return left > tol ? left : 0.0;
    }
    update(float(elapsed_ / d));
    return 0.0;
}

void ActionInterval::seek(float t) {
    if (done_ || !std::isfinite(duration_)) return;
    if (t >= 1.0f) {
        // Whatever is left, plus a hair, so every inner action reaches its end.
        advance(std::max(0.0, double(duration_) - elapsed_) + timeTolerance(duration_) / 2);
        return;
    }
    const double delta = double(t) * duration_ - elapsed_;
    if (delta > 0) advance(delta);
}

// ---------------------------------------------------------------- instant

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (done_) return dt;
    done_ = true;
    update(1.0f);
    return std::max(dt, 0.0);
}

}  // namespace qv
