// The rating invitation, opened by the game screen after a won level once the rating timer
// has run: its button hands the player to the SDK's rating flow and leaves the pop-up
// open; closing it opens the victory screen (the call-back its opener gives), so the won
// level is always recorded. Shows native ad placement 6 while open.
#pragma once

#include <functional>

#include "Classes/block/sdk/SocialFrame.h"

namespace qv::ui {
class Button;
}

class RateLayer : public SocialPopup {
public:
    static constexpr const char* kLayout = "CSBs/wuxing.csb";

    // `afterClose` runs once the closing animation has ended (the game screen opens its
    // victory screen there). `leftOpen` runs instead when the pop-up goes without being
    // closed (the back key leaves the level while it is open): the won level is then
    // recorded there, so leaving never loses it.
    static RateLayer* create(std::function<void()> afterClose = {}, std::function<void()> leftOpen = {});
    bool init() override;
    bool initUi();
    void close() override;
    void onExit() override;

    [[nodiscard]] qv::ui::Button* rateButton() const { return rateButton_; }

private:
    qv::ui::Button* rateButton_ = nullptr;  // "Button_8"
    std::function<void()> leftOpen_;
};
