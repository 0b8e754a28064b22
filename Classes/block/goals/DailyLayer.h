// The daily check-in of the home screen: three closed gift boxes, one of which the player
// opens; it holds 1, 5 or 10 coins, collected as they are or doubled by a rewarded video.
// The prize is paid with the day's mark (the day the pop-up opened) the moment the box shows
// it; collecting shows it, doubling pays the other half; then the pop-up closes 3 s later.
// Each video asked for pays at most once, and none after the prize was collected.
#pragma once

#include "Classes/block/economy/Owed.h"
#include "Classes/block/frame/BaseLayer.h"

namespace qv {
class ActionTimeline;
namespace ui {
class Button;
}
}  // namespace qv

class DailyLayer : public BaseLayer {
public:
    static DailyLayer* create();
    bool init() override;
    void initUi();
    bool hasVideoCallback(int result);
    void playVideoCallBack();

    [[nodiscard]] int getReward() const { return reward; }
    [[nodiscard]] bool isGranted() const { return granted_; }
    [[nodiscard]] qv::ui::Button* getCollectButton() const { return collectButton; }
    [[nodiscard]] qv::ui::Button* getDoubleButton() const { return doubleButton; }

private:
    void openBox(int k);
    void collect();
    // Shows the prize as collected (`coins`, already paid) and closes 3 s later; false when
    // it was already.
    bool grant(int coins);

    qv::ui::Button* collectButton = nullptr;
    qv::ui::Button* doubleButton = nullptr;
    qv::ActionTimeline* boxTimeline_ = nullptr;  // runs on "FileNode_1"
    int reward = 0;
    int openedDay_ = 0;  // the day of year the pop-up opened: the day it marks
    bool opened_ = false;
    bool revealed_ = false;  // the box's prize is shown, and paid with the day's mark
    bool granted_ = false;   // collected or doubled: shown in full, closing
    economy::VideoRequest video_;
};
