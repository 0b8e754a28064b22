// Base of the listeners that the event dispatcher calls. A listener is registered either
// with a node (scene-graph priority: the node drawn last is asked first; the listener
// hears nothing while its node is not running, is hidden, or is paused, and is dropped
// when the node is cleaned up or destroyed) or with a fixed priority (below 0 before
// every scene-graph listener, above 0 after them). The dispatcher retains a registered
// listener; the listener only points at its node (not retained; the dispatcher clears it
// when the node goes).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace qv {

class Node;
class EventDispatcher;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    [[nodiscard]] Type getType() const { return type_; }
    // A disabled listener is skipped (it stays registered).
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isRegistered() const { return registered_; }
    // Paused through the dispatcher for its node (the node's pause() and onExit()).
    [[nodiscard]] bool isPaused() const { return paused_; }
    // The node for scene-graph priority, null for a fixed priority.
    [[nodiscard]] Node* getAssociatedNode() const { return node_; }
    [[nodiscard]] int getFixedPriority() const { return fixedPriority_; }
    // Whether the listener has what it needs to be registered (a touch listener needs
    // onTouchBegan).
    [[nodiscard]] virtual bool checkAvailable() const = 0;
    // A registrable copy with the same handlers and settings (autoreleased).
    [[nodiscard]] virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}
    void copySettingsFrom(const EventListener& other) { enabled_ = other.enabled_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // order of registration
};

}  // namespace qv
