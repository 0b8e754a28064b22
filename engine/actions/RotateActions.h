// Turning a node (degrees, clockwise): RotateBy adds an angle; RotateTo turns the short
// way round to an angle and ends with the node's rotation exactly that angle.
#pragma once

#include "engine/actions/Action.h"

namespace qv {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    [[nodiscard]] RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    [[nodiscard]] RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace qv
