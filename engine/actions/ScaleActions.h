// Scaling a node over a duration: ScaleTo (to a scale) and ScaleBy (multiplies the scale
// the node has when the action starts), uniform or per axis. Both end exactly on their
// final scale.
#pragma once

#include "engine/actions/Action.h"

namespace qv {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    [[nodiscard]] ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    [[nodiscard]] ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

}  // namespace qv
