// Repeating an action: Repeat runs it a number of times, RepeatForever until stopped.
// Each round starts in the frame the previous one ends, with the time it overshot, so a
// loop of 0.3 s at any frame rate ends every round on time, however long it runs. Both
// retain the action they repeat (and restart it each round).
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace qv {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    [[nodiscard]] Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seek(t); }
    [[nodiscard]] unsigned getTimes() const { return times_; }
    // Rounds finished so far.
    [[nodiscard]] unsigned getRoundsDone() const { return rounds_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 1;
    unsigned rounds_ = 0;
    bool innerRunning_ = false;
};

// Never done; its duration is infinite. At the end of a sequence it keeps the sequence
// running for ever.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    [[nodiscard]] RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }
    // Rounds finished so far.
    [[nodiscard]] uint64_t getRoundsDone() const { return rounds_; }

private:
    ActionInterval* inner_ = nullptr;  // retained
    uint64_t rounds_ = 0;
    bool innerRunning_ = false;
};

}  // namespace qv
