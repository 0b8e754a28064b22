/*
 * Builds the login pop-up from its layout and turns a tap into an SDK login, a possible payment
 * and a closing. initUi wires the button to onFacebookLogin, which gives the SDK OnNotify as its
 * callback; the answer arrives there and pays through payer::pay. The stored FacebookFirstLogin
 * flag links the steps: it shows the button's hints and decides whether coins are still owed.
 */
#include "Classes/block/sdk/FaceBookLoginLayer.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SocialFrame.h"
#include "engine/base/StringFormat.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

namespace {}

FaceBookLoginLayer* FaceBookLoginLayer::create() {
    return qv::createAndInit<FaceBookLoginLayer>();
}

bool FaceBookLoginLayer::init() {
    return SocialPopup::init() && initUi();
}

bool FaceBookLoginLayer::initUi() {
    // Has to come first, since panel_ is read right after it; a false result makes init fail as
    // well.
    if (!openFrame(kLayout, 60)) return false;
    qv::ui::Widget* panel = panel_;

    const int language = state::Language.get();
    actionButton_ = panel ? qv::ui::seekByName<Button>(panel, "Button_8") : nullptr;
    if (actionButton_) {
        // Decided once, while the pop-up is built; a login made after that is caught by the check
        // in onFacebookLogin.
        actionButton_->setVisible(!FacebookMgr::GetInstance()->IsLogin());
        const bool firstLogin = state::FacebookFirstLogin.get();
        for (const char* hint : {"BitmapFontLabel_7", "songshubi_1"})
            if (qv::Node* n = actionButton_->getChildByName(hint)) n->setVisible(firstLogin);
        social::setButtonImage(actionButton_, qv::format("picLaguages/%d/login.png", language));
        actionButton_->addTouchEventListener(buttonHandler([this] { onFacebookLogin(); }));
    }
    if (language != 0) social::replaceTitle(find("changjing01_15"), panel, "Denglu_FB");
    return true;
}

void FaceBookLoginLayer::onFacebookLogin() {
    if (SDKUtil::isFacebookLogin()) return;
    SDKUtil::facebookLogin(this, &FaceBookLoginLayer::OnNotify);
}

// The button is hidden for every result, so after a failure this pop-up offers no second try.
void FaceBookLoginLayer::OnNotify(int result) {
    if (actionButton_) actionButton_->setVisible(false);
    if (result != 1) return;  // failed or cancelled: only the close button is left
    // Once per installation: the flag is read and written with the coins, so a repeated
    // answer finds it cleared.
    const bool paid =
        payer::pay({.coins = kReward,
                    .owed = [] { return state::FacebookFirstLogin.get(); },
                    .guard =
                        [] {
                            state::FacebookFirstLogin.set(false);
                            AchievementSystem::getInstance()->addAchievement(LOGIN_FACEBOOK_ACHIEVE, 1);
                        }});
    // A later login leaves paid false and closes without a reward. showReward looks up
    // getParent(), so it runs before close.
    if (paid) showReward();
    close();
}

// On the screen beneath, so the reward shows its full time while this pop-up closes.
void FaceBookLoginLayer::showReward() {
    qv::Node* host = getParent() ? getParent() : this;
    if (GetRewardLayers* shown = GetRewardLayers::createShown(REWARD_COIN, kReward))
        host->addChild(shown, zorder::kReward);
}
