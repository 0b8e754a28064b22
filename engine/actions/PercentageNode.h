// What a progress action drives: a node that shows a percentage (0..100), such as a bar
// progress indicator or a loading bar. Such a node derives from Node and from this
// interface; ProgressTo and ProgressFromTo find it on their target by dynamic_cast.
#pragma once

namespace qv {

class PercentageNode {
public:
    virtual ~PercentageNode() = default;
    virtual void setPercentage(float percent) = 0;
    [[nodiscard]] virtual float getPercentage() const = 0;
};

}  // namespace qv
