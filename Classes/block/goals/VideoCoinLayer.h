// The video-coin pop-up of the game screen: 5 coins for each rewarded video watched to the
// end, three a day. Each video's coins are written with the day's count in one store
// transaction; a video beyond the day's three pays nothing.
#pragma once

#include "Classes/block/economy/Owed.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/BaseLayer.h"

namespace qv::ui {
class Button;
}

class VideoCoinLayer : public BaseLayer {
public:
    static constexpr int kCoins = economy::kVideoCoins;

    static VideoCoinLayer* create();
    bool init() override;
    void initUi();
    void close() override;
    void playVideoCallBack();
    void onExit() override;

    [[nodiscard]] qv::ui::Button* getVideoButton() const { return videoButton; }

private:
    qv::ui::Button* videoButton = nullptr;
    economy::VideoRequest video_;  // the video asked for: its first answer pays, once
};
