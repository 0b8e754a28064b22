// Base classes of actions: something that changes a node over time.
// An action is run by the action manager on one target node; the manager retains the
// action and the action's target while it runs. Containers (sequence, spawn, repeat,
// easing) retain the actions they hold.
//
// Time model. Every finite action is driven by advance(dt), which returns the part of dt
// left over after the action finished. Containers hand that leftover to what comes next
// in the same frame, so a sequence reaches its final state exactly at its total duration
// and a repeat-forever loop never drifts. Durations and frame times arrive as floats
// (0.3f, 0.025f) that are not exact decimals; an action counts as finished when its
// elapsed time is within a microsecond-scale tolerance of its duration, and a leftover
// inside that tolerance counts as zero, so 12 frames of 0.025 s finish a 0.3 s action on
// the twelfth frame, every cycle, for as long as the game runs.
#pragma once

#include "engine/base/Ref.h"

namespace qv {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once before the first step; (re)starts the action on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action is done or stopped; the target is forgotten. May be called
    // from inside the action's own step (a call-back that stops actions or removes the
    // node); containers then return at once.
    virtual void stop();
    // Advances by dt seconds (the action manager's entry).
    virtual void step(float dt) = 0;
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t) { (void)t; }
    [[nodiscard]] virtual bool isDone() const { return true; }
    // A fresh, not started copy that can run on another node (autoreleased).
    [[nodiscard]] virtual Action* clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not retained here: the action manager holds the node
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (instant actions have 0, repeat-forever infinity).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    void step(float dt) override { advance(double(dt)); }
    // Advances by dt seconds and returns the part of dt left over once the action has
    // finished (0 while it still runs; all of dt when it was already done).
    virtual double advance(double dt) = 0;

    // How close (seconds) elapsed time must come to a duration to count as reaching it.
    [[nodiscard]] static double timeTolerance(double duration);

protected:
    float duration_ = 0;
};

// An action spread over its duration. Leaf actions implement update(t); containers
// override advance() and drive the actions they hold.
class ActionInterval : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    [[nodiscard]] float getElapsed() const { return float(elapsed_); }

protected:
    void initWithDuration(float d);
    // For containers: moves forward to progress t of the whole (used when an easing
    // wraps a container). Only forward; a step back is ignored.
    void seek(float t);
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

namespace detail {
// What every create() does with a freshly built action: hand it to the autorelease pool.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace detail

}  // namespace qv
