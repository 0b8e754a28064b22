/*
 * Shows one picture through a child sprite. loadTexture() fills the sprite and sets loaded_, then
 * reports the new size. When the content size changes, onSizeChanged() centres and scales the
 * sprite again.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace qv::ui {

ImageView* ImageView::create() {
    return createAndInit<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    // The view is returned even when the picture fails to load; hasImage() tells.
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    renderer_->setVisible(false);
    Node::addChild(renderer_, -1);
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    file_ = name;
    bool ok = !name.empty() &&
              (type == TextureResType::PLIST ? renderer_->setSpriteFrame(name) : renderer_->setTexture(name));
    if (!ok && !name.empty()) logWarning("ImageView '" + getName() + "': picture '" + name + "' not found");
    // Must be set before rendererSizeChanged(), since getVirtualRendererSize() reads it.
    loaded_ = ok;
    renderer_->setVisible(ok);
    rendererSizeChanged();
    return ok;
}

Size ImageView::getVirtualRendererSize() const {
    return loaded_ ? renderer_->getContentSize() : Size();
}

void ImageView::onSizeChanged() {
    layoutRenderer();
}

void ImageView::layoutRenderer() {
    if (!renderer_) return;
    Size s = getContentSize();
    Size pic = renderer_->getContentSize();
    renderer_->setPosition(Vec2(s.width / 2, s.height / 2));
    if (!isIgnoreContentAdaptWithSize() && pic.width > 0 && pic.height > 0) {
        // Each axis is scaled on its own: a 100x50 picture in a 200x200 view gets 2 and 4.
        renderer_->setScale(s.width / pic.width, s.height / pic.height);
    } else {
        renderer_->setScale(1);
    }
}

}  // namespace qv::ui
