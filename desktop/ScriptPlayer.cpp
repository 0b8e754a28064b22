/*
 * Plays a parsed script into the engine's event dispatcher, with beforeFrame() called once ahead
 * of every frame. Each call works through commands until one uses up the frame, the script ends or
 * something fails; consume() marks a used frame by raising frames_, the clock that 'at FRAME'
 * events are compared with. index_ is the current command, and phase_ and waitLeft_ hold the
 * progress of a tap, drag or wait that spans several calls. Input also goes to an optional
 * observer hook, and on failure error_ holds the message.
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

long long framesFor(double seconds, double interval) {
    if (interval <= 0) interval = 0.025;
    return std::llround(seconds / interval);
}
}  // namespace

// shot may be empty: the script then plays until its first shot command, which fails.
ScriptPlayer::ScriptPlayer(Script script, ShotFn shot) : script_(std::move(script)), shot_(std::move(shot)) {}

void ScriptPlayer::touch(InputEvent::Kind kind, int id, Vec2 at) const {
    // The observer hears of the event before the game handles it, here and in key().
    if (hooks_.observer) hooks_.observer(InputEvent{kind, id, at, 0, 0});
    EventDispatcher& d = dispatcher();
    switch (kind) {
        case InputEvent::Kind::TouchDown:
            d.handleTouchBegan(id, at);
            break;
        case InputEvent::Kind::TouchMove:
            d.handleTouchMoved(id, at);
            break;
        case InputEvent::Kind::TouchUp:
            d.handleTouchEnded(id, at);
            break;
        default:
            d.handleTouchCancelled(id, at);
            break;
    }
}

void ScriptPlayer::key(bool pressed) const {
    if (hooks_.observer)
        hooks_.observer(
            InputEvent{pressed ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, 0, 0});
    dispatcher().handleKey(KeyCode::BACK, pressed);
}

// An event of a recording, once its frame has come.
ScriptPlayer::Status ScriptPlayer::stamped(const ScriptCommand& c) {
    using K = InputEvent::Kind;
    switch (c.kind) {
        case Kind::Down:
            touch(K::TouchDown, c.id, c.from);
            break;
        case Kind::Move:
            touch(K::TouchMove, c.id, c.from);
            break;
        case Kind::Up:
            touch(K::TouchUp, c.id, c.from);
            break;
        case Kind::Cancel:
            touch(K::TouchCancel, c.id, c.from);
            break;
        case Kind::KeyDown:
            key(true);
            break;
        case Kind::KeyUp:
            key(false);
            break;
        // The host's own life cycle, which its input observer sees.
        case Kind::Background:
            if (hooks_.background) hooks_.background();
            break;
        case Kind::Foreground:
            if (hooks_.foreground) hooks_.foreground();
            break;
        case Kind::Resize:
            // The window keeps its size; the event is kept for a recording of this run.
            if (hooks_.observer) hooks_.observer(InputEvent{K::Resize, 0, {}, c.width, c.height});
            break;
        case Kind::SdkAnswer:
            if (hooks_.sdkAnswer) hooks_.sdkAnswer(c.path, c.id);
            break;
        case Kind::Shot:
            if (!shot_ || !shot_(c.path)) {
                error_ = script_.name() + ":" + std::to_string(c.line) +
                         ": could not write the screenshot '" + c.path + "'";
                return Status::Failed;
            }
            break;
        case Kind::Quit:
            // Moving to the end makes a later beforeFrame() answer Finished again instead of
            // repeating this command.
            index_ = script_.commands().size();
            return Status::Finished;
        default:
            break;
    }
    // Running is returned without consume(), so the loop in beforeFrame() goes on at once and
    // delivers further events stamped with the same frame before it runs.
    ++index_;
    return Status::Running;
}

ScriptPlayer::Status ScriptPlayer::consume() {
    ++frames_;
    return Status::Running;
}

ScriptPlayer::Status ScriptPlayer::beforeFrame(double interval) {
    const auto& cmds = script_.commands();
    while (index_ < cmds.size()) {
        const ScriptCommand& c = cmds[index_];
        if (c.frame >= 0) {
            // Lets one frame pass and stays on this command. With frames_ at 118 and an event at
            // 120, two calls end here and the third delivers it.
            if (frames_ < c.frame) return consume();
            // Happens when plain commands and stamped events are mixed: 'wait 5' takes 200 frames
            // at 0.025 seconds each, so a following 'at 120' comes too late.
            if (frames_ > c.frame) {
                error_ = script_.name() + ":" + std::to_string(c.line) + ": frame " +
                         std::to_string(c.frame) + " has already run (the commands before it took " +
                         std::to_string(frames_) + " frames)";
                return Status::Failed;
            }
            if (Status s = stamped(c); s != Status::Running) return s;
            continue;
        }
        switch (c.kind) {
            case Kind::Shot:
                if (!shot_ || !shot_(c.path)) {
                    error_ = script_.name() + ":" + std::to_string(c.line) +
                             ": could not write the screenshot '" + c.path + "'";
                    return Status::Failed;
                }
                ++index_;
                continue;
            case Kind::Quit:
                index_ = cmds.size();
                return Status::Finished;
            case Kind::Cancel:
            case Kind::KeyDown:
            case Kind::KeyUp:
            case Kind::Background:
            case Kind::Foreground:
            case Kind::Resize:
            case Kind::SdkAnswer:
                ++index_;  // only ever frame-stamped
                continue;
            case Kind::Down:
                touch(InputEvent::Kind::TouchDown, kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::Move:
                touch(InputEvent::Kind::TouchMove, kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::Up:
                touch(InputEvent::Kind::TouchUp, kTouchId, c.from);
                ++index_;
                return consume();
            case Kind::KeyBack:
                // Press and release fall before the same frame, so the key is never held across
                // one.
                key(true);
                key(false);
                ++index_;
                return consume();
            case Kind::Tap:
                // The press and the lift come in separate calls, so one frame runs while the
                // finger is down.
                if (phase_ == 0) {
                    touch(InputEvent::Kind::TouchDown, kTouchId, c.from);
                    phase_ = 1;
                } else {
                    touch(InputEvent::Kind::TouchUp, kTouchId, c.from);
                    phase_ = 0;
                    ++index_;
                }
                return consume();
            case Kind::Drag: {
                // Frame 0 presses, frames 1 to steps move, and one more lifts. A drag of 0.1
                // seconds at 0.025 has 4 steps: t is 0.25, 0.5, 0.75 and 1, and the whole takes 6
                // frames. The last move already reaches c.to. steps is worked out again on each
                // call, so the interval should stay constant during a drag.
                const long long steps = std::max(1LL, framesFor(c.seconds, interval));
                if (phase_ == 0) {
                    touch(InputEvent::Kind::TouchDown, kTouchId, c.from);
                } else if (phase_ <= steps) {
                    const float t = float(double(phase_) / double(steps));
                    touch(InputEvent::Kind::TouchMove, kTouchId, c.from + (c.to - c.from) * t);
                } else {
                    touch(InputEvent::Kind::TouchUp, kTouchId, c.to);
                    phase_ = 0;
                    ++index_;
                    return consume();
                }
                ++phase_;
                return consume();
            }
            case Kind::Wait:
                if (phase_ == 0) {
                    // Counted once at the start, so a later change of interval does not alter a
                    // wait under way.
                    waitLeft_ = framesFor(c.seconds, interval);
                    phase_ = 1;
                }
                // phase_ must be back at 0 for the next command, which then starts in this same
                // call. A wait of 0 seconds therefore takes no frame.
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
