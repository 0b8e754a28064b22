// The desktop's stand-in for a rewarded video: a dimmed full-window layer with a progress
// bar that fills in `seconds` of director time, swallowing every touch meanwhile. When
// the time is up it removes itself from its parent and then runs its "done" call-back.
// Its parent (the running scene) owns it; if it leaves the stage early nothing is run.
#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace qv::desktop {

class SimulatedVideoOverlay : public qv::LayerColor {
public:
    static constexpr int kZOrder = 30000;  // above every pop-up
    static constexpr const char* kName = "SimulatedVideo";

    static SimulatedVideoOverlay* create(float seconds, std::function<void()> done);
    using qv::LayerColor::init;
    bool init(float seconds, std::function<void()> done);

    void onEnter() override;
    void update(float dt) override;

    // 0 at the start, 1 when the video is over.
    [[nodiscard]] float getProgress() const;
    [[nodiscard]] qv::LayerColor* getBarFill() const { return fill_; }

private:
    double seconds_ = 2.0;
    double elapsed_ = 0;
    float barWidth_ = 0;
    std::function<void()> done_;
    qv::LayerColor* fill_ = nullptr;  // child
};

}  // namespace qv::desktop
