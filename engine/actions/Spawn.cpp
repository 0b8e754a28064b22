/*
 * Runs a set of actions side by side, giving each unfinished one the same time step. One finished
 * flag per action, reset at start, keeps an action that has ended from being advanced or stopped
 * again. The spawn is done once no action is left running, and it returns the time its last one
 * did not use.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"

namespace qv {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) {
            logWarning("Spawn: action " + std::to_string(i + 1) + " of " + std::to_string(actions.size()) +
                       " is null (a factory failed?); it is left out");
            continue;
        }
        a->retain();
        s->actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (s->actions_.empty()) {
        logError("Spawn: no actions given");
        delete s;
        return nullptr;
    }
    s->initWithDuration(longest);
    return detail::autoreleased(s);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Sized before the actions start, because advancing and stopping index it in step with the
    // action list.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) {
            // Marked before the call, so a stop that comes back here from inside passes over this
            // action.
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

double Spawn::advance(double dt) {
    if (done_) return dt;
    dt = std::max(dt, 0.0);
    elapsed_ += dt;
    bool allDone = true;
    // The spawn ends with its last action; what that one overshot goes on.
    double leftover = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double left = actions_[i]->advance(dt);
        // An action may have stopped the spawn from inside, which has already stopped the others;
        // the loop must not go on to them.
        if (!target_) return 0.0;
        if (actions_[i]->isDone()) {
            finished_[i] = true;
            actions_[i]->stop();
            // The smallest leftover belongs to the action that ended last: 0.3 s and 0.5 s
            // advanced by 0.6 s leave 0.3 and 0.1, and 0.1 is passed on.
            leftover = std::min(leftover, left);
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0.0;
    done_ = true;
    elapsed_ = duration_;
    // Still infinite only when no action finished in this call, so none of the step was used and
    // all of it is returned.
    return std::isinf(leftover) ? dt : leftover;
}

}  // namespace qv
