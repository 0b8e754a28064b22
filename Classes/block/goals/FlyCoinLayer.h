// Flying coins: as many coins as it pays fly from a starting point to a coin counter at
// the top of the screen, and each is added to the stored "Coin" as it lands, the counter
// showing the stored total. Whoever shows it does not add the coins separately. No
// backdrop; touches pass through. It removes itself 1.5 s after it started, and not before
// the last coin has landed.
//
//   parent->addChild(FlyCoinLayer::createWithCoin(10, start), zorder::kReward);
//
// Leaving early: when the layer leaves the stage before every coin has landed (the player
// moves on at once, the screen is replaced), the coins still in flight are credited then,
// once, so the player always gets the whole amount.
#pragma once

#include "Classes/block/frame/LayoutLayer.h"
#include "engine/base/Types.h"

namespace qv::ui {
class TextBMFont;
}

class FlyCoinLayer : public LayoutLayer {
public:
    static FlyCoinLayer* createWithCoin(int coins, qv::Vec2 start);
    // The same flight for coins the caller has already credited (a reward written with its
    // guard in one store transaction): the counter still climbs coin by coin, nothing more
    // is paid.
    static FlyCoinLayer* createPrepaid(int coins, qv::Vec2 start);

    using LayoutLayer::init;
    virtual bool init(int coins, qv::Vec2 start);
    void onExit() override;

    // Coins not yet landed (and not yet credited).
    [[nodiscard]] int coinsInFlight() const { return owed_; }

    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kSpacingSeconds = 0.05f;
    static constexpr float kMinLifeSeconds = 1.5f;

private:
    void launch(int k);
    void land(qv::Node* coin);
    void leaveWhenDone();
    void fitRoot();

    int coins_ = 0;
    qv::Vec2 start_;
    qv::Node* coinIcon_ = nullptr;  // "xingxingchengju_2" in the coin bar
    qv::Node* coinBar_ = nullptr;   // "jingbi"
    qv::ui::TextBMFont* coinLabel_ = nullptr;
    int owed_ = 0;  // coins launched but not landed
    bool minLifeOver_ = false;
    bool leaving_ = false;
    bool prepaid_ = false;
};
