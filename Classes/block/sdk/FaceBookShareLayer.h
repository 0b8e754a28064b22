// The Facebook share pop-up: a share through the SDK, and 20 coins for the first share of
// each calendar day, which also collects the day's share task. The reward and its guards
// ("ShareCoinReady", "SHARE_FACEBOOK_FINISH") are written in one store transaction; the
// reward pop-up goes on the screen beneath, as the login's does.
// Opened by the home screen's Facebook button (tag 9) and the game screen's menu (tag 1).
//
// Unlike the login button, the share button is offered whether or not the Facebook
// plug-in reports a login: the game screen opens this pop-up exactly when it does, and a
// share pop-up without its share button would leave the player nothing to do.
#pragma once

#include "Classes/block/economy/Tables.h"
#include "Classes/block/sdk/SocialFrame.h"

namespace qv::ui {
class Button;
}

class FaceBookShareLayer : public SocialPopup {
public:
    static constexpr int kReward = economy::kShareCoins;
    static constexpr const char* kLayout = "CSBs/facebookShare.csb";

    static FaceBookShareLayer* create();
    bool init() override;
    bool initUi();
    void onFacebookShare();
    // The SDK's answer: 1 is a successful share.
    void OnNotify(int result);

    [[nodiscard]] qv::ui::Button* actionButton() const { return actionButton_; }

private:
    void showReward();
    int openedDay_ = 0;                       // the day of year the pop-up opened: the day a paid share marks
    qv::ui::Button* actionButton_ = nullptr;  // "Button_8"
};
