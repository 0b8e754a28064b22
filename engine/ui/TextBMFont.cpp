/*
 * Shows a bitmap-font string through one Label child, centred in the widget. Font, text and
 * alignment changes go to the label and then to rendererSizeChanged(). Unlike a text area, a fixed
 * widget size here scales the label and does not rewrap it.
 */
#include "engine/ui/TextBMFont.h"

namespace qv::ui {

TextBMFont* TextBMFont::create() {
    return createAndInit<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (t) {
        t->setFntFile(fntFile);
        t->setString(text);
    }
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    Node::addChild(label_, -1);
    rendererSizeChanged();
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    // An empty name is stored but not passed on, so the label's font stays as it was.
    if (!fntFile.empty()) label_->setBMFontFilePath(fntFile);
    rendererSizeChanged();
}

void TextBMFont::setString(const std::string& text) {
    if (text == label_->getString()) return;  // the coin counter sets its text every frame
    label_->setString(text);
    rendererSizeChanged();
}

const std::string& TextBMFont::getString() const {
    return label_->getString();
}

void TextBMFont::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
    rendererSizeChanged();
}

Size TextBMFont::getVirtualRendererSize() const {
    return label_ ? label_->getContentSize() : Size();
}

void TextBMFont::onSizeChanged() {
    layoutLabel();
}

void TextBMFont::layoutLabel() {
    if (!label_) return;
    Size s = getContentSize();
    Size l = label_->getContentSize();
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
    // A fixed size stretches the text over it.
    if (!isIgnoreContentAdaptWithSize() && l.width > 0 && l.height > 0) {
        // Each axis scales separately, so proportions can change: a 100 x 40 label in a 200 x 60
        // widget gets 2 and 1.5. The checks above prevent division by zero for an empty label.
        label_->setScale(s.width / l.width, s.height / l.height);
    } else {
        // Undoes a stretch left from an earlier fixed size.
        label_->setScale(1);
    }
}

}  // namespace qv::ui
