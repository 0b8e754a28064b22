/*
 * Scrolls an inner panel behind a clipped view by changing that panel's position, and draws a
 * scroll bar over it. Drags, jumps, timed scrolls, inertia and bounce-back all end in
 * moveContainer(), which reports events and refreshes the bar. motion_ says which movement
 * update() carries on, and update() unschedules itself once nothing moves and no bar is left to
 * fade. Touches that begin on children arrive through interceptTouchEvent(); when the finger moves
 * far enough to be a drag, those children are cancelled. With y pointing up, the lowest container
 * y shows the top of the content and 0 shows the bottom.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace qv::ui {

namespace {
constexpr double kVelocityWindow = 0.1;     // seconds of drag that set the release speed
constexpr float kDecelerationTime = 0.25f;  // speed falls to 1/e in this time
constexpr float kStopSpeed = 10.0f;         // units per second
constexpr float kMaxSpeed = 6000.0f;
constexpr float kBounceBackTime = 0.3f;
constexpr float kOverscrollFactor = 0.5f;
constexpr float kBarWidth = 6.0f;
constexpr float kBarMargin = 2.0f;
constexpr float kBarMinLength = 20.0f;
// The bar stays for 0.6 seconds at rest, then fades for 0.2, so it is gone after 0.8.
constexpr float kBarHideDelay = 0.6f;
constexpr float kBarFadeTime = 0.2f;
constexpr int kBarZ = 0x7ffffff0;
}  // namespace

ScrollView* ScrollView::create() {
    return createAndInit<ScrollView>();
}

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Panel::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    inner_ = Panel::create();
    inner_->setName("InnerContainer");
    // Node::addChild() is called directly because this class's addChild() would hand the part to
    // inner_.
    Node::addChild(inner_, 0, INVALID_TAG);
    scrollBar_ = Panel::create();
    scrollBar_->setBackGroundColor(Color3B{200, 200, 200});
    scrollBar_->setBackGroundColorOpacity(150);
    scrollBar_->setVisible(false);
    Node::addChild(scrollBar_, kBarZ, INVALID_TAG);
    return true;
}

double ScrollView::now() {
    return Director::getInstance()->getTotalTime();
}

float ScrollView::frameInterval() {
    double f = Director::getInstance()->getAnimationInterval();
    return f > 0 ? float(f) : 1.0f / 60.0f;
}

// ---------------------------------------------------------------- content

void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    Vec2 p = inner_->getPosition();
    // The container's top keeps its distance from the view's top.
    float fromTop = view.height - (p.y + old.height);
    // The new size must be in place before clampToBounds(), which reads it. With a view height of
    // 400, growing from 1000 to 1200 at y -500 gives fromTop -100 and a new y of -700; the top
    // edge stays at 500.
    inner_->setContentSize(s);
    moveContainer(clampToBounds(Vec2(p.x, view.height - fromTop - s.height)));
    // moveContainer() does nothing when the position is unchanged, but the new size still alters
    // the bar's length.
    updateScrollBar();
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    moveContainer(clampToBounds(position));
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == this) {
        // Our own parts are never removed from outside.
        if (child == inner_ || child == scrollBar_) return;
        Node::removeChild(child, cleanup);
        return;
    }
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // The claims hold references that would otherwise keep removed widgets alive.
    claimedChildren_.clear();
    inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::onSizeChanged() {
    Panel::onSizeChanged();
    if (!inner_) return;  // still constructing
    setInnerContainerSize(inner_->getContentSize());
}

// ---------------------------------------------------------------- settings

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    moveContainer(clampToBounds(inner_->getPosition()));
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    scrollBarEnabled_ = enabled;
    updateScrollBar();
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    scrollBarAutoHide_ = enabled;
    scrollBarIdle_ = 0;
    updateScrollBar();
    if (needsUpdate()) scheduleUpdate();
}

// ---------------------------------------------------------------- bounds

Vec2 ScrollView::minPosition() const {
    Size view = getContentSize(), in = inner_->getContentSize();
    // For a view height of 400 and content of 1000 the lowest y is -600. The cap at 0 keeps the
    // minimum from exceeding maxPosition(), as std::clamp requires.
    return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

Vec2 ScrollView::maxPosition() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampToBounds(Vec2 p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

// One for an axis that follows the finger, zero for one that does not; multiplying by it removes
// movement on the locked axis.
Vec2 ScrollView::axisMask() const {
    switch (direction_) {
        case Direction::VERTICAL:
            return Vec2(0, 1);
        case Direction::HORIZONTAL:
            return Vec2(1, 0);
        case Direction::BOTH:
            return Vec2(1, 1);
        case Direction::NONE:
            break;
    }
    return Vec2(0, 0);
}

Vec2 ScrollView::toViewSpace(Vec2 world) const {
    // Drags are measured in the view's own space, because the inner container moves under the
    // finger.
    return convertToNodeSpace(world);
}

void ScrollView::moveContainer(Vec2 p) {
    Vec2 before = inner_->getPosition();
    // Unchanged positions stop here, so they raise no events and do not wake the scroll bar.
    if (before == p) return;
    inner_->setPosition(p);
    reportEdges(before, p);
    showScrollBar();
}

void ScrollView::reportEdges(Vec2 before, Vec2 after) {
    Vec2 lo = minPosition(), hi = maxPosition();
    Vec2 mask = axisMask();
    if (mask.y > 0) {
        // An edge event needs a crossing: with a minimum of -600, going from -590 to -600 reports
        // the top, while staying at or beyond -600 does not report it again.
        if (after.y <= lo.y && before.y > lo.y) notify(EventType::SCROLL_TO_TOP);
        if (after.y >= hi.y && before.y < hi.y) notify(EventType::SCROLL_TO_BOTTOM);
    }
    if (mask.x > 0) {
        if (after.x >= hi.x && before.x < hi.x) notify(EventType::SCROLL_TO_LEFT);
        if (after.x <= lo.x && before.x > lo.x) notify(EventType::SCROLL_TO_RIGHT);
    }
    notify(EventType::SCROLLING);
}

void ScrollView::notify(EventType type) {
    if (!scrollCallback_) return;
    // The callback may release this view or replace scrollCallback_; the reference and the copy
    // keep both alive until it returns.
    RefPtr<ScrollView> keep(this);
    auto cb = scrollCallback_;
    cb(this, type);
}

// ---------------------------------------------------------------- moving on request

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    // A running motion would otherwise move the container again on the next frame.
    stopScroll();
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    Vec2 p = inner_->getPosition();
    // 0 percent is the top, which is the minimum y: with a minimum of -600, 25 percent gives -450.
    p.y = minPosition().y * (1 - t);
    moveContainer(clampToBounds(p));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopScroll();
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    Vec2 p = inner_->getPosition();
    p.x = minPosition().x * t;
    moveContainer(clampToBounds(p));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    Vec2 p = inner_->getPosition();
    p.y = minPosition().y * (1 - t);
    startAutoScroll(clampToBounds(p), seconds, attenuated, Motion::AUTO);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    Vec2 p = inner_->getPosition();
    p.x = minPosition().x * t;
    startAutoScroll(clampToBounds(p), seconds, attenuated, Motion::AUTO);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated, Motion kind) {
    // No time means an immediate move, which also keeps autoTime_ above zero for the division in
    // update().
    if (seconds <= 0) {
        stopScroll();
        moveContainer(target);
        // Only requested scrolls report an end; a bounce-back does not.
        if (kind == Motion::AUTO) notify(EventType::AUTOSCROLL_ENDED);
        return;
    }
    motion_ = kind;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    velocity_ = Vec2();
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    if (motion_ == Motion::AUTO) motion_ = Motion::NONE;
}

void ScrollView::stopScroll() {
    motion_ = Motion::NONE;
    velocity_ = Vec2();
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // Content that fits has no range; returning here avoids dividing by zero.
    if (lo >= 0) return 0;
    // Reverses jumpToPercentVertical(): y -450 of -600 gives 25. The clamp covers positions past a
    // bound during overscroll.
    return std::clamp((1 - inner_->getPositionY() / lo) * 100.0f, 0.0f, 100.0f);
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    if (lo >= 0) return 0;
    return std::clamp(inner_->getPositionX() / lo * 100.0f, 0.0f, 100.0f);
}

// ---------------------------------------------------------------- touches

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (type == TouchEventType::BEGAN) {
        // Remembers which child holds which touch, so a drag can cancel it later. The touch
        // pointer is only compared, not followed.
        claimedChildren_.push_back({RefPtr<Widget>(sender), touch});
        return;
    }
    if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
        std::erase_if(claimedChildren_, [&](const ClaimedChild& c) { return c.widget.get() == sender; });
    }
}

void ScrollView::takeOverTouch(Touch* touch) {
    // Cancelling reports back through interceptTouchEvent, which edits the list.
    std::vector<ClaimedChild> victims;
    for (const ClaimedChild& c : claimedChildren_) {
        if (c.touch == touch) victims.push_back(c);
    }
    for (const ClaimedChild& c : victims) c.widget->cancelTouch();
    forgetChildrenOf(touch);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // A finger put down catches a moving list. If that interrupts a bounce-back, releaseDrag()
    // starts it again.
    stopScroll();
    dragging_ = false;
    touchStartLocal_ = toViewSpace(touch->getLocation());
    samples_.clear();
    samples_.push_back({now(), touchStartLocal_});
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (!touch || touch != getCurrentTouch()) return;
    RefPtr<ScrollView> keep(this);  // a cancelled child's handler may remove the list
    Widget::onTouchMoved(touch, event);
    Vec2 local = toViewSpace(touch->getLocation());
    double t = now();
    samples_.push_back({t, local});
    while (samples_.size() > 2 && samples_.front().time < t - kVelocityWindow * 2) samples_.pop_front();

    if (!dragging_) {
        // Shorter movement is not yet a drag, so the child keeps its touch.
        if ((local - touchStartLocal_).length() <= TOUCH_THRESHOLD) return;
        dragging_ = true;
        // The drag is measured from here and not from the touch-down point, so the container does
        // not jump by the threshold.
        dragStartLocal_ = local;
        dragStartContainer_ = inner_->getPosition();
        takeOverTouch(touch);
        return;
    }
    Vec2 mask = axisMask();
    Vec2 delta = local - dragStartLocal_;
    // Computed from the drag's start each time, so the halved overscroll does not add up across
    // moves.
    Vec2 target = dragStartContainer_ + Vec2(delta.x * mask.x, delta.y * mask.y);
    Vec2 clamped = clampToBounds(target);
    if (bounce_) {
        // Past a bound the container follows the finger at half speed.
        target = clamped + (target - clamped) * kOverscrollFactor;
    } else {
        target = clamped;
    }
    moveContainer(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (!touch || touch != getCurrentTouch()) return;
    RefPtr<ScrollView> keep(this);
    // The release point is sampled too: after a rest longer than the 0.1 second window, no earlier
    // movement is left in it and the speed comes out as zero.
    samples_.push_back({now(), toViewSpace(touch->getLocation())});
    Widget::onTouchEnded(touch, event);
    forgetChildrenOf(touch);
    releaseDrag(true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (!touch || touch != getCurrentTouch()) return;
    RefPtr<ScrollView> keep(this);
    Widget::onTouchCancelled(touch, event);
    forgetChildrenOf(touch);
    // No inertia after a cancel, but a container out of bounds is still brought back.
    releaseDrag(false);
}

void ScrollView::forgetChildrenOf(Touch* touch) {
    std::erase_if(claimedChildren_, [&](const ClaimedChild& c) { return c.touch == touch; });
}

void ScrollView::releaseDrag(bool allowInertia) {
    bool wasDragging = dragging_;
    dragging_ = false;
    Vec2 p = inner_->getPosition();
    Vec2 inBounds = clampToBounds(p);
    // Checked first and without regard to wasDragging, since a touch may have stopped a
    // bounce-back halfway.
    if (!(inBounds == p)) {
        startAutoScroll(inBounds, kBounceBackTime, true, Motion::BOUNCE);
        return;
    }
    if (!wasDragging || !allowInertia || !inertia_ || samples_.empty()) {
        if (needsUpdate()) scheduleUpdate();
        return;
    }
    // The finger's speed over the last moments of the drag.
    const Sample& last = samples_.back();
    const Sample* first = &last;
    // Finds the oldest sample within 0.1 seconds of the release. 60 units over that time give 600
    // units per second.
    for (const Sample& s : samples_) {
        if (s.time >= last.time - kVelocityWindow) {
            first = &s;
            break;
        }
    }
    // At least one frame long, so two samples close together cannot produce a huge speed or a
    // division by zero.
    float span = std::max(float(last.time - first->time), frameInterval());
    Vec2 v = (last.position - first->position) / span;
    Vec2 mask = axisMask();
    v = Vec2(v.x * mask.x, v.y * mask.y);
    float speed = v.length();
    if (speed > kMaxSpeed) v = v * (kMaxSpeed / speed);
    samples_.clear();
    if (v.length() < kStopSpeed) {
        if (needsUpdate()) scheduleUpdate();
        return;
    }
    motion_ = Motion::INERTIA;
    velocity_ = v;
    scheduleUpdate();
}

// ---------------------------------------------------------------- frames

bool ScrollView::needsUpdate() const {
    return motion_ != Motion::NONE || (scrollBar_ && scrollBar_->isVisible() && scrollBarAutoHide_);
}

void ScrollView::update(float dt) {
    switch (motion_) {
        case Motion::INERTIA: {
            Vec2 p = inner_->getPosition() + velocity_ * dt;
            Vec2 clamped = clampToBounds(p);
            moveContainer(clamped);
            // The decay depends on elapsed time, not on the number of frames: 600 units per second
            // drop to about 221 after 0.25 seconds.
            velocity_ = velocity_ * std::exp(-dt / kDecelerationTime);
            if (!(clamped == p) || velocity_.length() < kStopSpeed) stopScroll();
            break;
        }
        case Motion::AUTO:
        case Motion::BOUNCE: {
            autoElapsed_ += dt;
            float t = std::min(1.0f, autoElapsed_ / autoTime_);
            // The cubic curve starts fast and slows down: at half the time 0.875 of the way is
            // done.
            float k = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
            // The last step uses autoTo_ itself, so rounding cannot leave it short of the target.
            moveContainer(t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * k);
            if (t >= 1) {
                Motion done = motion_;
                // Cleared before notify(), so a callback can start another scroll without having
                // it wiped.
                motion_ = Motion::NONE;
                if (done == Motion::AUTO) notify(EventType::AUTOSCROLL_ENDED);
            }
            break;
        }
        case Motion::NONE:
            break;
    }
    // The scroll bar fades once nothing moves.
    if (scrollBar_->isVisible() && scrollBarAutoHide_) {
        if (motion_ != Motion::NONE || dragging_) {
            scrollBarIdle_ = 0;
            scrollBar_->setOpacity(255);
        } else {
            scrollBarIdle_ += dt;
            if (scrollBarIdle_ >= kBarHideDelay + kBarFadeTime) {
                scrollBar_->setVisible(false);
            } else if (scrollBarIdle_ > kBarHideDelay) {
                scrollBar_->setOpacity(uint8_t(255 * (1 - (scrollBarIdle_ - kBarHideDelay) / kBarFadeTime)));
            }
        }
    }
    if (!needsUpdate()) unscheduleUpdate();
}

void ScrollView::onEnter() {
    Panel::onEnter();
    // motion_ survives onExit(), so an unfinished scroll goes on from where it was.
    if (needsUpdate()) scheduleUpdate();
}

void ScrollView::onExit() {
    dragging_ = false;
    claimedChildren_.clear();
    samples_.clear();
    Panel::onExit();
}

// ---------------------------------------------------------------- scroll bar

bool ScrollView::scrollBarAllowed() const {
    if (!scrollBarEnabled_ || !scrollBar_ || !inner_) return false;
    Size view = getContentSize(), in = inner_->getContentSize();
    if (view.width <= 0 || view.height <= 0) return false;
    // With BOTH the vertical axis decides, as there is a single bar.
    return axisMask().y > 0 ? in.height > view.height : in.width > view.width;
}

void ScrollView::showScrollBar() {
    updateScrollBar();
    if (!scrollBarAllowed()) return;
    scrollBar_->setVisible(true);
    scrollBar_->setOpacity(255);
    scrollBarIdle_ = 0;
    if (scrollBarAutoHide_) scheduleUpdate();
}

void ScrollView::updateScrollBar() {
    if (!scrollBar_) return;
    if (!scrollBarAllowed()) {
        scrollBar_->setVisible(false);
        return;
    }
    Size view = getContentSize(), in = inner_->getContentSize();
    if (axisMask().y > 0) {
        // The length is the visible share of the content: 400 * 400 / 1000 is 160.
        // scrollBarAllowed() has ensured that in.height is above zero.
        float len = std::max(kBarMinLength, view.height * view.height / in.height);
        float down = getScrolledPercentVertical() / 100.0f;
        scrollBar_->setContentSize(Size(kBarWidth, len));
        // With those numbers, down 0 puts the bar at y 240, its top at the view's top; 25 percent
        // gives 180.
        scrollBar_->setPosition(Vec2(view.width - kBarWidth - kBarMargin, (view.height - len) * (1 - down)));
    } else {
        float len = std::max(kBarMinLength, view.width * view.width / in.width);
        float right = getScrolledPercentHorizontal() / 100.0f;
        scrollBar_->setContentSize(Size(len, kBarWidth));
        scrollBar_->setPosition(Vec2((view.width - len) * right, kBarMargin));
    }
    // Without auto-hide the bar shows as soon as there is something to scroll; with it,
    // showScrollBar() brings it up on movement.
    if (!scrollBarAutoHide_) {
        scrollBar_->setVisible(true);
        scrollBar_->setOpacity(255);
    }
}

}  // namespace qv::ui
