/*
 * Turns the raw phases of one touch into the owner's call-backs and a pressed look, and decides
 * how big the node is. The listener forwards each phase to the onTouch handlers, which test the
 * point, update `currentTouch_` and the highlight, tell widget ancestors, and then call
 * dispatchTouch. `currentTouch_` is the shared state: while it is null, later phases of a touch
 * are ignored, so clearing it is how a touch is given up early. Switches that silence a widget go
 * through cancelTouch, while leaving the stage clears the touch without calling the owner.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace qv::ui {

Widget* Widget::create() {
    return createAndInit<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // Only the reference is given back here; neither ancestors nor the owner hear of the touch.
    // The listener must go too, since its lambdas hold a bare `this`.
    if (currentTouch_) currentTouch_->release();
    dropListener();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// ---------------------------------------------------------------- call-backs

void Widget::addTouchEventListener(ccWidgetTouchCallback callback) {
    touchCallback_ = std::move(callback);
}

void Widget::addClickEventListener(ccWidgetClickCallback callback) {
    clickCallback_ = std::move(callback);
}

void Widget::dispatchTouch(TouchEventType type) {
    // The call-back may remove this widget from the tree; keep it alive until we return.
    RefPtr<Widget> keep(this);
    if (touchCallback_) {
        auto cb = touchCallback_;  // the call-back may replace itself
        cb(this, type);
    }
    // Read after the touch call-back has run, so a click handler set or cleared during ENDED
    // already counts for this same touch.
    if (type == TouchEventType::ENDED && clickCallback_) {
        auto cb = clickCallback_;
        cb(this);
    }
}

// ---------------------------------------------------------------- switches

namespace {
// Cancels the touch in progress of every widget below `node`.
void cancelTouchesBelow(Node* node) {
    for (Node* child : node->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) w->cancelTouch();
        cancelTouchesBelow(child);
    }
}
}  // namespace

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Overwrites any earlier setBright: a widget dimmed by hand and then disabled and enabled
    // again comes back bright.
    bright_ = enabled;
    if (!enabled) {
        // Disabling a widget silences it and everything under it at once, touches in progress too.
        cancelTouch();
        cancelTouchesBelow(this);
    }
    refreshLook();
}

bool Widget::isEnabledInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->enabled_) return false;
    }
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        // Cancel first, while the widget is still set up, so the owner gets its CANCELED; once the
        // listener is gone no later phase would arrive to end the touch.
        cancelTouch();
        dropListener();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    refreshLook();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    refreshLook();
}

// The disabled look wins over the pressed one, so highlighting a widget that is not bright changes
// the flag but not the picture.
void Widget::refreshLook() {
    if (!bright_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

// ---------------------------------------------------------------- size

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == ignoreSize_) return;
    // With no size ever set, the current one is frozen. A widget following a 40 x 20 picture
    // therefore stays 40 x 20 when adapting is switched off, instead of falling to an unset custom
    // size.
    if (!ignore && !customSizeSet_) {
        customSize_ = getContentSize();
        customSizeSet_ = true;
    }
    ignoreSize_ = ignore;
    Node::setContentSize(ignore && adaptsToRenderer() ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::setContentSize(Size size) {
    customSize_ = size;
    customSizeSet_ = true;
    // While adapting, a call with 100 x 50 on a 40 x 20 picture leaves the node at 40 x 20; the
    // 100 x 50 takes effect when ignoreContentAdaptWithSize(false) is called.
    if (ignoreSize_ && adaptsToRenderer()) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(size);
    }
    onSizeChanged();
}

void Widget::rendererSizeChanged() {
    if (ignoreSize_ && adaptsToRenderer()) Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

// ---------------------------------------------------------------- hit testing

bool Widget::hitTest(Vec2 worldPoint) const {
    AffineTransform t = getNodeToWorldTransform();
    // A node scaled to nothing (a pop-up growing from 0) covers no point.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-9f) return false;
    Vec2 local = t.invert().apply(worldPoint);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    // Starts at the parent, so a clipping widget is not tested against itself here. Plain nodes in
    // between are skipped but do not end the walk.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    return dynamic_cast<Widget*>(getParent());
}

// ---------------------------------------------------------------- listener

void Widget::registerListener() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    listener_->setSwallowTouches(swallow_);
    // Makes repeated calls harmless: onEnter and setTouchEnabled can both come here, and the
    // listener is added to the dispatcher once.
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                              this);
    }
}

void Widget::dropListener() {
    if (!listener_) return;
    if (listener_->isRegistered()) {
        // Without a director or dispatcher there is nothing to unregister from, and only the
        // reference is dropped.
        if (Director* d = Director::peekInstance(); d && d->getEventDispatcher()) {
            d->getEventDispatcher()->removeEventListener(listener_.get());
        }
    }
    listener_.reset();
}

void Widget::onEnter() {
    // A cleanup (removal from the tree) drops the node's listeners; a widget added again
    // registers afresh.
    if (touchEnabled_) registerListener();
    Node::onEnter();
}

void Widget::onExit() {
    // A widget leaving the stage drops its touch quietly: its listener is paused and the
    // owner's handlers may already be half torn down.
    if (currentTouch_) {
        Touch* t = currentTouch_;
        currentTouch_ = nullptr;
        propagateToParents(TouchEventType::CANCELED, t);  // bookkeeping only, no handlers
        t->release();
    }
    setHighlighted(false);
    Node::onExit();
}

// ---------------------------------------------------------------- touches

void Widget::propagateToParents(TouchEventType type, Touch* touch) {
    // A swallowing widget keeps its touch private, so an enclosing scroll view never learns of it
    // and cannot take it over.
    if (swallow_) return;
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) w->interceptTouchEvent(type, this, touch);
    }
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is held, so one widget follows one touch at a
    // time.
    if (!touchEnabled_ || currentTouch_ || !isVisibleInTree() || !isEnabledInTree()) return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    RefPtr<Widget> keep(this);
    // Claimed before anyone is told, so an ancestor or the owner's BEGAN handler can already call
    // cancelTouch. The function still returns true then, and the remaining phases are ignored.
    currentTouch_ = touch;
    currentTouch_->retain();
    touchBegan_ = touchMoved_ = p;
    setHighlighted(true);
    propagateToParents(TouchEventType::BEGAN, touch);
    dispatchTouch(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!currentTouch_ || touch != currentTouch_) return;
    Vec2 p = touch->getLocation();
    touchMoved_ = p;
    // Sliding out does not give up the claim: sliding back in restores the highlight, and only the
    // lift-off point decides between ENDED and CANCELED.
    setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
    dispatchTouch(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!currentTouch_ || touch != currentTouch_) return;
    RefPtr<Widget> keep(this);
    Vec2 p = touch->getLocation();
    touchEnded_ = p;
    bool inside = hitTest(p) && isClippingParentContainsPoint(p) && isEnabledInTree();
    currentTouch_->release();
    currentTouch_ = nullptr;
    setHighlighted(false);
    // Ancestors hear the outcome before the owner, whose handler may change the tree.
    propagateToParents(inside ? TouchEventType::ENDED : TouchEventType::CANCELED, touch);
    dispatchTouch(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!currentTouch_ || touch != currentTouch_) return;
    // The end position is stored only when the host cancels; a direct cancelTouch leaves the
    // previous value in place.
    touchEnded_ = touch->getLocation();
    cancelTouch();
}

void Widget::cancelTouch() {
    if (!currentTouch_) return;
    RefPtr<Widget> keep(this);
    Touch* t = currentTouch_;
    // Cleared before any call goes out, so a handler that disables or cancels this widget again
    // returns at once and CANCELED is reported a single time. The local pointer keeps the
    // reference until the ancestors have seen the touch.
    currentTouch_ = nullptr;
    setHighlighted(false);
    propagateToParents(TouchEventType::CANCELED, t);
    t->release();
    dispatchTouch(TouchEventType::CANCELED);
}

}  // namespace qv::ui
