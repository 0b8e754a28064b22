/*
 * Switches a touchable widget between three sprites, showing at most one. Each loader stores the
 * name, fills its sprite, records in a loaded flag whether that worked and refreshes the look. The
 * press-state hooks read those flags and hand one sprite to showOnly(), which sets its scale and
 * visibility. The title is separate: its settings live in fields and are passed to a label once
 * there is one. The sprites exist only after init(), so showOnly() and updateLayout(), which may
 * run earlier, check for null.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"

namespace qv::ui {

Button* Button::create() {
    return createAndInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAndInit<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    normalRenderer_ = Sprite::create();
    pressedRenderer_ = Sprite::create();
    disabledRenderer_ = Sprite::create();
    // The sprites start hidden at z -2 and the title later goes to z 1, so children at z 0 are
    // drawn between the two.
    for (Sprite* s : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        s->setVisible(false);
        Node::addChild(s, -2);
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// ---------------------------------------------------------------- pictures

bool Button::loadInto(Sprite* sprite, const std::string& name, TextureResType type) {
    // An empty name asks for no picture, so it is not logged. The sprite keeps whatever it held
    // before; the false result is what keeps it from being shown.
    if (name.empty()) return false;
    bool ok = type == TextureResType::PLIST ? sprite->setSpriteFrame(name) : sprite->setTexture(name);
    if (!ok) {
        logWarning("Button '" + getName() + "': picture '" + name + "' not found" +
                   (type == TextureResType::PLIST ? " among the atlas frames (was its plist loaded?)"
                                                  : " in the search paths"));
    }
    return ok;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normalFile_ = name;
    normalLoaded_ = loadInto(normalRenderer_, name, type);
    // Only the normal picture feeds getVirtualRendererSize(), so this loader reports a size change
    // where the other two just lay out again.
    rendererSizeChanged();
    refreshLook();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressedFile_ = name;
    pressedLoaded_ = loadInto(pressedRenderer_, name, type);
    updateLayout();
    refreshLook();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabledFile_ = name;
    disabledLoaded_ = loadInto(disabledRenderer_, name, type);
    updateLayout();
    refreshLook();
}

Sprite* Button::getCurrentRenderer() const {
    for (Sprite* s : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (s->isVisible()) return s;
    }
    return nullptr;
}

Size Button::getVirtualRendererSize() const {
    // Tests the flag and not the sprite, which may still hold an earlier picture after the name
    // was cleared.
    return normalLoaded_ ? normalRenderer_->getContentSize() : Size();
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    refreshLook();
}

void Button::setZoomScale(float scale) {
    zoomScale_ = scale;
    refreshLook();
}

// ---------------------------------------------------------------- looks

Vec2 Button::baseScale(const Sprite* sprite) const {
    // Adapting: pictures at their own size. Fixed size: stretched over the content.
    Size pic = sprite->getContentSize();
    // The size checks also prevent a division by zero for a sprite without a picture.
    if (isIgnoreContentAdaptWithSize() || pic.width <= 0 || pic.height <= 0) return Vec2(1, 1);
    Size s = getContentSize();
    return Vec2(s.width / pic.width, s.height / pic.height);
}

void Button::showOnly(Sprite* sprite, bool loaded, float zoom) {
    if (!normalRenderer_) return;  // still constructing
    for (Sprite* s : {normalRenderer_, pressedRenderer_, disabledRenderer_}) s->setVisible(false);
    if (!loaded) return;
    Vec2 base = baseScale(sprite);
    // The zoom multiplies the fitting scale: a picture 100 wide in a fixed content width of 200
    // has base 2, and zoom 0.1 makes it 2.2.
    sprite->setScale(base.x * (1 + zoom), base.y * (1 + zoom));
    sprite->setVisible(true);
}

void Button::onPressStateChangedToNormal() {
    showOnly(normalRenderer_, normalLoaded_, 0);
}

void Button::onPressStateChangedToPressed() {
    if (pressedLoaded_) {
        showOnly(pressedRenderer_, true, pressedActionEnabled_ ? zoomScale_ : 0);
    } else {
        showOnly(normalRenderer_, normalLoaded_, zoomScale_);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (disabledLoaded_) {
        showOnly(disabledRenderer_, true, 0);
    } else {
        showOnly(normalRenderer_, normalLoaded_, 0);
    }
}

void Button::onSizeChanged() {
    updateLayout();
    refreshLook();
}

void Button::updateLayout() {
    Size s = getContentSize();
    Vec2 centre(s.width / 2, s.height / 2);
    for (Sprite* sp : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (sp) sp->setPosition(centre);
    }
    if (title_) title_->setPosition(centre);
}

// ---------------------------------------------------------------- title

Label* Button::ensureTitle() {
    // A new label takes its colour, font and size from the fields, so the title setters can be
    // called in any order before the text is set.
    if (!title_) {
        title_ = Label::create();
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
        title_->setHorizontalAlignment(TextHAlignment::CENTER);
        title_->setVerticalAlignment(TextVAlignment::CENTER);
        title_->setTextColor(Color4B(titleColor_));
        // The size is applied only together with a TTF font; until a font is named, titleFontSize_
        // just waits in its field.
        if (!titleFont_.empty()) {
            title_->setTTFFont(titleFont_);
            title_->setFontSize(titleFontSize_);
        }
        Node::addChild(title_, 1);
        updateLayout();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    // Clearing a title that was never made does not create a label.
    if (text.empty() && !title_) return;
    ensureTitle()->setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    // An empty name is only stored; an existing label keeps the font it has.
    if (title_ && !fontFile.empty()) {
        title_->setTTFFont(fontFile);
        title_->setFontSize(titleFontSize_);
    }
}

std::string Button::getTitleFontName() const {
    return titleFont_;
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_ && !titleFont_.empty()) title_->setFontSize(size);
}

float Button::getTitleFontSize() const {
    return titleFontSize_;
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B(color));
}

Color3B Button::getTitleColor() const {
    return titleColor_;
}

}  // namespace qv::ui
