// The scene completion pop-up: shown on the game screen (tag 3) instead of the victory
// screen the first time a scene's last level is won. It does the victory screen's
// bookkeeping for that level (progress, stars, grade; not the level task), pays 10 flying
// coins when the grade rises, shows the grade, and its one button leaves for the scene
// selection of the mode. It never closes on its own: it goes with the game screen.
#pragma once

#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/navigation/LevelWin.h"

class GetGoldLayer : public BaseLayer {
public:
    // `level`: the game screen's level and its way out of the scene.
    static GetGoldLayer* create(LevelContext level);
    bool init() override;
    void initUi();

    static constexpr float kRewardDelay = 1.0f;

private:
    LevelContext level_;
};
