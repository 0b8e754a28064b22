// The lucky draw of the home screen: three gift boxes that open once the play-time counter
// of the global schedule has reached 20 minutes; opening one starts the 20 minutes again.
// While waiting, a countdown shows and each rewarded video takes 2 minutes off. The first
// draw of a day pays a sure prize (1, 5 or 10 coins, doubled by a video); other draws are
// a lottery: coins, an hour of half-price hints, or nothing.
// A prize is paid when the box shows it (the doubling adds its other half); after the
// prize is collected neither the buttons nor a late video pay again.
#pragma once

#include <functional>

#include "Classes/block/economy/Owed.h"
#include "Classes/block/frame/BaseLayer.h"

namespace qv {
class ActionTimeline;
namespace ui {
class Button;
class TextBMFont;
}  // namespace ui
}  // namespace qv

class DrawLayer : public BaseLayer {
public:
    static constexpr int kWaitSeconds = 1200;

    static DrawLayer* create();
    bool init() override;
    void initUi();
    void close() override;
    void updateDraw(float dt);
    bool hasVideoCallback(int result);
    void playVideoCallBack();
    void onExit() override;

    [[nodiscard]] bool isReady() const { return ready; }
    [[nodiscard]] int getReward() const { return reward; }
    [[nodiscard]] int getOutcome() const { return outcome_; }  // -1 sure prize or not opened
    [[nodiscard]] bool isGranted() const { return granted_; }
    [[nodiscard]] qv::ui::TextBMFont* getCountdown() const { return countdown; }
    [[nodiscard]] qv::ui::Button* getWaitVideoButton() const { return waitVideoButton; }
    [[nodiscard]] qv::ui::Button* getCollectButton() const { return collectButton; }
    [[nodiscard]] qv::ui::Button* getDoubleButton() const { return doubleButton; }
    // The lottery's own button (coins or half-price hints), null until it exists.
    [[nodiscard]] qv::ui::Button* getPrizeButton() const { return prizeButton_; }

private:
    enum class Pending { None, Wait, Double, CoinPrize };

    void openBox(qv::ui::Button* tapped);
    void openSurePrize();
    void openLottery();
    void showOpening();
    qv::ui::Button* makePrizeButton();
    void collect();
    // Shows `coins` (already paid) as collected, once, and closes 3 s later.
    bool grant(int coins);
    void hideNativeIfShown();
    void playVideoFor(Pending kind);

    qv::ui::Button* collectButton = nullptr;
    qv::ui::Button* doubleButton = nullptr;
    qv::ui::Button* waitVideoButton = nullptr;
    qv::ui::Button* prizeButton_ = nullptr;
    qv::Node* waitingCaption = nullptr;
    qv::Node* readyCaption = nullptr;
    qv::ui::TextBMFont* countdown = nullptr;
    qv::Node* countdownPlate_ = nullptr;
    qv::ActionTimeline* boxTimeline_ = nullptr;
    int reward = 0;
    int playTime = 0;
    int outcome_ = -1;
    bool boxTouched = false;
    bool ready = false;
    bool videoSeenAvailable = false;
    bool videoForCoins = false;
    bool granted_ = false;
    bool revealed_ = false;  // a sure prize is shown, and paid with the day's mark
    int openedDay_ = 0;      // the day of year the pop-up opened: the day it marks
    Pending pending_ = Pending::None;
};
