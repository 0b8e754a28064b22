// What the settings, rating, more-games and Facebook pop-ups share besides the pop-up
// base: their opening (the panel and its close button wait half a second before they take
// a touch), the localised title that covers the layout's title picture, and a button's
// picture for both of its states.
#pragma once

#include <functional>
#include <string>

#include "Classes/block/frame/BaseLayer.h"

namespace qv {
class Label;
class Node;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace qv

namespace social {

inline constexpr float kHoldSeconds = 0.5f;
inline constexpr int kCloseFrom = 105;
inline constexpr int kCloseTo = 120;
inline constexpr const char* kOpenSound = "sounds/audio_gameover_in.ogg";
// The room a title has on the ribbon; a longer text is scaled down to it.
inline constexpr float kTitleWidth = 300;

// Disables `panel` and `closeButton` now and enables them after kHoldSeconds (an action
// on `popup`, so it goes with the pop-up).
void holdWhileOpening(qv::Node* popup, qv::ui::Widget* panel, qv::ui::Widget* closeButton);
// Hides `title` and puts the text of `key` (bold, size 40) where it was, on `parent`.
// Returns the label, or null when there is no title picture to replace.
qv::Label* replaceTitle(qv::Node* title, qv::Node* parent, const char* key);
// The same picture for the normal and the pressed state.
void setButtonImage(qv::ui::Button* button, const std::string& image);

}  // namespace social

// The base of the settings, rating, more-games and Facebook pop-ups: the pop-up base with
// their shared frame (layout, opening, closing range, the close button).
class SocialPopup : public BaseLayer {
protected:
    // Plays the opening sound, loads `layout` and plays frames 0 to `openTo` (then
    // `opened`), sets the closing range and wires the close button; the panel and the close
    // button wait social::kHoldSeconds before they take a touch. False when the layout is
    // missing.
    bool openFrame(const char* layout, int openTo, std::function<void()> opened = {});

    qv::ui::Widget* panel_ = nullptr;        // "Panel_4"
    qv::ui::Button* closeButton_ = nullptr;  // "Button_16"
};
