// Conventions every pop-up and selection layer, and both host screens, share:
//  - fitting a layout authored for 800 × 1280 to the visible area, keeping its aspect;
//  - the button convention: the sound on touch began (when "soundOn"), the action on
//    touch ended, nothing on moved or cancelled;
//  - the guard of the host screens while a pop-up plays its closing animation: the game
//    screen's guarded buttons do nothing at all, the home screen's still sound but do not act.
// The closing protocol itself lives in LayoutLayer.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace qv {
class Node;
namespace ui {
class TextBMFont;
}  // namespace ui
}  // namespace qv

// Places (and, on screens relatively wider than 800 : 1280, scales) a layout's root.
void fitLayoutToScreen(qv::Node* root);

enum class GuardStyle {
    Silent,     // the game screen: no sound, no action while the flag is set
    SoundOnly,  // the home screen: the sound plays, the action does not
};

// A touch call-back following the button convention. `onPress`, when given, also runs on
// touch began: it asks for what the action will need (a big picture of the screen it
// opens decodes on the loader thread while the finger is down, not in the opening frame).
qv::ui::Widget::ccWidgetTouchCallback buttonHandler(std::function<void()> action,
                                                    std::string sound = "button.ogg",
                                                    std::function<void()> onPress = {});
// The same, guarded by a host's pop-up closing flag.
qv::ui::Widget::ccWidgetTouchCallback guardedButtonHandler(std::function<bool()> closingFlag,
                                                           GuardStyle style, std::function<void()> action,
                                                           std::string sound = "button.ogg");
// Plays a sound effect when "soundOn" is true (no loop, pitch 1, pan 0, gain 1).
void playEffectIfSoundOn(const std::string& sound);

// A coin count on the coin plate (home screen, game screen, flying coins): the number,
// shrunk to stay on the plate right of its coin when it is long (up to ten digits).
void showCoinCount(qv::ui::TextBMFont* label, long long coins);
