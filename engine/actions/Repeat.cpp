/*
 * Runs an inner action round after round by overriding the advance step. Each call passes the time
 * to the inner action, and when that finishes, stops it, restarts it and hands on the leftover
 * time. A flag in both classes records whether the inner action is started, so that stopping the
 * repeat stops it only when needed.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace qv {

// ---------------------------------------------------------------- repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat: the action to repeat is null");
        return nullptr;
    }
    auto* r = new Repeat();
    action->retain();
    r->inner_ = action;
    r->times_ = times;
    r->initWithDuration(action->getDuration() * float(times));
    return detail::autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rounds_ = 0;
    // With zero times the inner action is never started, and the first advance ends at once and
    // gives all its time back.
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

double Repeat::advance(double dt) {
    if (done_) return dt;
    dt = std::max(dt, 0.0);
    elapsed_ += dt;
    double remaining = dt;
    // For example, 3 rounds of 0.3 s advanced by 0.7 s finish two rounds in this call and leave
    // the third 0.1 s in.
    while (rounds_ < times_) {
        remaining = inner_->advance(remaining);
        // The inner action may have stopped this repeat from inside; the target is then gone and
        // nothing more may be started on it.
        if (!target_) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        // Cleared along with the stop, so that stopping the repeat after its last round does not
        // stop the inner action a second time.
        innerRunning_ = false;
        if (++rounds_ == times_) break;
        // The next round starts now, even with nothing left over: its leading instant
        // actions belong to this moment.
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    done_ = true;
    elapsed_ = duration_;
    return remaining;
}

// ---------------------------------------------------------------- repeat forever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever: the action to repeat is null");
        return nullptr;
    }
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    r->initWithDuration(std::numeric_limits<float>::infinity());
    return detail::autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rounds_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

double RepeatForever::advance(double dt) {
    dt = std::max(dt, 0.0);
    elapsed_ += dt;
    const double round = inner_->getDuration();
    // A round of no length runs once a frame; a long stall runs the rounds it owes, up
    // to a bound, so a frame can never spin for ever.
    const bool instantRound = round <= timeTolerance(0.0);
    double remaining = dt;
    // Whole rounds are dropped here: with a round of 0.001 s, a stall of 15 s would owe 15000
    // rounds, so only the part below one round is kept.
    if (!instantRound && remaining / round > 10000.0) remaining = std::fmod(remaining, round);
    for (;;) {
        remaining = inner_->advance(remaining);
        if (!target_) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        ++rounds_;
        inner_->startWithTarget(target_);
        // Such a round uses up no time, so the loop would not end by itself; the round just
        // restarted waits for the next call.
        if (instantRound) return 0.0;
    }
}

}  // namespace qv
