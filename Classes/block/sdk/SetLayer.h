// The settings pop-up: switches for the background music ("musicOn") and the sound
// effects ("soundOn"), and a Facebook log-out. The switches act on the engine's audio at
// once (pausing or resuming the music, stopping every playing effect) and are stored, so
// they hold after a restart; every button of every screen plays its sound only while
// "soundOn" is true (PopupConventions). Opened by the home screen (tag 12) and the game
// screen's menu (tag 5); shows native ad placement 7 once it has opened.
#pragma once

#include "Classes/block/sdk/SocialFrame.h"

namespace qv::ui {
class Button;
}

class SetLayer : public SocialPopup {
public:
    static constexpr const char* kLayout = "CSBs/12shezi.csb";

    static SetLayer* create();
    bool init() override;
    bool initUi();
    void close() override;
    void onExit() override;

    void switchMusic();
    void switchSound();
    void facebookLogout();

private:
    qv::ui::Button* musicButton_ = nullptr;     // "Button_8_0_0"
    qv::ui::Button* soundButton_ = nullptr;     // "Button_8_0"
    qv::ui::Button* facebookButton_ = nullptr;  // "Button_8"
};
