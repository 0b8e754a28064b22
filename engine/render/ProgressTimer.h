// A bar progress indicator: shows the part of a sprite's picture that the percentage
// uncovers. ProgressTo / ProgressFromTo drive it through PercentageNode. The timer retains its sprite but
// does not add it as a child; the sprite's own position, scale, rotation and flips are ignored; its frame,
// colour and opacity are used. The timer's content size is the sprite's.
//
// Bar geometry, in the sprite's unit square: along an axis whose bar change rate is 1 the
// visible part grows with the percentage from the midpoint's side (midpoint 0: from the
// left/bottom; 1: from the right/top; 0.5: from the centre outwards); along an axis whose
// rate is 0 the whole extent is always shown.
//
//   auto* bar = ProgressTimer::create(Sprite::create("jindutiao.png"));
//   bar->setType(ProgressTimer::Type::BAR);
//   bar->setMidpoint({0, 0.5f});
//   bar->setBarChangeRate({1, 0});
//   bar->setPercentage(40);  // the left 40 % of the picture
#pragma once

#include "engine/actions/PercentageNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qv {

class ProgressTimer : public Node, public PercentageNode {
public:
    // RADIAL is accepted for layouts that name it but is drawn as the full picture.
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    [[nodiscard]] Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    [[nodiscard]] Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    [[nodiscard]] float getPercentage() const override { return percentage_; }
    // Each component clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    [[nodiscard]] Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    [[nodiscard]] Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return reverse_; }

    // The visible part in content coordinates (for a bar; the whole content otherwise).
    [[nodiscard]] Rect getVisibleRect() const;

    void draw(RenderQueue& queue, const AffineTransform& toWorld) override;

private:
    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace qv
