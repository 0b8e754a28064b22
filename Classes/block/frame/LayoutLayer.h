// A layer built from one layout document: the shape every pop-up and selection layer
// shares. It loads the document, fits it to the screen, runs its timeline, wires buttons
// with the button convention and closes by the closing protocol:
//
//   bool WinLayer::init() {
//       if (!BaseLayer::init() || !loadLayout("CSBs/04shengli.csb")) return false;
//       playOnce(0, 60);
//       setCloseRange(70, 90);
//       onButton("Button_1", [this] { close(); });
//       return true;
//   }
//
// Closing protocol: close() plays the closing range once (or waits the closing delay)
// while the host screen's pop-up closing flag is set, then clears the flag and removes the
// layer. A layer removed before its closing animation ends (the back key) clears the flag
// as it leaves the stage, so the host never stays frozen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Layer.h"
#include "engine/ui/UIHelper.h"

namespace qv {
class ActionTimeline;
namespace ui {
class Widget;
}
}  // namespace qv
class ParentScene;

class LayoutLayer : public qv::Layer {
public:
    // Whose pop-up closing flag the closing protocol sets.
    enum class ClosingFlag {
        Host,            // the host screen the layer is on (the default)
        GameScreenOnly,  // layers that open on either screen: only the game screen's
        None,
    };

    // Starts the closing protocol; a second call while closing does nothing.
    virtual void close();
    [[nodiscard]] bool isClosing() const { return closing_; }
    void onExit() override;
    // Runs once, after the closing animation has ended and the layer has left its parent;
    // not when the layer is removed any other way (the back key, its screen going).
    void setAfterClosing(std::function<void()> fn) { afterClosing_ = std::move(fn); }
    // True once the closing animation has ended (the layer is then leaving its parent).
    [[nodiscard]] bool hasFinishedClosing() const { return finishedClosing_; }

    [[nodiscard]] qv::Node* layoutRoot() const { return root_; }
    [[nodiscard]] qv::ActionTimeline* timeline() const { return timeline_; }
    // The first node called `name` under the layout's root (see qv::ui::seekByName).
    template <class T = qv::Node>
    [[nodiscard]] T* find(std::string_view name) const {
        return root_ ? qv::ui::seekByName<T>(root_, name) : nullptr;
    }

protected:
    enum class Fit {
        Screen,  // the aspect-keeping fit to the visible area
        None,    // the layer places the root itself
    };
    // Loads `path`, adds its root at `zOrder`, fits it and runs its timeline on the root,
    // paused at frame 0. False (the reader has logged why) when the document is missing.
    bool loadLayout(const std::string& path, int zOrder = 0, Fit fit = Fit::Screen);
    // Plays frames `from` to `to` once; `atEnd` runs when the last frame is reached.
    void playOnce(int from, int to, std::function<void()> atEnd = {});
    // Wires the button called `name` (anywhere under the root) with the button convention:
    // `sound` when the touch begins (if "soundOn"), `action` when it ends. Returns the
    // widget, or null when the layout has none of that name.
    qv::ui::Widget* onButton(std::string_view name, std::function<void()> action,
                             std::string sound = "button.ogg");

    // The closing animation: a range of the timeline, or a plain wait.
    void setCloseRange(int from, int to);
    void setCloseDelay(float seconds);
    void setClosingFlag(ClosingFlag which) { closingFlag_ = which; }
    // Claims and swallows every touch that reaches the layer (widgets above it first), so
    // nothing beneath reacts.
    void claimAllTouches();

private:
    void finishClosing();

    qv::Node* root_ = nullptr;                // child
    qv::ActionTimeline* timeline_ = nullptr;  // runs on root_
    int closeFrom_ = -1, closeTo_ = -1;
    float closeDelay_ = 0;
    ClosingFlag closingFlag_ = ClosingFlag::Host;
    bool closing_ = false;
    bool finishedClosing_ = false;
    ParentScene* flagHost_ = nullptr;  // weak: the host owns this layer while it closes
    std::function<void()> afterClosing_;
};
