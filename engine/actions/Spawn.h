// Actions together: all start at once; the spawn ends when the longest one ends. The
// spawn retains its actions.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace qv {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, ...). Null entries are left out with a warning; null when none
    // is left.
    template <class... Ts>
    static Spawn* create(Ts*... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    [[nodiscard]] Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seek(t); }

private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

}  // namespace qv
