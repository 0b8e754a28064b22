// Runs every node's actions once per frame (first of the frame's per-frame work).
// It retains each running action and each target that has actions; an action's callback
// may stop actions, run new ones or remove its own node without harm.
#pragma once

#include <cstddef>
#include <vector>

namespace qv {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;
        bool paused;
        bool dead;
    };
    void kill(Entry& e);
    void purge();

    std::vector<Entry> entries_;
    std::vector<Node*> pausedTargets_;
    bool updating_ = false;
    std::vector<Entry> deadEntries_;  // released after the pass
};

}  // namespace qv
