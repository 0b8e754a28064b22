/*
 * Each SDL event is filtered, its position mapped to design units, the observer told, and the
 * input then passed to the director's event dispatcher. A press is recorded in mouseDown_ or
 * fingers_, and moves and releases go through only while that record exists. Going to the
 * background wipes both records, so a finger or button held across it stays silent until it is
 * pressed again. Resizes go to the observer alone.
 */
#include "engine/host/WindowInput.h"

#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/host/Application.h"
#include "engine/scene/Director.h"

namespace qv {

namespace {
// The mouse is the first finger, as a script's touches are.
constexpr int kMouseTouchId = 0;
}  // namespace

WindowInput::WindowInput(Size windowPixels, Application* app) : window_(windowPixels), app_(app) {}

Vec2 WindowInput::toDesign(float pixelX, float pixelY) const {
    return Director::getInstance()->framePixelToDesign(Vec2(pixelX, pixelY));
}

// Finger positions are fractions of the window, so they are scaled to pixels first and then share
// the mouse's mapping: x = 0.25 in a window 800 wide is pixel 200.
Vec2 WindowInput::fingerToDesign(float x, float y) const {
    return toDesign(x * window_.width, y * window_.height);
}

void WindowInput::handle(const SDL_Event& e) {
    EventDispatcher& events = *Director::getInstance()->getEventDispatcher();
    Vec2 at;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; those arrive below as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || inBackground_)
                break;
            if (mouseDown_) break;  // a second press without a release between: still one finger
            mouseDown_ = true;
            at = toDesign(float(e.button.x), float(e.button.y));
            seen(InputEvent::Kind::TouchDown, kMouseTouchId, at);
            events.handleTouchBegan(kMouseTouchId, at);
            break;
        case SDL_MOUSEMOTION:
            // Movement with no button held is plain hovering and gives the game nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            at = toDesign(float(e.motion.x), float(e.motion.y));
            seen(InputEvent::Kind::TouchMove, kMouseTouchId, at);
            events.handleTouchMoved(kMouseTouchId, at);
            break;
        case SDL_MOUSEBUTTONUP:
            // Needs no background test: enterBackground() clears mouseDown_, so a release that
            // arrives afterwards stops here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            at = toDesign(float(e.button.x), float(e.button.y));
            seen(InputEvent::Kind::TouchUp, kMouseTouchId, at);
            events.handleTouchEnded(kMouseTouchId, at);
            break;
        case SDL_FINGERDOWN: {
            // With SDL_HINT_MOUSE_TOUCH_EVENTS on, the mouse comes back as a finger too.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || inBackground_) break;
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            // A second down for a finger already tracked keeps its first touch id and starts no
            // new touch.
            if (fingers_.count(finger)) break;
            // The counter only grows while any finger is down, so a live id is never handed out
            // twice: with 1 and 2 down, lifting 1 and pressing again gives 3.
            const int id = nextFingerId_++;
            fingers_[finger] = id;
            at = fingerToDesign(e.tfinger.x, e.tfinger.y);
            seen(InputEvent::Kind::TouchDown, id, at);
            events.handleTouchBegan(id, at);
            break;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
            // An unknown finger had its press refused, or was dropped by enterBackground(); the
            // game has no touch for it to move.
            if (it == fingers_.end()) break;
            at = fingerToDesign(e.tfinger.x, e.tfinger.y);
            seen(InputEvent::Kind::TouchMove, it->second, at);
            events.handleTouchMoved(it->second, at);
            break;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
            if (it == fingers_.end()) break;
            // Copied out first, because erasing the entry invalidates the iterator.
            const int id = it->second;
            fingers_.erase(it);
            if (fingers_.empty()) nextFingerId_ = 1;
            at = fingerToDesign(e.tfinger.x, e.tfinger.y);
            seen(InputEvent::Kind::TouchUp, id, at);
            events.handleTouchEnded(id, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                seen(e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
                events.handleKey(KeyCode::BACK, e.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // For a size change, data1 and data2 are the new width and height.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                enterBackground();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                enterForeground();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && observer_)
                observer_(InputEvent{InputEvent::Kind::Resize, 0, {}, e.window.data1, e.window.data2});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        default:
            break;
    }
}

// The records are cleared before the dispatcher cancels its touches, and the touches are cancelled
// before the app's call-in, so its frame loop stops with no touch left open. The observer gets a
// single Background input, not one cancel per touch.
void WindowInput::enterBackground() {
    // A pause can be reported both as a minimise and as an app event; only the first has an
    // effect.
    if (inBackground_) return;
    seen(InputEvent::Kind::Background);
    inBackground_ = true;
    mouseDown_ = false;
    fingers_.clear();
    nextFingerId_ = 1;
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (app_)
        app_->applicationDidEnterBackground();
    else
        Director::getInstance()->stopAnimation();
}

void WindowInput::enterForeground() {
    // Without a background before it, a restore must not start the frame loop again.
    if (!inBackground_) return;
    seen(InputEvent::Kind::Foreground);
    inBackground_ = false;
    if (app_)
        app_->applicationWillEnterForeground();
    else
        Director::getInstance()->startAnimation();
}

}  // namespace qv
