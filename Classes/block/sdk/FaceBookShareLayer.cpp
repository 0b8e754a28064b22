/*
 * Builds the share pop-up from its layout and pays for a successful share at most once per day.
 * The button calls onFacebookShare, which hands OnNotify to the SDK; the answer is checked against
 * the day stored by init, paid through payer::pay, and followed by the reward display and close.
 */
#include "Classes/block/sdk/FaceBookShareLayer.h"

#include "Classes/block/economy/Days.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SocialFrame.h"
#include "engine/base/StringFormat.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

namespace {}

FaceBookShareLayer* FaceBookShareLayer::create() {
    return qv::createAndInit<FaceBookShareLayer>();
}

bool FaceBookShareLayer::init() {
    // Kept from the opening on: a pop-up opened on day 120 and answered on day 121 checks and
    // marks day 120.
    openedDay_ = CommonTool::getInstance()->today();
    return SocialPopup::init() && initUi();
}

bool FaceBookShareLayer::initUi() {
    if (!openFrame(kLayout, 60)) return false;
    qv::ui::Widget* panel = panel_;

    const int language = state::Language.get();
    actionButton_ = panel ? qv::ui::seekByName<Button>(panel, "Button_8") : nullptr;
    if (actionButton_) {
        const bool firstLogin = state::FacebookFirstLogin.get();
        for (const char* hint : {"BitmapFontLabel_7", "songshubi_1"})
            if (qv::Node* n = actionButton_->getChildByName(hint)) n->setVisible(firstLogin);
        // Language 0 keeps the button picture and the title that come with the layout.
        if (language != 0)
            social::setButtonImage(actionButton_, qv::format("picLaguages/%d/share.png", language));
        actionButton_->addTouchEventListener(buttonHandler([this] { onFacebookShare(); }));
    }
    if (language != 0) social::replaceTitle(find("changjing01_15"), panel, "Share_FB");
    return true;
}

void FaceBookShareLayer::onFacebookShare() {
    SDKUtil::facebookShare(this, &FaceBookShareLayer::OnNotify);
}

void FaceBookShareLayer::OnNotify(int result) {
    if (actionButton_) actionButton_->setVisible(false);
    if (result != 1) return;  // failed or cancelled: only the close button is left
    // Once a day, on the day this pop-up opened.
    const int day = openedDay_;
    // Both lambdas capture the day as a plain number, so they test and mark the same day without
    // touching the layer.
    const bool paid = payer::pay(
        {.coins = kReward,
         .owed = [day] { return economy::onceADayReady(state::ShareCoinReady.get(), day); },
         .guard =
             [day] {
                 state::ShareCoinReady.set(economy::dayMark(day));
                 state::taskFinished(AchievementSystem::taskFinishKey(SHARE_FACEBOOK_TASK)).set(true);
             }});
    // A second share on the same day pays nothing and shows no reward, but still closes the
    // pop-up.
    if (paid) showReward();
    close();
}

// On the screen beneath, so the reward shows its full time while this pop-up closes.
void FaceBookShareLayer::showReward() {
    // Without a parent the pop-up carries the reward itself. A null from createShown only drops
    // the display; the coins are already paid.
    qv::Node* host = getParent() ? getParent() : this;
    if (GetRewardLayers* shown = GetRewardLayers::createShown(REWARD_COIN, kReward))
        host->addChild(shown, zorder::kReward);
}
