#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace qv {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    bool p = paused || std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
    entries_.push_back(Entry{target, action, p, false});
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    if (updating_) {
        deadEntries_.push_back(e);
    } else {
        e.action->release();
        e.target->release();
    }
}

void ActionManager::purge() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) kill(e);
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_)
        if (e.target == target && !e.dead) { e.action->stop(); kill(e); }
    if (!updating_) purge();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e.action == action && !e.dead) { e.action->stop(); kill(e); break; }
    if (!updating_) purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) { e.action->stop(); kill(e); break; }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) { e.action->stop(); kill(e); }
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.target == target && !e.dead) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end())
        pausedTargets_.push_back(target);
    for (auto& e : entries_) if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target), pausedTargets_.end());
    for (auto& e : entries_) if (e.target == target) e.paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t n = entries_.size();  // actions added during the pass start next frame
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].paused) continue;
        Action* a = entries_[i].action;
        a->step(dt);
        // The step may have killed this entry or grown the vector.
        if (!entries_[i].dead && a->isDone()) {
            a->stop();
            kill(entries_[i]);
        }
    }
    updating_ = false;
    purge();
    std::vector<Entry> dead;
    dead.swap(deadEntries_);
    for (auto& e : dead) {
        e.action->release();
        e.target->release();
    }
}

}  // namespace qv
