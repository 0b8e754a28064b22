// Moving a node along a cubic Bézier curve from where it stands. BezierTo takes absolute
// control points and end point and ends exactly there; BezierBy takes them relative to
// the start and adds to other moves of the node.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace qv {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The cubic Bézier point at t for start p0, controls c1, c2 and end p3.
[[nodiscard]] Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t);

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    [[nodiscard]] BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    [[nodiscard]] BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig config_;
    Vec2 start_;
};

}  // namespace qv
