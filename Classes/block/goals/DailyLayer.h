// The daily check-in of the home screen: three closed gift boxes, one of which the player
// opens; it holds 1, 5 or 10 coins, collected as they are or doubled by a rewarded video.
// Either way the day is marked as taken, with the coins, and the pop-up closes 3 s later.
// Once the prize is granted both ways of granting it are off: a video answer that comes
// later pays nothing, and one that comes after the pop-up is gone reaches nothing.
#pragma once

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
    // Pays `coins` with the day's mark, once; false when the prize was already granted.
    bool grant(int coins);

    qv::ui::Button* collectButton = nullptr;
    qv::ui::Button* doubleButton = nullptr;
    qv::ActionTimeline* boxTimeline_ = nullptr;  // runs on "FileNode_1"
    int reward = 0;
    bool opened_ = false;
    bool granted_ = false;
};
