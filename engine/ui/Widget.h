// The base of every touchable control: a node with a single-touch listener registered at
// scene-graph priority (the widget drawn last is asked first), the four touch phases
// handed to the owner's call-backs, enabled/touch-enabled/swallow switches and a
// highlight (pressed) state. The widget owns its listener; call-backs are plain values
// the widget keeps (a call-back that captures a node must not retain that node's parent
// chain, or the tree never dies).
//
// Touch rules:
//  - a touch is claimed when it begins inside the widget's content rectangle (in its own
//    coordinates), inside every clipping ancestor (scroll views, clipping panels), and
//    the widget and every widget above it in the tree are enabled, and the widget is
//    touch enabled, running and visible all the way up;
//  - while claimed, moved reports MOVED and keeps the highlight only while the finger is
//    inside; lift-off inside reports ENDED (then the click call-back), lift-off outside
//    reports CANCELED; the host cancelling the touch, or disabling the widget mid-touch,
//    reports CANCELED; a widget leaving the stage drops its touch without a call-back;
//  - a scroll view under a non-swallowing widget may take the touch over once the finger
//    has travelled past its threshold: the widget then reports CANCELED and hears nothing
//    more of that touch (cancelTouch).
//
//   auto* b = Button::create("ok.png");
//   b->addTouchEventListener([](Ref* sender, Widget::TouchEventType t) {
//       if (t == Widget::TouchEventType::ENDED) doIt();
//   });
//
// Pitfall: swallowing is on by default; inside a scroll view set it off, or a drag that
// starts on the widget cannot scroll the list.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace qv {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace qv

namespace qv::ui {

// Where a widget's picture comes from: an image file found through the search paths, or
// a frame name registered from an atlas plist.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // ---- Call-backs (one of each; setting again replaces) ----
    void addTouchEventListener(ccWidgetTouchCallback callback);
    // Called after ENDED of a touch that ended inside the widget.
    void addClickEventListener(ccWidgetClickCallback callback);

    // ---- Switches ----
    // A disabled widget, and every widget under it, ignores touches. A touch in progress
    // is cancelled when its widget (or an ancestor) is disabled.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // Enabled here and in every widget ancestor.
    [[nodiscard]] bool isEnabledInTree() const;
    // Registers (or drops) the touch listener. Off by default; buttons and scroll views
    // turn it on.
    virtual void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    // On by default: a claimed touch is not offered to the listeners below.
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }
    // Pressed look; set while a claimed touch is inside the widget.
    void setHighlighted(bool highlighted);
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    // Bright is the inverse of the disabled look (kept for layout documents).
    void setBright(bool bright);
    [[nodiscard]] bool isBright() const { return bright_; }

    // When on, the widget's content size follows its picture or text and setContentSize
    // only records the size for later; when off, the content size set by setContentSize
    // stays and pictures are stretched to it. Panels and scroll views are always off.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(Size size) override;

    // ---- Hit testing ----
    // `worldPoint` (design units) lies in the content rectangle.
    [[nodiscard]] virtual bool hitTest(Vec2 worldPoint) const;
    // Every clipping ancestor contains `worldPoint` (true when there is none).
    [[nodiscard]] bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    // Clipping ancestors (scroll views, clipping panels) return true.
    [[nodiscard]] virtual bool isClippingEnabled() const { return false; }

    // ---- The touch in progress ----
    [[nodiscard]] bool isTouchInProgress() const { return currentTouch_ != nullptr; }
    // The claimed touch, or null.
    [[nodiscard]] Touch* getCurrentTouch() const { return currentTouch_; }
    [[nodiscard]] Vec2 getTouchBeganPosition() const { return touchBegan_; }
    [[nodiscard]] Vec2 getTouchMovePosition() const { return touchMoved_; }
    [[nodiscard]] Vec2 getTouchEndPosition() const { return touchEnded_; }
    // Ends the claimed touch as CANCELED; later phases of that touch are ignored. Scroll
    // views call it on the child whose touch they take over.
    void cancelTouch();

    // The listener, for tests and the dispatcher's bookkeeping (null while touch is off).
    [[nodiscard]] EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void onEnter() override;
    void onExit() override;

    // ---- Listener handlers (public so tests and hosts can drive a widget directly) ----
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // Looks; subclasses switch pictures here.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed (after setContentSize or a picture change).
    virtual void onSizeChanged() {}
    // Widgets whose size can follow a picture or a text answer true and give that size.
    [[nodiscard]] virtual bool adaptsToRenderer() const { return false; }
    [[nodiscard]] virtual Size getVirtualRendererSize() const { return getContentSize(); }
    // A non-swallowing descendant reports to each widget ancestor the phases of a touch
    // it claimed (BEGAN when claimed, ENDED or CANCELED when done). A scroll view
    // remembers the sender and cancels its touch once the drag passes the threshold.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void refreshLook();
    // The picture or text changed: the content size follows it when adapting.
    void rendererSizeChanged();
    [[nodiscard]] Size getCustomSize() const { return customSize_; }
    void dispatchTouch(TouchEventType type);
    [[nodiscard]] Widget* getWidgetParent() const;

private:
    void registerListener();
    void dropListener();
    void propagateToParents(TouchEventType type, Touch* touch);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool highlighted_ = false;
    bool bright_ = true;
    bool ignoreSize_ = true;
    bool customSizeSet_ = false;
    Size customSize_;

    RefPtr<EventListenerTouchOneByOne> listener_;
    Touch* currentTouch_ = nullptr;  // the claimed touch, retained while claimed
    Vec2 touchBegan_, touchMoved_, touchEnded_;

    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
};

}  // namespace qv::ui
