// Delivers touch and keyboard events to listeners (full implementation: events module).
#pragma once

namespace qv {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Listeners of `target` stop (or resume) receiving events; with `recursive`, those of
    // its subtree too. Called by nodes as they leave or join the running scene.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Drops every listener registered for `target` (cleanup, destruction).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
};

}  // namespace qv
