/*
 * Shows one retained frame at a time, found by file or by name through the installed image source,
 * or passed in directly. Whole textures are wrapped in a frame of their own, so every change of
 * picture ends in the pointer form of setSpriteFrame, which swaps the retain and resets the
 * content size. Drawing then places the trimmed picture inside its original size and adds scaling
 * and mirroring to the world transform. Without an installed source, lookups fail as not found.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"

namespace qv {

namespace {
ImageSource* g_imageSource = nullptr;
}

ImageSource* ImageSource::get() {
    return g_imageSource;
}
void ImageSource::install(ImageSource* s) {
    // Stores the pointer without taking ownership; passing null uninstalls the source.
    g_imageSource = s;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    // The whole texture counts as an untrimmed frame: no offset, and an original size equal to the
    // rectangle.
    return create(texture, Rect(0, 0, s.width, s.height), false, {}, s);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    // The frame keeps its texture alive until its destructor. The frame itself is autoreleased, so
    // a caller that keeps it must retain it.
    texture->retain();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

Sprite* Sprite::create() {
    return createAndInit<Sprite>();
}

template <class Arg, class Fn>
static Sprite* makeSprite(Arg&& arg, Fn initFn) {
    auto* s = new Sprite();
    if ((s->*initFn)(arg)) return static_cast<Sprite*>(s->autorelease());
    // A sprite whose init failed has not reached the autorelease pool, so it is deleted directly.
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite(file, &Sprite::initWithFile);
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(name, &Sprite::initWithSpriteFrameName);
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* f) {
    return makeSprite(f, &Sprite::initWithSpriteFrame);
}
Sprite* Sprite::createWithTexture(Texture2D* t) {
    return makeSprite(t, &Sprite::initWithTexture);
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // Qualified so that a subclass's init override is not run from here; this only centres the
    // anchor.
    Sprite::init();
    Texture2D* t = ImageSource::get() ? ImageSource::get()->textureForFile(file) : nullptr;
    if (!t) {
        logWarning("Sprite: image '" + file + "' not found in the search paths");
        return false;
    }
    setSpriteFrame(SpriteFrame::create(t));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    Sprite::init();
    SpriteFrame* f = ImageSource::get() ? ImageSource::get()->frameByName(name) : nullptr;
    if (!f) {
        logWarning("Sprite: no sprite frame named '" + name + "' (is its atlas registered?)");
        return false;
    }
    setSpriteFrame(f);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* f) {
    Sprite::init();
    if (!f) return false;
    setSpriteFrame(f);
    return true;
}

bool Sprite::initWithTexture(Texture2D* t) {
    Sprite::init();
    if (!t) return false;
    setSpriteFrame(SpriteFrame::create(t));
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* f) {
    // Null or the current frame changes nothing, so a content size set by hand also stays.
    if (!f || f == frame_) return;
    // Retaining the new frame before releasing the old one keeps it alive even if the old one held
    // the last link to it.
    f->retain();
    if (frame_) frame_->release();
    frame_ = f;
    setContentSize(f->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = ImageSource::get() ? ImageSource::get()->frameByName(name) : nullptr;
    if (!f) {
        logWarning("Sprite: no sprite frame named '" + name + "'");
        return false;
    }
    setSpriteFrame(f);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* t = ImageSource::get() ? ImageSource::get()->textureForFile(file) : nullptr;
    if (!t) {
        logWarning("Sprite: image '" + file + "' not found in the search paths");
        return false;
    }
    setTexture(t);
    return true;
}

void Sprite::setTexture(Texture2D* t) {
    // A new frame is made on each call, so setting the same texture again still resets the content
    // size.
    if (t) setSpriteFrame(SpriteFrame::create(t));
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld) {
    if (!frame_ || !frame_->getTexture()) return;
    Rect r = frame_->getRect();
    Size orig = frame_->getOriginalSize();
    // A rotated frame is stored on its side: a 30 by 50 source rectangle draws as 50 wide and 30
    // high.
    Size trimmed = frame_->isRotated() ? Size(r.size.height, r.size.width) : r.size;
    // The trimmed picture sits inside the original size, shifted by the frame offset.
    float x = (orig.width - trimmed.width) / 2 + frame_->getOffset().x;
    float y = (orig.height - trimmed.height) / 2 + frame_->getOffset().y;
    // For an original of 100 by 80, a trimmed picture of 60 by 40 and an offset of (5, -3), the
    // corner is at (25, 17).
    Rect dest(x, y, trimmed.width, trimmed.height);
    // Scale content to the node's size (a sprite's content size normally equals orig).
    Size cs = getContentSize();
    AffineTransform t = toWorld;
    // The test for a positive size avoids dividing by zero. A content size of 200 by 80 over an
    // original of 100 by 80 scales x by 2 and leaves y alone.
    if (orig.width > 0 && orig.height > 0 && (cs.width != orig.width || cs.height != orig.height)) {
        AffineTransform s{cs.width / orig.width, 0, 0, cs.height / orig.height, 0, 0};
        t = s.concat(toWorld);
    }
    if (flipX_ || flipY_) {
        // Mirrors about the middle of the original size, not of the trimmed picture, so the offset
        // is mirrored too: with width 100, a span from 25 to 85 becomes 15 to 75.
        AffineTransform f{flipX_ ? -1.0f : 1.0f,   0, 0, flipY_ ? -1.0f : 1.0f, flipX_ ? orig.width : 0,
                          flipY_ ? orig.height : 0};
        // The shift is in original-size units, so the flip has to apply before the content scaling
        // already in t.
        t = f.concat(t);
    }
    Color3B c = getDisplayedColor();
    queue.drawTexture(*frame_->getTexture(), r, frame_->isRotated(), dest, t,
                      Color4B(c.r, c.g, c.b, getDisplayedOpacity()));
}

}  // namespace qv
