// Base classes of actions: something that changes a node over time.
// An action is run by the action manager on one target node; the manager retains the
// action and the action's target while it runs. Interval actions map elapsed time to a
// progress t in [0, 1] and reach t = 1 exactly at their duration; containers (sequence,
// repeat) carry the time a step overshoots into what comes next, so long chains do not drift.
#pragma once

#include "engine/base/Ref.h"

namespace qv {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once before the first step; (re)starts the action on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action is done or stopped; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t) { (void)t; }
    [[nodiscard]] virtual bool isDone() const { return true; }
    // A fresh copy that can run on another node.
    [[nodiscard]] virtual Action* clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;          // not retained here: the action manager holds the node
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return elapsed_ >= duration_; }
    [[nodiscard]] float getElapsed() const { return float(elapsed_); }
    // Time past the end of the duration after the last step (0 while running); containers
    // hand it on to what follows.
    [[nodiscard]] float getOvershoot() const { return elapsed_ > duration_ ? float(elapsed_ - duration_) : 0.0f; }

protected:
    bool initWithDuration(float d);
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace qv
