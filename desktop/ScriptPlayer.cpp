/*
 * Turns the script into input events: each beforeFrame() call dispatches what is due and returns
 * Running through consume(), which counts the frame. Commands spanning several frames keep their
 * progress in phase_, which must be 0 again before index_ moves on. Commands needing no frame
 * continue the loop, so one call may pass several of them.
 */
#include "desktop/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace qv::desktop {

namespace {
using Kind = ScriptCommand::Kind;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

// Rounds to the nearest frame, halves up: at an interval of 0.025, 0.0125 s gives 1 and 0.01 s
// gives 0. A zero or negative interval falls back to 0.025, so the division stays defined.
long long framesFor(double seconds, double interval) {
    if (interval <= 0) interval = 0.025;
    return std::llround(seconds / interval);
}
}  // namespace

ScriptPlayer::ScriptPlayer(Script script, ShotFn shot) : script_(std::move(script)), shot_(std::move(shot)) {}

ScriptPlayer::Status ScriptPlayer::consume() {
    ++frames_;
    return Status::Running;
}

ScriptPlayer::Status ScriptPlayer::beforeFrame(double interval) {
    const auto& cmds = script_.commands();
    while (index_ < cmds.size()) {
        const ScriptCommand& c = cmds[index_];
        switch (c.kind) {
            case Kind::Shot:
                // An empty shot function counts as a failure. index_ stays put, so another call
                // would try the same shot again.
                if (!shot_ || !shot_(c.path)) {
                    error_ = script_.name() + ":" + std::to_string(c.line) +
                             ": could not write the screenshot '" + c.path + "'";
                    return Status::Failed;
                }
                ++index_;
                continue;
            case Kind::Quit:
                // Later calls then find no command left and return Finished too.
                index_ = cmds.size();
                return Status::Finished;
            case Kind::Down:
                dispatcher().handleTouchBegan(kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::Move:
                dispatcher().handleTouchMoved(kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::Up:
                dispatcher().handleTouchEnded(kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::KeyBack:
                dispatcher().handleKey(KeyCode::BACK, true);
                dispatcher().handleKey(KeyCode::BACK, false);
                ++index_;
                return consume();
            case Kind::Tap:
                if (phase_ == 0) {
                    dispatcher().handleTouchBegan(kTouchId, c.from);
                    phase_ = 1;
                } else {
                    dispatcher().handleTouchEnded(kTouchId, c.from);
                    phase_ = 0;
                    ++index_;
                }
                return consume();
            case Kind::Drag: {
                // 0.1 s at 0.025 gives 4 steps: down in phase 0, moves at t = 0.25, 0.5, 0.75 and
                // 1 in phases 1 to 4, up in phase 5, six frames in all. The minimum of 1 keeps the
                // division by steps defined.
                const long long steps = std::max(1LL, framesFor(c.seconds, interval));
                if (phase_ == 0) {
                    dispatcher().handleTouchBegan(kTouchId, c.from);
                } else if (phase_ <= steps) {
                    const float t = float(double(phase_) / double(steps));
                    dispatcher().handleTouchMoved(kTouchId, c.from + (c.to - c.from) * t);
                } else {
                    dispatcher().handleTouchEnded(kTouchId, c.to);
                    phase_ = 0;
                    ++index_;
                    return consume();
                }
                ++phase_;
                return consume();
            }
            case Kind::Wait:
                if (phase_ == 0) {
                    waitLeft_ = framesFor(c.seconds, interval);
                    phase_ = 1;
                }
                // A finished wait, or one that rounds to 0 frames, lets the next command start in
                // this same call, so it costs no extra frame.
                if (waitLeft_ <= 0) {
                    phase_ = 0;
                    ++index_;
                    continue;
                }
                --waitLeft_;
                return consume();
        }
    }
    return Status::Finished;
}

}  // namespace qv::desktop
