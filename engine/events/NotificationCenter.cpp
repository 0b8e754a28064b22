/*
 * Keeps observers in the order they were added and calls the matching ones when a name is posted.
 * Removal both erases an observer from the list and marks it removed, because a post in progress
 * works from its own snapshot and can see only the mark.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace qv {

namespace {
NotificationCenter* g_center = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!g_center) g_center = new NotificationCenter();
    return g_center;
}

NotificationCenter* NotificationCenter::peekInstance() {
    return g_center;
}

void NotificationCenter::destroyInstance() {
    NotificationCenter* c = g_center;
    // Cleared before the delete, so destructors run by it that use peekInstance get null rather
    // than a dying centre.
    g_center = nullptr;
    delete c;
}

bool NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
    // The sender is not compared, so a second call with another sender or call-back leaves the
    // first in place.
    if (hasObserver(target, name)) return false;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->name = name;
    o->sender = sender;
    o->callback = std::move(callback);
    observers_.push_back(std::move(o));
    return true;
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            observers_.erase(it);
            // Returning at once avoids the iterator that erase invalidated; addObserver allows one
            // match at most.
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(const Ref* target) {
    int n = 0;
    for (auto& o : observers_)
        if (o->target == target) {
            o->removed = true;
            ++n;
        }
    if (n)
        observers_.erase(
            std::remove_if(observers_.begin(), observers_.end(), [](auto& o) { return o->removed; }),
            observers_.end());
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot: call-backs may add, remove or post. The shared pointers keep a removed
    // observer's call-back alive while it runs.
    std::vector<std::shared_ptr<Observer>> due;
    // An observer filtering on sender A hears posts of A and of null, but not of B.
    for (auto& o : observers_)
        if (o->name == name && (!o->sender || !object || o->sender == object)) due.push_back(o);
    for (auto& o : due)
        if (!o->removed && o->callback) o->callback(object);
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](auto& o) { return o->target == target && o->name == name; });
}

}  // namespace qv
