/*
 * Draws the part of a sprite's picture that a percentage uncovers, as a single textured quad. The
 * setters only store clamped values; draw() asks getVisibleRect() for the uncovered rectangle,
 * intersects it with the area the trimmed picture covers, and maps what is left back to texture
 * pixels. The sprite is read on every draw for its frame, colour and opacity, but its size is
 * taken only when it is set.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

namespace qv {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (p->initWithSprite(sprite)) return static_cast<ProgressTimer*>(p->autorelease());
    delete p;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    barChangeRate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

Rect ProgressTimer::getVisibleRect() const {
    Size cs = getContentSize();
    if (type_ != Type::BAR) return Rect(0, 0, cs.width, cs.height);
    float alpha = percentage_ / 100.0f;
    // Extent along each axis (in the unit square), and where it starts.
    auto axis = [alpha, this](float rate, float mid) {
        // With rate 1 at 40 % the extent is 0.4, starting at 0 for midpoint 0, at 0.6 for midpoint
        // 1 and at 0.3 for 0.5. With rate 0 the extent is 1 and the start 0, whatever the
        // percentage.
        float extent = 1.0f - rate * (1.0f - alpha);
        float start = mid * (1.0f - extent);
        // Reversing mirrors the midpoint, so a bar that grows from the left grows from the right;
        // a midpoint of 0.5 is unaffected.
        if (reverse_) start = (1.0f - mid) * (1.0f - extent);
        return std::pair{start, extent};
    };
    auto [x0, w] = axis(barChangeRate_.x, midpoint_.x);
    auto [y0, h] = axis(barChangeRate_.y, midpoint_.y);
    return Rect(x0 * cs.width, y0 * cs.height, w * cs.width, h * cs.height);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& toWorld) {
    if (!sprite_) return;
    SpriteFrame* frame = sprite_->getSpriteFrame();
    if (!frame || !frame->getTexture()) return;
    Rect visible = getVisibleRect();
    if (visible.size.width <= 0 || visible.size.height <= 0) return;

    // Where the frame's trimmed picture lies in content space (as a sprite draws it).
    Rect r = frame->getRect();
    Size orig = frame->getOriginalSize();
    Size cs = getContentSize();
    bool rotated = frame->isRotated();
    // A rotated frame is stored on its side, so width and height are swapped to get the upright
    // size.
    Size trimmed = rotated ? Size(r.size.height, r.size.width) : r.size;
    // Scales from the untrimmed picture's size to the content size; an empty original size falls
    // back to 1 to avoid dividing by zero.
    float sx = orig.width > 0 ? cs.width / orig.width : 1, sy = orig.height > 0 ? cs.height / orig.height : 1;
    Rect pic(((orig.width - trimmed.width) / 2 + frame->getOffset().x) * sx,
             ((orig.height - trimmed.height) / 2 + frame->getOffset().y) * sy, trimmed.width * sx,
             trimmed.height * sy);

    float x0 = std::max(visible.getMinX(), pic.getMinX()), x1 = std::min(visible.getMaxX(), pic.getMaxX());
    float y0 = std::max(visible.getMinY(), pic.getMinY()), y1 = std::min(visible.getMaxY(), pic.getMaxY());
    // Happens when the percentage has so far uncovered only trimmed, transparent margin; it also
    // guards the divisions below.
    if (x1 <= x0 || y1 <= y0 || pic.size.width <= 0 || pic.size.height <= 0) return;
    // Fractions of the picture that remain, u across and v up.
    float u0 = (x0 - pic.getMinX()) / pic.size.width, u1 = (x1 - pic.getMinX()) / pic.size.width;
    // A picture 100 wide with its left 40 showing has u0 = 0 and u1 = 0.4, so an upright frame at
    // texture x = 10 is read from 10 to 50.
    float v0 = (y0 - pic.getMinY()) / pic.size.height, v1 = (y1 - pic.getMinY()) / pic.size.height;
    Rect tex;
    if (!rotated) {
        // Texture rows run from the top, so v counts from the bottom of the rectangle.
        tex = Rect(r.origin.x + u0 * r.size.width, r.origin.y + (1 - v1) * r.size.height,
                   (u1 - u0) * r.size.width, (v1 - v0) * r.size.height);
    } else {
        // Stored turned clockwise: up in the picture is right in the texture, across is down.
        tex = Rect(r.origin.x + v0 * r.size.width, r.origin.y + u0 * r.size.height, (v1 - v0) * r.size.width,
                   (u1 - u0) * r.size.height);
    }
    Color3B own = getDisplayedColor(), sc = sprite_->getColor();
    Color4B tint(uint8_t(own.r * sc.r / 255), uint8_t(own.g * sc.g / 255), uint8_t(own.b * sc.b / 255),
                 uint8_t(getDisplayedOpacity() * sprite_->getOpacity() / 255));
    queue.drawTexture(*frame->getTexture(), tex, rotated, Rect(x0, y0, x1 - x0, y1 - y0), toWorld, tint);
}

}  // namespace qv
