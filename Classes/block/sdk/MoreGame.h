// The more-games panel: a promotion picture that gives way to native ad placement 10 when
// the SDK has one and the player has more than 5 stars. Opened by the home screen (tag 7)
// and the game screen's menu (tag 4).
#pragma once

#include "Classes/block/sdk/SocialFrame.h"

namespace qv::ui {
class Button;
}

class MoreGame : public SocialPopup {
public:
    static constexpr const char* kLayout = "CSBs/13NER GAME.csb";

    static MoreGame* create();
    bool init() override;
    bool initUi();
    void onExit() override;

private:
};
