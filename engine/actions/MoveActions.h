// Moving a node: MoveBy (relative) and MoveTo (absolute), both over a duration.
// MoveBy adds to whatever else moves the node meanwhile (two MoveBy together add up);
// MoveTo ends exactly on its destination.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace qv {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    [[nodiscard]] MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    [[nodiscard]] MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace qv
