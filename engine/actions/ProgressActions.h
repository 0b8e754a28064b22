// Driving a progress bar's percentage over a duration: ProgressTo from the bar's current
// percentage, ProgressFromTo between two given values. The target must implement
// PercentageNode; on any other node the action logs once and does nothing.
#pragma once

#include "engine/actions/Action.h"

namespace qv {

class PercentageNode;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    [[nodiscard]] ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float from_ = 0, to_ = 100;
    PercentageNode* bar_ = nullptr;  // the target seen as a bar; not owned
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percent);
    [[nodiscard]] ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace qv
