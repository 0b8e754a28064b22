/*
 * Builds the rating pop-up and reports its end by one of two call-backs. A finished closing
 * animation leads to the one handed to the base class; leaving the stage before that leads to
 * leftOpen_, run from onExit.
 */
#include "Classes/block/sdk/RateLayer.h"

#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SocialFrame.h"
#include "engine/base/StringFormat.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

RateLayer* RateLayer::create(std::function<void()> afterClose, std::function<void()> leftOpen) {
    RateLayer* layer = qv::createAndInit<RateLayer>();
    if (!layer) return nullptr;
    if (afterClose) layer->setAfterClosing(std::move(afterClose));
    layer->leftOpen_ = std::move(leftOpen);
    return layer;
}

bool RateLayer::init() {
    return SocialPopup::init() && initUi();
}

bool RateLayer::initUi() {
    if (!openFrame(kLayout, 50)) return false;
    qv::ui::Widget* panel = panel_;
    SDKUtil::addNativeEvent(NATIVE_RATE);

    rateButton_ = panel ? qv::ui::seekByName<Button>(panel, "Button_8") : nullptr;
    if (rateButton_) rateButton_->addTouchEventListener(buttonHandler([] { SDKUtil::gotoRate(); }));
    const int language = state::Language.get();
    // Language 0 keeps the pictures of the layout; language 2, for example, loads
    // "picLaguages/2/ok.png" for the button.
    if (language != 0) {
        social::replaceTitle(find("changjing01_15"), panel, "five_star");
        social::setButtonImage(rateButton_, qv::format("picLaguages/%d/ok.png", language));
    }
    return true;
}

// Hides the ad before the closing animation starts, and ignores repeated calls while it runs.
void RateLayer::close() {
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_RATE);
    SocialPopup::close();
}

void RateLayer::onExit() {
    SocialPopup::onExit();
    // Needed again for an exit that never went through close().
    SDKUtil::hideNative(NATIVE_RATE);
    if (!hasFinishedClosing() && leftOpen_) {
        // Moved out and emptied first, so another onExit cannot run it twice.
        std::function<void()> leftOpen = std::move(leftOpen_);
        leftOpen_ = nullptr;
        leftOpen();
    }
}
