// Plays a Script into the running game, one frame at a time, as a player's finger would:
// the host calls beforeFrame() before each Director::mainLoop, and the player delivers that
// frame's touches and keys through the director's event dispatcher. Owns its script; the
// host owns the player and the shot function.
//
// Timing (frames of the director's animation interval, 0.025 s in the game):
//   down, move, up, key back   one frame each (the event, then that frame runs)
//   tap X Y                    down, one frame, up, one frame
//   drag ... SECONDS           down; then n = max(1, round(SECONDS / interval)) frames, each
//                              after a move along the line (the last one at the end point);
//                              then up at the end point and one more frame
//   wait SECONDS               round(SECONDS / interval) frames
//   shot FILE.png              no frame: the scene as the last frame left it
//   quit, end of the script    no more frames
//   at FRAME EVENT             frames until FRAME frames have run, then the event (no frame)
#pragma once

#include <functional>
#include <string>

#include "desktop/Script.h"
#include "engine/host/WindowInput.h"

namespace qv::desktop {

class ScriptPlayer {
public:
    // The finger's touch id (the mouse's too).
    static constexpr int kTouchId = 0;
    // Writes the running scene to a PNG; false (after logging why) when it could not.
    using ShotFn = std::function<bool(const std::string& path)>;

    ScriptPlayer(Script script, ShotFn shot);

    // What the player needs of the host beyond the event dispatcher; each may be empty.
    struct Hooks {
        std::function<void()> background, foreground;
        // An SDK answer of a recording: kind "has" or "video", its result.
        std::function<void(const std::string& kind, int result)> sdkAnswer;
        // Sees each touch and key the player gives the game, before the game gets it.
        InputObserver observer;
    };
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    enum class Status { Running, Finished, Failed };
    // Running: a frame should run now. Finished: the script is over. Failed: see error().
    Status beforeFrame(double frameInterval);
    [[nodiscard]] const std::string& error() const { return error_; }
    // Frames the script has asked for so far.
    [[nodiscard]] long long framesPlayed() const { return frames_; }

private:
    Status consume();
    Status stamped(const ScriptCommand& c);
    void touch(InputEvent::Kind kind, int id, Vec2 at) const;
    void key(bool pressed) const;
    Script script_;
    ShotFn shot_;
    Hooks hooks_;
    size_t index_ = 0;
    long long phase_ = 0;     // progress inside the current command
    long long waitLeft_ = 0;  // frames of the current wait still to run
    long long frames_ = 0;
    std::string error_;
};

}  // namespace qv::desktop
