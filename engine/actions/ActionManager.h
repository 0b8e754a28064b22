// Runs every node's actions once per frame (first of the frame's per-frame work).
// It retains each running action and each target that has actions, and releases them
// when the action ends or is stopped. Actions run in the order they were started; an
// action started during the pass takes its first step in the next frame. An action's
// call-back may stop actions, run new ones or remove its own node without harm: what is
// stopped during the pass is released after the pass.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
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

    // Starts `action` on `target` now (its start state is taken now); refused with a log
    // line when the action is already running.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first running action of `target` with this tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const { return pausedTargets_.count(target) != 0; }

    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;
        bool paused;
        bool dead;
    };
    void kill(Entry& e, bool stopAction);
    void purgeAndRelease();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> liveCount_;  // running actions per target
    std::unordered_set<const Node*> pausedTargets_;
    std::vector<Entry> toRelease_;  // stopped, released once no pass is under way
    bool updating_ = false;
};

}  // namespace qv
