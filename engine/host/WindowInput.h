// The window's input as the game sees it: turns each SDL event into the engine's touches,
// the back key and the app's background / foreground call-ins. The host owns one and hands
// it every event but SDL_QUIT; it talks to the director's event dispatcher and to the
// application object it is given (not owned; null for the widget demo, whose frame loop
// is stopped and started directly). The same events come from a desktop window and from
// SDL's Android glue (a phone's touches are fingers, its back key AC Back).
//
//   mouse, left button        touch id 0 (down, moves while held, up)
//   touch-screen fingers      touch ids 1, 2, ... (restarting at 1 once every finger is up);
//                             the mouse events SDL also makes from a touch are ignored, and so
//                             are the finger events it makes from the mouse, so nothing
//                             arrives twice
//   Escape, Backspace, AC Back  the back key, pressed and released (key repeats ignored)
//   minimise / restore        background / foreground: the touches in progress are cancelled
//   SDL_APP_WILLENTERBACKGROUND  and nothing new is taken until the window is back (the
//   SDL_APP_DIDENTERFOREGROUND   phone's pause and resume arrive as these app events)
//
// An observer (setObserver) sees each input the game is about to get, as an InputEvent,
// before it is delivered: the desktop's recorder writes them as a replay script.
#pragma once

#include <functional>
#include <unordered_map>

#include "engine/base/Types.h"

union SDL_Event;
namespace qv {

class Application;

// One input the game gets, in design units; the back key is the only key it takes.
struct InputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        Background,
        Foreground,
        Resize
    };
    Kind kind = Kind::TouchDown;
    int id = 0;                 // touch id
    Vec2 at;                    // touches
    int width = 0, height = 0;  // resize: the window's new size in pixels
};
using InputObserver = std::function<void(const InputEvent&)>;

class WindowInput {
public:
    // `windowPixels`: the window's size, to place finger events (SDL gives them as 0..1).
    WindowInput(Size windowPixels, Application* app);

    void handle(const SDL_Event& e);
    [[nodiscard]] bool inBackground() const { return inBackground_; }
    // The life cycle without an event (a host's own call, a test): each does nothing when
    // the app is already there.
    void enterBackground();
    void enterForeground();
    void setObserver(InputObserver observer) { observer_ = std::move(observer); }

private:
    void seen(InputEvent::Kind kind, int id = 0, Vec2 at = {}) const {
        if (observer_) observer_(InputEvent{kind, id, at, 0, 0});
    }

    [[nodiscard]] Vec2 toDesign(float pixelX, float pixelY) const;
    [[nodiscard]] Vec2 fingerToDesign(float x, float y) const;

    Size window_;
    Application* app_;  // not owned
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::unordered_map<long long, int> fingers_;  // SDL finger id -> touch id
    int nextFingerId_ = 1;
    InputObserver observer_;
};

}  // namespace qv
