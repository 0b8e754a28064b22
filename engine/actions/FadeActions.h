// Fading a node's opacity over a duration: FadeTo an opacity (0..255), FadeIn to 255,
// FadeOut to 0, each from the opacity the node has when the action starts.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace qv {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    [[nodiscard]] FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    [[nodiscard]] FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    [[nodiscard]] FadeOut* clone() const override;
};

}  // namespace qv
