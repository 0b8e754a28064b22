/*
 * Opens the pop-ups built on SocialPopup and supplies helpers for their titles and button
 * pictures. openFrame loads the layout first, because the later steps look up widgets by name in
 * it, then starts the opening frames and holds touches back for a moment. The helpers accept null
 * widgets, so a layout that lacks one of them still opens.
 */
#include "Classes/block/sdk/SocialFrame.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace social {

void holdWhileOpening(qv::Node* popup, qv::ui::Widget* panel, qv::ui::Widget* closeButton) {
    if (panel) panel->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    // Both are children of the pop-up, which owns the action: they outlive it.
    popup->runAction(
        qv::Sequence::create(qv::DelayTime::create(kHoldSeconds), qv::CallFunc::create([panel, closeButton] {
                                 if (panel) panel->setEnabled(true);
                                 if (closeButton) closeButton->setEnabled(true);
                             })));
}

qv::Label* replaceTitle(qv::Node* title, qv::Node* parent, const char* key) {
    if (!title || !parent) return nullptr;
    title->setVisible(false);
    const std::string text = CommonTool::getInstance()->getStringByKey(key);
    auto* label = qv::Label::createWithTTF(text, "fonts/tahomabd.ttf", 40);
    label->setName("titleText");
    label->setPosition(title->getPosition());
    const float width = label->getContentSize().width;
    // Only shrinks: a text 400 wide gets scale 0.75 and fills 300, while one 200 wide keeps its
    // size.
    if (width > kTitleWidth) label->setScale(kTitleWidth / width);
    // A soft cocoa shadow under the white letters, as the title pictures have.
    auto* shadow = qv::Label::createWithTTF(text, "fonts/tahomabd.ttf", 40);
    shadow->setTextColor(qv::Color4B(67, 37, 26, 150));
    // Coordinates are in the label's own space, so as its child the shadow shrinks with it; the 3
    // units down leave its edge visible.
    shadow->setPosition(label->getContentSize().width / 2, label->getContentSize().height / 2 - 3);
    label->addChild(shadow, zorder::kUnderLabel);
    parent->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
    return label;
}

void setButtonImage(qv::ui::Button* button, const std::string& image) {
    if (!button) return;
    button->loadTextureNormal(image);
    button->loadTexturePressed(image);
}

}  // namespace social

bool SocialPopup::openFrame(const char* layout, int openTo, std::function<void()> opened) {
    playEffectIfSoundOn(social::kOpenSound);
    // On failure the opening sound has already started, but panel_ and closeButton_ stay unset and
    // no button is wired.
    if (!loadLayout(layout, zorder::kPopupLayout)) return false;
    playOnce(0, openTo, std::move(opened));
    setCloseRange(social::kCloseFrom, social::kCloseTo);
    setClosingFlag(ClosingFlag::GameScreenOnly);
    panel_ = find<qv::ui::Widget>("Panel_4");
    closeButton_ = find<qv::ui::Button>("Button_16");
    social::holdWhileOpening(this, panel_, closeButton_);
    onButton("Button_16", [this] {
        // Disabled before close() so that a second tap cannot call it again while the pop-up is
        // going away.
        if (closeButton_) closeButton_->setEnabled(false);
        close();
    });
    return true;
}
