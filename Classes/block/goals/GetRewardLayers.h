// The reward pop-up: pays a reward the moment it is made, then shows it for about three
// seconds (the coin and the amount bouncing in the middle of the screen over the "jiangli"
// burst) and removes itself. Whoever shows it does not add the reward separately.
//
//   scene->addChild(GetRewardLayers::createWithType(REWARD_COIN, 50), zorder::kReward);
//
// The reward is written inside createWithType, before anything is drawn, through the payer
// (frame/Payer.h). A reward with a guard (a day's check-in, a collected task) is paid by the
// payer with its guard and only shown here (createShown).
#pragma once

#include <vector>

#include "Classes/block/frame/BaseLayer.h"

namespace qv::ui {
class TextBMFont;
}

enum REWARD_TYPE {
    REWARD_COIN = 0,   // credited to "Coin"
    REWARD_COLOR = 1,  // credited to "PROP_COLOR"
};

class GetRewardLayers : public BaseLayer {
public:
    struct Reward {
        REWARD_TYPE type = REWARD_COIN;
        int amount = 0;
    };

    static GetRewardLayers* createWithType(REWARD_TYPE type, int amount);
    // Shows a reward the payer has already written (with its guard): credits nothing.
    static GetRewardLayers* createShown(REWARD_TYPE type, int amount);

    using BaseLayer::init;

    // Pays every reward of the list and shows the first.
    virtual bool init(const std::vector<Reward>& rewards);
    virtual bool init(REWARD_TYPE type, int amount);

    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.7f;

private:
    static void credit(REWARD_TYPE type, int amount);
    void show();
    bool prepaid_ = false;

    REWARD_TYPE type_ = REWARD_COIN;
    int amount_ = 0;
    qv::ui::TextBMFont* amountLabel_ = nullptr;  // child of the container
};
