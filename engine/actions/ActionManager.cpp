/*
 * Keeps all running actions in one list in starting order and steps them once per frame. Stopping
 * an action only marks its entry dead and queues its references; entries are erased and references
 * dropped later, when no pass is running. This keeps indices and pointers valid while an action's
 * step calls back into the manager. A count of live entries per target is kept alongside, so
 * questions about idle nodes need no scan.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace qv {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // A stopped action has no target, so the scan is needed only for one that has been started and
    // not stopped.
    if (action->getTarget()) {
        for (const Entry& e : entries_) {
            if (e.action == action && !e.dead) {
                logError("runAction: this action already runs on node '" + e.target->getName() +
                         "'; clone() it to run it on another node");
                return;
            }
        }
    }
    action->retain();
    target->retain();
    entries_.push_back(Entry{target, action, paused || isTargetPaused(target), false});
    ++liveCount_[target];
    // Comes last, so the action is already retained, listed and counted when its start code runs.
    action->startWithTarget(target);
}

// Does nothing on a dead entry, so each pair of references is queued once. The entry is marked
// before stop() runs, so a nested removal skips it.
void ActionManager::kill(Entry& e, bool stopAction) {
    if (e.dead) return;
    e.dead = true;
    auto it = liveCount_.find(e.target);
    if (it != liveCount_.end() && --it->second == 0) liveCount_.erase(it);
    if (stopAction) e.action->stop();
    toRelease_.push_back(e);
}

void ActionManager::purgeAndRelease() {
    // During a pass the list must not shrink; update() calls this again when the pass is over.
    if (updating_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
    // Releasing may destroy actions and nodes, whose destructors may call back in here.
    while (!toRelease_.empty()) {
        std::vector<Entry> batch;
        // Nested calls may queue more entries, so the batch is moved out first and the outer loop
        // repeats until nothing is left.
        batch.swap(toRelease_);
        for (Entry& e : batch) {
            e.action->release();
            e.target->release();
        }
    }
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < entries_.size(); ++i) kill(entries_[i], true);
    purgeAndRelease();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || liveCount_.find(target) == liveCount_.end()) return;
    // Goes by index and rereads the size, since stopping an action can run code that changes the
    // list.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target == target) kill(entries_[i], true);
    purgeAndRelease();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action && !entries_[i].dead) {
            kill(entries_[i], true);
            break;
        }
    }
    purgeAndRelease();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead && e.action->getTag() == tag) {
            kill(e, true);
            break;
        }
    }
    purgeAndRelease();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead && e.action->getTag() == tag) kill(e, true);
    }
    purgeAndRelease();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = liveCount_.find(target);
    return it == liveCount_.end() ? 0 : it->second;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, count] : liveCount_) n += count;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Remembered even for a node without actions, so that actions added later start paused.
    pausedTargets_.insert(target);
    if (liveCount_.find(target) == liveCount_.end()) return;
    for (Entry& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (liveCount_.find(target) == liveCount_.end()) return;
    for (Entry& e : entries_)
        if (e.target == target) e.paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t n = entries_.size();  // actions started during the pass begin next frame
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].paused) continue;
        // The pointer stays good through the step, even if the action stops itself, because
        // releases wait until the pass ends.
        Action* a = entries_[i].action;
        a->step(dt);
        // The step may have stopped this entry or grown the vector: index again.
        if (!entries_[i].dead && a->isDone()) kill(entries_[i], true);
    }
    // Must be cleared first, or the purge would return at once.
    updating_ = false;
    purgeAndRelease();
}

}  // namespace qv
