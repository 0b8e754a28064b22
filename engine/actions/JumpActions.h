// Jumping a node along parabolic hops: JumpBy (relative; adds to other moves of the
// node) and JumpTo (ends exactly on its destination). `height` is the top of each hop
// above the straight line from start to end; `jumps` hops are spread evenly.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace qv {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    [[nodiscard]] JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    [[nodiscard]] JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
};

// Height above the straight line at progress t of `jumps` hops of top `height`.
[[nodiscard]] float jumpArc(float t, float height, int jumps);

}  // namespace qv
