// The Facebook login pop-up: a login through the SDK, and 50 coins with a step of the
// Facebook achievement the first time a login succeeds. The reward and its guard
// ("FacebookFirstLogin") are written in one store transaction. The reward pop-up goes on
// the screen beneath, not on this pop-up, so it shows its whole time while this one closes.
// Opened by the home screen's Facebook button (tag 8) and the game screen's menu (tag 0).
#pragma once

#include "Classes/block/economy/Tables.h"
#include "Classes/block/sdk/SocialFrame.h"

namespace qv::ui {
class Button;
}

class FaceBookLoginLayer : public SocialPopup {
public:
    static constexpr int kReward = economy::kFacebookLoginCoins;
    static constexpr const char* kLayout = "CSBs/facebookDenglu.csb";

    static FaceBookLoginLayer* create();
    bool init() override;
    bool initUi();
    // Asks the SDK for a login, unless it already reports one.
    void onFacebookLogin();
    // The SDK's answer: 1 is a successful login.
    virtual void OnNotify(int result);

    [[nodiscard]] qv::ui::Button* actionButton() const { return actionButton_; }

private:
    void showReward();
    qv::ui::Button* actionButton_ = nullptr;  // "Button_8"
};
