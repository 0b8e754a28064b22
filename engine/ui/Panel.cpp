/*
 * Draws a container's backdrop in two ways. The colour goes straight to the render queue from
 * visit(), while the picture is a child sprite at a very low z, so Node::visit() draws it over the
 * colour and under children of higher z. The colour setters only store values, which the next
 * visit() reads; the picture is laid out again when it is set or the size changes.
 */
#include "engine/ui/Panel.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace qv::ui {

namespace {
constexpr int kGradientBands = 32;

// Multiplies two values in 0..255 as fractions of 255, rounded: 255 leaves the other unchanged,
// and 128 by 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}
uint8_t lerp(uint8_t a, uint8_t b, float t) {
    return uint8_t(float(a) + (float(b) - float(a)) * t + 0.5f);
}
}  // namespace

Panel* Panel::create() {
    return createAndInit<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    ignoreContentAdaptWithSize(false);
    return true;
}

void Panel::setBackGroundColor(Color3B color) {
    color_ = color;
    // A gradient stays a gradient and only gets a new top colour.
    if (colorType_ == BackGroundColorType::NONE) colorType_ = BackGroundColorType::SOLID;
}

void Panel::setBackGroundColor(Color3B start, Color3B end) {
    color_ = start;
    endColor_ = end;
    colorType_ = BackGroundColorType::GRADIENT;
}

void Panel::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!image_) {
        image_ = Sprite::create();
        // Calling Node::addChild() by name puts the sprite on the panel itself, even in
        // ScrollView, whose own addChild() passes children to its inner container.
        Node::addChild(image_, -1000);
    }
    bool ok = type == TextureResType::PLIST ? image_->setSpriteFrame(name) : image_->setTexture(name);
    if (!ok) {
        logWarning("Panel '" + getName() + "': background picture '" + name + "' not found");
        // A failed load also drops the previous picture and its name.
        removeBackGroundImage();
        return;
    }
    imageFile_ = name;
    layoutImage();
}

void Panel::removeBackGroundImage() {
    if (image_) {
        Node::removeChild(image_, true);
        image_ = nullptr;
    }
    imageFile_.clear();
}

void Panel::onSizeChanged() {
    layoutImage();
}

void Panel::layoutImage() {
    if (!image_) return;
    Size s = getContentSize();
    Size pic = image_->getContentSize();
    image_->setPosition(Vec2(s.width / 2, s.height / 2));
    if (pic.width > 0 && pic.height > 0 && s.width > 0 && s.height > 0) {
        image_->setScale(s.width / pic.width, s.height / pic.height);
    }
}

void Panel::drawBackground(RenderQueue& queue, const AffineTransform& toWorld) const {
    if (colorType_ == BackGroundColorType::NONE) return;
    Size s = getContentSize();
    Color3B tint = getDisplayedColor();
    uint8_t alpha = mul(colorOpacity_, getDisplayedOpacity());
    if (alpha == 0 || s.width <= 0 || s.height <= 0) return;
    auto shade = [&](Color3B c) {
        return Color4B(mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), alpha);
    };
    if (colorType_ == BackGroundColorType::SOLID) {
        queue.drawRect(Rect(0, 0, s.width, s.height), toWorld, shade(color_));
        return;
    }
    // Gradient: bands from the top (start colour) to the bottom (end colour).
    float band = s.height / kGradientBands;
    for (int i = 0; i < kGradientBands; ++i) {
        // Sampled at mid-band: from 0 to 255 the first band gets 4 and the last 251.
        float t = (float(i) + 0.5f) / kGradientBands;
        Color3B c{lerp(color_.r, endColor_.r, t), lerp(color_.g, endColor_.g, t),
                  lerp(color_.b, endColor_.b, t)};
        queue.drawRect(Rect(0, s.height - band * float(i + 1), s.width, band), toWorld, shade(c));
    }
}

void Panel::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    Size s = getContentSize();
    if (clipping_) queue.pushClip(Rect(0, 0, s.width, s.height), toWorld);
    drawBackground(queue, toWorld);
    // Node::visit() takes the parent's transform and applies this node's own; passing toWorld
    // would apply it twice.
    Node::visit(queue, parentToWorld);
    if (clipping_) queue.popClip();
}

}  // namespace qv::ui
