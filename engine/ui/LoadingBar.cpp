/*
 * Shows part of a picture through a ProgressTimer child. The percentage and direction are kept
 * here and pushed to the timer on change, while loadTexture() swaps the sprite inside it and the
 * content size sets its extent. init() has to build the timer first, because loadTexture() and
 * setDirection() use it directly.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace qv::ui {

LoadingBar* LoadingBar::create() {
    return createAndInit<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& name, float percent) {
    return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(name, type);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    bar_ = ProgressTimer::create(Sprite::create());
    if (!bar_) return false;
    bar_->setType(ProgressTimer::Type::BAR);
    bar_->setAnchorPoint(Vec2(0, 0));
    // The fill changes along x only; the height stays full.
    bar_->setBarChangeRate(Vec2(1, 0));
    Node::addChild(bar_, -1);
    // Pushes the field defaults, LEFT and 100, into the new timer.
    setDirection(direction_);
    setPercent(percent_);
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    file_ = name;
    // A fresh sprite each time: the timer takes its size from the sprite it is given.
    Sprite* s = name.empty() ? nullptr
                             : (type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                                              : Sprite::create(name));
    if (!s && !name.empty()) logWarning("LoadingBar '" + getName() + "': picture '" + name + "' not found");
    loaded_ = s != nullptr;
    // On failure an empty sprite replaces the old picture, so the timer still has one to hold.
    sprite_ = s ? s : Sprite::create();
    bar_->setSprite(sprite_);
    bar_->setVisible(loaded_);
    rendererSizeChanged();
    return loaded_;
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    // The midpoint is the edge that stays put: x 0 fills rightwards, x 1 fills leftwards.
    bar_->setMidpoint(direction == Direction::LEFT ? Vec2(0, 0.5f) : Vec2(1, 0.5f));
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    if (bar_) bar_->setPercentage(percent_);
}

Rect LoadingBar::getVisibleRect() const {
    Size s = getContentSize();
    float w = s.width * percent_ / 100.0f;
    // For a width of 200 at 40 percent w is 80, so x is 0 for LEFT and 120 for RIGHT.
    float x = direction_ == Direction::LEFT ? 0 : s.width - w;
    return Rect(x, 0, w, s.height);
}

Size LoadingBar::getVirtualRendererSize() const {
    return loaded_ ? sprite_->getContentSize() : Size();
}

void LoadingBar::onSizeChanged() {
    layoutBar();
}

void LoadingBar::layoutBar() {
    if (!bar_) return;
    bar_->setPosition(Vec2(0, 0));
    bar_->setContentSize(getContentSize());
}

}  // namespace qv::ui
