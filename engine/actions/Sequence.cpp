/*
 * Plays a list of actions in order by passing the time of each advance to the current one and its
 * leftover to the next. An index and a started flag say which action is current and whether it has
 * to be stopped. Starting resets both, so a sequence can be run again.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace qv {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) {
            logWarning("Sequence: action " + std::to_string(i + 1) + " of " + std::to_string(actions.size()) +
                       " is null (a factory failed?); it is left out");
            continue;
        }
        a->retain();
        s->actions_.push_back(a);
        total += a->getDuration();
    }
    // Checked after the loop, so a list holding only nulls fails like an empty one. Nothing has
    // been retained at this point, and the object can simply be deleted.
    if (s->actions_.empty()) {
        logError("Sequence: no actions given");
        delete s;
        return nullptr;
    }
    s->initWithDuration(total);
    return detail::autoreleased(s);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    // The first action starts now, as a lone action would.
    actions_[0]->startWithTarget(target);
    currentStarted_ = true;
}

void Sequence::stop() {
    if (currentStarted_ && index_ < actions_.size()) actions_[index_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

double Sequence::advance(double dt) {
    if (done_) return dt;
    dt = std::max(dt, 0.0);
    elapsed_ += dt;
    double remaining = dt;
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_];
        // The first action was already started with the sequence; the flag keeps it from starting
        // twice, while later ones start here.
        if (!currentStarted_) {
            current->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With actions of 0.3 s and 0.5 s, an advance of 0.4 s finishes the first and gives the
        // second 0.1 s in the same call.
        remaining = current->advance(remaining);
        if (!target_) return 0.0;  // stopped from inside (call-back, node removed)
        if (!current->isDone()) return 0.0;
        current->stop();
        currentStarted_ = false;
        ++index_;
    }
    done_ = true;
    // Set to the exact total, so the overshoot returned to the caller is not counted here as well.
    elapsed_ = duration_;
    return remaining;
}

}  // namespace qv
