/*
 * Covers the scene with a dark layer that blocks touches and fills a progress bar, then removes
 * itself and runs a callback. Entering the stage starts the per-frame update, which adds up
 * elapsed_; getProgress() turns that into the bar's width. The callback runs only from update(),
 * so an overlay removed early never calls it.
 */
#include "desktop/SimulatedVideoOverlay.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace qv::desktop {

namespace {
constexpr float kBarHeight = 24;
constexpr float kBarBorder = 4;
}  // namespace

SimulatedVideoOverlay* SimulatedVideoOverlay::create(float seconds, std::function<void()> done) {
    return qv::createAndInit<SimulatedVideoOverlay>(seconds, std::move(done));
}

bool SimulatedVideoOverlay::init(float seconds, std::function<void()> done) {
    if (!initWithColor(qv::Color4B(0, 0, 0, 200))) return false;
    setName(kName);
    // A negative duration becomes 0, which ends the overlay on its first update.
    seconds_ = std::max(0.0f, seconds);
    done_ = std::move(done);

    const qv::Size win = getContentSize();
    // For a width of 800 the bar is 480 wide and starts at x = 160; the frame, 4 larger on each
    // side, is 488 by 32.
    barWidth_ = win.width * 0.6f;
    const float x = (win.width - barWidth_) / 2;
    const float y = win.height / 2 - kBarHeight / 2;
    auto* frame = qv::LayerColor::create(qv::Color4B(90, 90, 90, 255), barWidth_ + 2 * kBarBorder,
                                         kBarHeight + 2 * kBarBorder);
    auto* track = qv::LayerColor::create(qv::Color4B(30, 30, 30, 255), barWidth_, kBarHeight);
    fill_ = qv::LayerColor::create(qv::Color4B(80, 200, 120, 255), 0, kBarHeight);
    if (!frame || !track || !fill_) return false;
    frame->setPosition(x - kBarBorder, y - kBarBorder);
    track->setPosition(x, y);
    fill_->setPosition(x, y);
    addChild(frame, 0);
    addChild(track, 1);
    addChild(fill_, 2);

    auto* swallow = qv::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claiming each touch, with swallowing on, keeps it from listeners behind the overlay.
    swallow->onTouchBegan = [](qv::Touch*, qv::Event*) { return true; };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    return true;
}

void SimulatedVideoOverlay::onEnter() {
    qv::LayerColor::onEnter();
    scheduleUpdate();
}

float SimulatedVideoOverlay::getProgress() const {
    // Avoids dividing by zero; an overlay without duration counts as complete.
    if (seconds_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / seconds_));
}

void SimulatedVideoOverlay::update(float dt) {
    elapsed_ += dt;
    fill_->setContentSize({barWidth_ * getProgress(), kBarHeight});
    // A frame's dt is a float: allow for its rounding so 80 frames of 0.025 s make 2 s.
    if (elapsed_ + 1e-6 < seconds_) return;
    unscheduleUpdate();
    // The parent may hold the last reference, so this one keeps the object alive until update()
    // returns.
    qv::RefPtr<SimulatedVideoOverlay> keep(this);
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    // The overlay is off the scene before the callback runs, so the callback can add another or
    // change scenes.
    removeFromParent();
    if (done) done();
}

}  // namespace qv::desktop
