// Actions one after another. The sequence retains its actions; each one starts in the
// frame the previous one ends, with the time the previous one overshot, so the sequence
// reaches its final state exactly at its total duration (the sum of its actions').
// A call-back inside may stop the sequence or remove the node; the sequence then stops
// at once without touching the node again.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace qv {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, ...): two or more actions (one works too). Null entries
    // (a factory that failed) are left out with a warning; null when none is left.
    template <class... Ts>
    static Sequence* create(Ts*... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    [[nodiscard]] Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seek(t); }
    [[nodiscard]] size_t getActionCount() const { return actions_.size(); }

private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    size_t index_ = 0;
    bool currentStarted_ = false;
};

}  // namespace qv
