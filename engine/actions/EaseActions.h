// Easing: an action that plays another interval action along a curve of time. The ease
// retains the action it wraps; it lasts as long, and ends exactly on its final state.
#pragma once

#include "engine/actions/Action.h"

namespace qv {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }
    // The curve: eased progress for linear progress t in [0, 1], with ease(1) = 1.
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action, const char* name);
    ActionInterval* inner_ = nullptr;  // retained
};

// Starts slowly and speeds up: 1 − cos(t·π/2).
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    [[nodiscard]] EaseSineIn* clone() const override;
    [[nodiscard]] float ease(float t) const override;
};

}  // namespace qv
