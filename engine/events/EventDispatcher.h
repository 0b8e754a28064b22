// Delivers touches and keys to listeners. The host feeds it: handleTouchBegan/Moved/
// Ended/Cancelled with a finger id and a design point, handleKey with a key code.
// Rules (see engine/events/README.md):
// - Order: fixed priority < 0 (lowest first), then scene-graph listeners with the node
//   drawn last asked first (draw order = a visit of the running scene: children with
//   z < 0, the node, the other children; siblings by z, then by arrival), then fixed
//   priority > 0. Equal priorities, and listeners of one node, keep registration order.
// - A scene-graph listener hears nothing while its node is not running, hidden (itself
//   or an ancestor), or paused; a disabled or paused listener hears nothing either.
// - Touches one by one: began is offered to each listener until one that claims it
//   (answers true) swallows it; moved, ended and cancelled go to the claimers only.
// - Listeners added during a dispatch hear the next event, not this one; one removed
//   during a dispatch hears nothing more. Removing a node with cleanup, or destroying
//   it, drops its listeners.
// The dispatcher retains registered listeners and the touches in progress; it does not
// retain listeners' nodes.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"

namespace qv {

class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // ---- Registration ----
    // A listener can be registered once (clone() it for another node); a touch listener
    // needs onTouchBegan. Refusals are logged.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that rank belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Drops every listener registered for `target` (cleanup, destruction); with
    // `recursive`, those of its subtree too.
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    // Listeners of `target` stop (or resume) receiving events; with `recursive`, those of
    // its subtree too. Nodes call these as they pause, resume, leave or join the stage.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // A disabled dispatcher delivers nothing (it still follows the fingers).
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] size_t getListenerCount() const { return listeners_.size(); }
    [[nodiscard]] bool hasEventListenersForTarget(const Node* target) const {
        return byNode_.count(target) != 0;
    }

    // ---- Host entry points ----
    // `id` identifies a finger from down to up; points are in design coordinates.
    void handleTouchBegan(int id, Vec2 designPoint);
    void handleTouchMoved(int id, Vec2 designPoint);
    void handleTouchEnded(int id, Vec2 designPoint);
    void handleTouchCancelled(int id, Vec2 designPoint);
    // Cancels every finger that is down (the app went to the background).
    void cancelAllTouches();
    void handleKey(KeyCode code, bool pressed);
    [[nodiscard]] size_t getActiveTouchCount() const { return touches_.size(); }
    [[nodiscard]] bool isDispatching() const { return dispatching_ > 0; }

private:
    using Dropped = std::vector<RefPtr<EventListener>>;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimers;  // in the order they claimed
    };

    bool checkRegistrable(EventListener* listener, const char* where) const;
    void registerListener(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener, Dropped& dropped);
    void collectForTarget(Node* target, bool recursive, Dropped& dropped);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    [[nodiscard]] bool isEligible(const EventListener* listener) const;
    // Registered listeners of `type` in the order they are asked.
    [[nodiscard]] std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type) const;
    void dispatchTouchPhase(EventTouch::EventCode code, int id, Vec2 point);

    std::vector<EventListener*> listeners_;  // retained, in registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::map<int, ActiveTouch> touches_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace qv
