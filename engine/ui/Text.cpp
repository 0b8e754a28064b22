/*
 * Keeps one centred Label and the widget around it in step. Setters that can alter the label's
 * measured size pass the value on and then call rendererSizeChanged(), while the colour setter
 * skips that call. Sizes travel both ways: getVirtualRendererSize() reports the label's size, and
 * onSizeChanged() writes a fixed widget size back into the label. init() creates the label, so
 * setters and text getters must not run before it.
 */
#include "engine/ui/Text.h"

namespace qv::ui {

Text* Text::create() {
    return createAndInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAndInit<Text>(text, fontFile, fontSize);
}

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The qualified call bypasses any addChild override, and order -1 sorts the label below
    // children added at 0 or higher.
    Node::addChild(label_, -1);
    rendererSizeChanged();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!init()) return false;
    label_->setFontSize(fontSize);
    if (!fontFile.empty()) label_->setTTFFont(fontFile);
    label_->setString(text);
    rendererSizeChanged();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == label_->getString()) return;
    label_->setString(text);
    rendererSizeChanged();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontName(const std::string& fontFile) {
    // Read before the font changes and set again after it, so switching fonts keeps the size.
    float size = label_->getFontSize();
    label_->setTTFFont(fontFile);
    label_->setFontSize(size);
    rendererSizeChanged();
}

const std::string& Text::getFontName() const {
    return label_->getFontFile();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    rendererSizeChanged();
}

float Text::getFontSize() const {
    return label_->getFontSize();
}

void Text::setTextColor(Color4B color) {
    label_->setTextColor(color);
}

Color4B Text::getTextColor() const {
    return label_->getTextColor();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
    rendererSizeChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return label_->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
    rendererSizeChanged();
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return label_->getVerticalAlignment();
}

void Text::setTextAreaSize(Size size) {
    label_->setDimensions(size.width, size.height);
    rendererSizeChanged();
}

Size Text::getTextAreaSize() const {
    return label_->getDimensions();
}

Size Text::getVirtualRendererSize() const {
    // Until init() has created the label, a size query gets an empty size.
    return label_ ? label_->getContentSize() : Size();
}

void Text::onSizeChanged() {
    if (!label_) return;
    // A fixed size is the text area.
    if (!isIgnoreContentAdaptWithSize()) {
        Size s = getContentSize();
        if (!(label_->getDimensions() == s)) label_->setDimensions(s.width, s.height);
    }
    layoutLabel();
}

void Text::layoutLabel() {
    Size s = getContentSize();
    // The label's anchor is its middle, so a 320 x 50 widget places it at (160, 25).
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
}

}  // namespace qv::ui
