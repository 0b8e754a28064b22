/*
 * Keeps the registered listeners and the fingers that are down, and turns host input into listener
 * calls. Registration takes one retain per listener in listeners_ and indexes scene-graph ones by
 * node in byNode_; removal undoes both through unregister, which parks that retain in a Dropped
 * list so that releases come last. A touch or key dispatch walks a retained snapshot, so handlers
 * may add or remove listeners meanwhile, and isEligible is asked again right before each call.
 * touches_ links the phases of a finger: handleTouchBegan records who claimed it, and
 * dispatchTouchPhase reads that list and erases the record when the touch ends or is cancelled.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace qv {

namespace {

// Siblings with equal z fall back to arrival: (z 0, arrival 2) and (z 0, arrival 1) are drawn as
// arrival 1, then arrival 2.
bool drawsBefore(const Node* a, const Node* b) {
    return a->getLocalZOrder() != b->getLocalZOrder() ? a->getLocalZOrder() < b->getLocalZOrder()
                                                      : a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Appends the nodes of `node`'s visible subtree in the order they are drawn. The tree is
// only read: children not yet sorted are sorted in a copy.
template <class Want>
void collectDrawOrder(const Node* node, const Want& want, std::vector<const Node*>& out) {
    // Ends the walk for the whole subtree, so a visible child of a hidden node is left out too.
    if (!node->isVisible()) return;
    const std::vector<Node*>& kids = node->getChildren();
    std::vector<Node*> sortedCopy;
    const std::vector<Node*>* children = &kids;
    if (!std::is_sorted(kids.begin(), kids.end(), drawsBefore)) {
        sortedCopy = kids;
        std::stable_sort(sortedCopy.begin(), sortedCopy.end(), drawsBefore);
        children = &sortedCopy;
    }
    // Children with z -1, 0 and 2 give: child -1, the node itself, child 0, child 2. The index
    // carries over between the two loops, so no child is visited twice. `want` filters what is
    // appended, not what is walked: the children of an unwanted node are still visited.
    size_t i = 0;
    for (; i < children->size() && (*children)[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder((*children)[i], want, out);
    if (want(node)) out.push_back(node);
    for (; i < children->size(); ++i) collectDrawOrder((*children)[i], want, out);
}

const char* typeName(EventListener::Type t) {
    return t == EventListener::Type::KEYBOARD ? "key listener" : "touch listener";
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Claimers go first, so that the releases in removeAllEventListeners give up the last references
// held here.
EventDispatcher::~EventDispatcher() {
    touches_.clear();
    removeAllEventListeners();
}

// ---------------------------------------------------------------- registration

bool EventDispatcher::checkRegistrable(EventListener* l, const char* where) const {
    if (!l) {
        logError(std::string(where) + ": the listener is null");
        return false;
    }
    // One listener has room for a single node and priority, so a second registration would
    // overwrite the first while the lists still held both.
    if (l->registered_) {
        logError(std::string(where) + ": this " + typeName(l->type_) +
                 " is registered already; clone() it to register it again");
        return false;
    }
    if (!l->checkAvailable()) {
        logError(std::string(where) + ": the " + typeName(l->type_) +
                 (l->type_ == EventListener::Type::KEYBOARD ? " has neither onKeyPressed nor onKeyReleased"
                                                            : " has no onTouchBegan"));
        return false;
    }
    return true;
}

// Expects a listener that passed checkRegistrable. The single retain belongs to the entry in
// listeners_; byNode_ holds a plain pointer to the same listener. Appending keeps both lists in
// registration order, which orderedListeners relies on for ties.
void EventDispatcher::registerListener(EventListener* l, Node* node, int priority) {
    l->retain();
    l->registered_ = true;
    l->paused_ = false;
    l->node_ = node;
    l->fixedPriority_ = priority;
    l->order_ = nextOrder_++;
    listeners_.push_back(l);
    if (node) byNode_[node].push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!checkRegistrable(l, "addEventListenerWithSceneGraphPriority")) return;
    // With a null node and priority 0 the listener would be ranked among the fixed-priority ones
    // that run after the scene graph.
    if (!node) {
        logError("addEventListenerWithSceneGraphPriority: the node is null");
        return;
    }
    registerListener(l, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!checkRegistrable(l, "addEventListenerWithFixedPriority")) return;
    if (priority == 0) {
        logError(
            "addEventListenerWithFixedPriority: priority 0 belongs to scene-graph listeners; use < 0 "
            "(before them) or > 0 (after them)");
        return;
    }
    registerListener(l, nullptr, priority);
}

// Takes the listener out of every list without releasing it; `dropped` must outlive the caller's
// own walk over nodes or listeners. A second call for the same listener does nothing, which keeps
// the retain count balanced.
void EventDispatcher::unregister(EventListener* l, Dropped& dropped) {
    if (!l->registered_) return;
    l->registered_ = false;
    if (l->node_) {
        auto it = byNode_.find(l->node_);
        if (it != byNode_.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), l), v.end());
            // An empty entry must not stay: hasEventListenersForTarget only checks that the key
            // exists.
            if (v.empty()) byNode_.erase(it);
        }
        l->node_ = nullptr;
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    // Released by the caller once every list is consistent again: the release may destroy
    // the listener, its handlers and what they hold, which may call back in here.
    dropped.push_back(RefPtr<EventListener>::adopt(l));
    // A removed listener also gives up the touches it claimed, so registering it again in
    // mid-touch does not bring their later phases back.
    for (auto& [id, rec] : touches_) {
        auto& c = rec.claimers;
        c.erase(std::remove(c.begin(), c.end(), l), c.end());
    }
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l) return;
    Dropped dropped;
    unregister(l, dropped);
}

void EventDispatcher::collectForTarget(Node* target, bool recursive, Dropped& dropped) {
    if (!target) return;
    auto it = byNode_.find(target);
    if (it != byNode_.end()) {
        // A copy, because unregister edits this vector and erases it from the map with its last
        // listener.
        std::vector<EventListener*> own = it->second;
        for (EventListener* l : own) unregister(l, dropped);
    }
    if (recursive)
        for (Node* child : target->getChildren()) collectForTarget(child, true, dropped);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    Dropped dropped;
    collectForTarget(target, recursive, dropped);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    Dropped dropped;
    std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all)
        if (l->type_ == type) unregister(l, dropped);
}

void EventDispatcher::removeAllEventListeners() {
    // Releasing may register or remove listeners again (from destructors); repeat until
    // nothing is left.
    while (!listeners_.empty()) {
        // Declared inside the loop, so the releases happen at the end of each pass, before the
        // condition looks for newly registered listeners.
        Dropped dropped;
        std::vector<EventListener*> all = listeners_;
        for (EventListener* l : all) unregister(l, dropped);
    }
}

// Sets the flag on listeners registered at this moment; one added to the node later starts
// unpaused.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (!target) return;
    auto it = byNode_.find(target);
    if (it != byNode_.end())
        for (EventListener* l : it->second) l->paused_ = paused;
    if (recursive)
        for (Node* child : target->getChildren()) setPausedForTarget(child, true, paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

// ---------------------------------------------------------------- order

bool EventDispatcher::isEligible(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    // Fixed-priority listeners have no node, so their flags alone decide.
    return !l->node_ || l->node_->isVisibleInTree();
}

// Builds the calling order as retained pointers, which keep a listener alive when a handler
// removes it during the dispatch. Priorities registered as 5, -2, -10 give -10, -2, the
// scene-graph listeners, then 5. Listeners whose node is outside the running scene are left out,
// as are all scene-graph ones when no scene runs.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> before, after;
    bool anySceneGraph = false;
    for (EventListener* l : listeners_) {
        if (l->type_ != type) continue;
        if (l->node_)
            anySceneGraph = true;
        else
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // The sort must be stable: listeners_ is in registration order, and equal priorities have to
    // keep it.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<RefPtr<EventListener>> out(before.begin(), before.end());
    Director* director = Director::peekInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (anySceneGraph && scene) {
        auto hasListenerOfType = [&](const Node* n) {
            auto it = byNode_.find(n);
            if (it == byNode_.end()) return false;
            for (EventListener* l : it->second)
                if (l->type_ == type) return true;
            return false;
        };
        std::vector<const Node*> drawn;
        collectDrawOrder(scene, hasListenerOfType, drawn);
        // Walks the draw order backwards, so the topmost node comes first. The lookup needs no end
        // check, because collectDrawOrder kept only nodes that hasListenerOfType found in byNode_.
        for (auto n = drawn.rbegin(); n != drawn.rend(); ++n)
            for (EventListener* l : byNode_.find(*n)->second)
                if (l->type_ == type) out.emplace_back(l);
    }
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// ---------------------------------------------------------------- touches

void EventDispatcher::handleTouchBegan(int id, Vec2 point) {
    if (touches_.count(id)) {
        logWarning("touch " + std::to_string(id) +
                   " began again before it ended; the earlier one is cancelled");
        handleTouchCancelled(id, touches_[id].touch->getLocation());
    }
    RefPtr<Touch> touch(Touch::create(id, point));
    // Recorded even while the dispatcher is disabled, so the finger still counts as down; it then
    // has no claimers, and its later phases reach nobody.
    touches_[id].touch = touch;
    if (!enabled_) return;

    // A counter rather than a flag, since a handler may feed in another event and nest a dispatch.
    ++dispatching_;
    EventTouch event(EventTouch::EventCode::BEGAN, touch.get());
    // If A claims without swallowing, B claims and swallows, and C comes last, the claimers become
    // A, B and C is not asked.
    for (const RefPtr<EventListener>& l : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        if (!isEligible(l.get())) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        event.setCurrentTarget(tl->node_);
        // A copy: the handler may replace its own listener's handlers.
        auto began = tl->onTouchBegan;
        const bool claimed = began(touch.get(), &event);
        if (claimed) {
            // The handler may have ended this touch or begun another with the same id.
            auto it = touches_.find(id);
            // Comparing the touch object, not just the id, keeps a claim from landing on a newer
            // touch that reuses the id. A listener that removed itself in its handler is not
            // recorded either.
            if (tl->registered_ && it != touches_.end() && it->second.touch == touch)
                it->second.claimers.push_back(l);
            if (tl->isSwallowTouches()) break;
        }
        // Stopping ends the offer but keeps the claims made so far.
        if (event.isStopped()) break;
    }
    --dispatching_;
}

// Shared by moved, ended and cancelled. The touch and the claimers are copied out of the record
// first, because a handler may change or erase it.
void EventDispatcher::dispatchTouchPhase(EventTouch::EventCode code, int id, Vec2 point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // a finger we never saw go down
    RefPtr<Touch> touch = it->second.touch;
    std::vector<RefPtr<EventListener>> claimers = it->second.claimers;
    // Done before the enabled check, so the position stays current while nothing is delivered.
    touch->setLocation(point);
    const bool last = code != EventTouch::EventCode::MOVED;
    if (last) touches_.erase(it);  // before the handlers: they may begin a new touch with this id
    if (!enabled_) return;

    ++dispatching_;
    EventTouch event(code, touch.get());
    for (const RefPtr<EventListener>& l : claimers) {
        if (!isEligible(l.get())) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        event.setCurrentTarget(tl->node_);
        auto handler = code == EventTouch::EventCode::MOVED   ? tl->onTouchMoved
                       : code == EventTouch::EventCode::ENDED ? tl->onTouchEnded
                                                              : tl->onTouchCancelled;
        // Only onTouchBegan is required at registration, so the handler for this phase may be
        // empty.
        if (handler) handler(touch.get(), &event);
        if (tl->isSwallowTouches() || event.isStopped()) break;
    }
    --dispatching_;
}

void EventDispatcher::handleTouchMoved(int id, Vec2 point) {
    dispatchTouchPhase(EventTouch::EventCode::MOVED, id, point);
}

void EventDispatcher::handleTouchEnded(int id, Vec2 point) {
    dispatchTouchPhase(EventTouch::EventCode::ENDED, id, point);
}

void EventDispatcher::handleTouchCancelled(int id, Vec2 point) {
    dispatchTouchPhase(EventTouch::EventCode::CANCELLED, id, point);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and last positions are copied first, since each cancellation erases its record from the
    // map. If a handler ends another finger meanwhile, the later call for it finds no record and
    // returns.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, rec] : touches_) down.emplace_back(id, rec.touch->getLocation());
    for (auto& [id, at] : down) handleTouchCancelled(id, at);
}

// ---------------------------------------------------------------- keys

void EventDispatcher::handleKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    EventKeyboard event(code, pressed);
    // Keys have no claims: press and release are each offered to the full order, and a release may
    // reach listeners that did not hear the press.
    for (const RefPtr<EventListener>& l : orderedListeners(EventListener::Type::KEYBOARD)) {
        if (!isEligible(l.get())) continue;
        auto* kl = static_cast<EventListenerKeyboard*>(l.get());
        event.setCurrentTarget(kl->node_);
        auto handler = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
}

}  // namespace qv
