// A scrolling list: a clipping panel (the view) that holds an inner container, usually
// taller than the view, and moves it by drags. Children added to the scroll view go into
// the inner container, whose lower-left corner is its position in the view.
//
// Behaviour (vertical lists; HORIZONTAL and BOTH apply the same rules along x):
//  - Bounds: the container's top never goes below the view's top and its bottom never
//    above the view's bottom (hard bounds). With bounce enabled a drag may pull past a
//    bound by half the finger's travel, and on release the container springs back in
//    0.3 s.
//  - Drag: the container follows the finger. A touch that began on a non-swallowing child
//    widget (a level button, a task row) also reaches the list; once the finger has
//    travelled more than the threshold (10 design units) from where it began, the list
//    takes the touch over and the child's touch is cancelled, so the child does not act.
//  - Inertia: on release the container keeps the finger's speed (measured over the last
//    0.1 s of the drag) and slows down exponentially (deceleration rate: the speed falls
//    to 1/e in 0.25 s) until it is below 10 units per second or meets a bound.
//  - Auto scroll: jumpTo... moves at once; scrollTo... over a time (eased out when
//    attenuated). A new drag stops inertia and auto scroll.
//  - Scroll bar: a thin bar on the right edge shows where the view is; it hides after a
//    short time when auto-hide is on (the default).
// Percent: 0 is the top of the container, 100 the bottom (vertical); 0 left, 100 right.
// The scroll view owns its inner container; time comes from the director's frames.
//
//   auto* list = ScrollView::create();
//   list->setContentSize(Size(700, 820));
//   list->setInnerContainerSize(Size(700, 1220));
//   list->addChild(cell);                    // into the inner container
//   list->jumpToTop();
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/ui/Panel.h"

namespace qv::ui {

class ScrollView : public Panel {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float TOUCH_THRESHOLD = 10.0f;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    // ---- Content ----
    // Never smaller than the view; the top edge keeps its place in the view.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size getInnerContainerSize() const;
    [[nodiscard]] Panel* getInnerContainer() const { return inner_; }
    // Position of the container's lower-left corner in the view (clamped to the bounds).
    void setInnerContainerPosition(Vec2 position);
    [[nodiscard]] Vec2 getInnerContainerPosition() const;

    // These go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override { removeAllChildrenWithCleanup(true); }

    // ---- Settings ----
    void setDirection(Direction direction);
    [[nodiscard]] Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    [[nodiscard]] bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled);
    [[nodiscard]] bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarAutoHideEnabled(bool enabled);
    [[nodiscard]] bool isScrollBarAutoHideEnabled() const { return scrollBarAutoHide_; }

    // ---- Moving ----
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll();
    // Stops inertia, auto scroll and bounce-back.
    void stopScroll();
    // Where the view is now: 0 at the top, 100 at the bottom (0 when nothing can scroll).
    [[nodiscard]] float getScrolledPercentVertical() const;
    [[nodiscard]] float getScrolledPercentHorizontal() const;
    // Inertia, auto scroll or bounce-back running.
    [[nodiscard]] bool isAutoScrolling() const { return motion_ != Motion::NONE; }
    // A drag is moving the container (the touch was taken over).
    [[nodiscard]] bool isDragging() const { return dragging_; }

    void addEventListener(ccScrollViewCallback callback) { scrollCallback_ = std::move(callback); }

    // Widget
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;

private:
    enum class Motion { NONE, INERTIA, AUTO, BOUNCE };
    struct Sample {
        double time;
        Vec2 position;  // view space
    };
    struct ClaimedChild {
        RefPtr<Widget> widget;
        Touch* touch;  // not retained; compared only
    };

    // The lowest and highest container positions allowed.
    [[nodiscard]] Vec2 minPosition() const;
    [[nodiscard]] Vec2 maxPosition() const;
    [[nodiscard]] Vec2 clampToBounds(Vec2 p) const;
    [[nodiscard]] Vec2 axisMask() const;
    [[nodiscard]] Vec2 toViewSpace(Vec2 world) const;
    void moveContainer(Vec2 p);
    void startAutoScroll(Vec2 target, float seconds, bool attenuated, Motion kind);
    void releaseDrag(bool allowInertia);
    void takeOverTouch(Touch* touch);
    void forgetChildrenOf(Touch* touch);
    void reportEdges(Vec2 before, Vec2 after);
    void notify(EventType type);
    void updateScrollBar();
    void showScrollBar();
    [[nodiscard]] bool scrollBarAllowed() const;
    [[nodiscard]] bool needsUpdate() const;
    [[nodiscard]] static double now();
    [[nodiscard]] static float frameInterval();

    Panel* inner_ = nullptr;      // own child
    Panel* scrollBar_ = nullptr;  // own child, drawn on top
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBarEnabled_ = true;
    bool scrollBarAutoHide_ = true;
    float scrollBarIdle_ = 0;

    // The drag in progress.
    bool dragging_ = false;
    Vec2 touchStartLocal_;  // where the finger came down, view space
    Vec2 dragStartLocal_;   // where the takeover happened, view space
    Vec2 dragStartContainer_;
    std::deque<Sample> samples_;
    std::vector<ClaimedChild> claimedChildren_;  // non-swallowing children holding a touch

    // Motion after release or on request.
    Motion motion_ = Motion::NONE;
    Vec2 velocity_;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;

    ccScrollViewCallback scrollCallback_;
};

}  // namespace qv::ui
