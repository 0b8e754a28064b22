// The window's input as the game sees it: turns each SDL event into the engine's touches,
// the back key and the app's background / foreground call-ins. The host owns one and hands
// it every event but SDL_QUIT; it talks to the director's event dispatcher and to the
// application object it is given (not owned; null for the widget demo, whose frame loop
// is stopped and started directly).
//
//   mouse, left button        touch id 0 (down, moves while held, up)
//   touch-screen fingers      touch ids 1, 2, ... (restarting at 1 once every finger is up);
//                             the mouse events SDL also makes from a touch are ignored, and so
//                             are the finger events it makes from the mouse, so nothing
//                             arrives twice
//   Escape, Backspace, AC Back  the back key, pressed and released (key repeats ignored)
//   minimise / restore        background / foreground: the touches in progress are cancelled
//                             and nothing new is taken until the window is back
#pragma once

#include <unordered_map>

#include "engine/base/Types.h"

union SDL_Event;
class AppDelegate;

namespace qv::desktop {

class WindowInput {
public:
    // `windowPixels`: the window's size, to place finger events (SDL gives them as 0..1).
    WindowInput(Size windowPixels, AppDelegate* app);

    void handle(const SDL_Event& e);
    [[nodiscard]] bool inBackground() const { return inBackground_; }

private:
    [[nodiscard]] Vec2 toDesign(float pixelX, float pixelY) const;
    [[nodiscard]] Vec2 fingerToDesign(float x, float y) const;
    void enterBackground();
    void enterForeground();

    Size window_;
    AppDelegate* app_;  // not owned
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::unordered_map<long long, int> fingers_;  // SDL finger id -> touch id
    int nextFingerId_ = 1;
};

}  // namespace qv::desktop
