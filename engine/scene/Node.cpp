/*
 * Implements the scene tree: parents own their children by reference count, and lifecycle calls
 * travel from a node down to its subtree. Actions, schedules and listeners live in the director's
 * managers, keyed by node, so most of those methods forward there and pass along whether the node
 * should start paused. A node's work advances only once it has entered a running scene; onExit
 * pauses it, and cleanup drops it for good. Local transforms and child order are marked dirty by
 * setters and recomputed when next needed, while world transforms are built afresh on each
 * request.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace qv {

namespace {
// Shared by all parents and increased on each insertion, so among siblings a larger value means
// added later.
unsigned g_orderOfArrival = 0;
// Atomic, so that a node may be made on any thread.
std::atomic<uint64_t> g_nextSerial{1};
}  // namespace

// Relaxed ordering is enough, because serials only have to be distinct and order no other memory
// access.
Node::Node() : serial_(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

// Uses the peek calls so that a node destroyed during or after shutdown doesn't create a new
// director or notification centre.
Node::~Node() {
    // Nothing may keep pointing at a node that is gone (paused-target lists, listeners).
    if (Director* d = Director::peekInstance()) {
        d->getEventDispatcher()->removeEventListenersForTarget(this);
        // The scheduler and action manager retain a node while they hold work for it, so a node
        // that gets here has none left. Only a paused mark may remain, and resuming clears it.
        d->getScheduler()->resumeTarget(this);
        d->getActionManager()->resumeTarget(this);
    }
    if (NotificationCenter* nc = NotificationCenter::peekInstance()) nc->removeAllObservers(this);
    for (Node* child : children_) {
        // A child may outlive its parent if something else retains it, so its back pointer must
        // not be left dangling. No onExit or cleanup is sent from here.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

Node* Node::create() {
    return createAndInit<Node>();
}

bool Node::init() {
    return true;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has, so a setLocalZOrder made before adding is
    // respected.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int z) {
    if (!child) return;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

// All addChild overloads end here. A child that already has a parent is logged and refused, since
// two parents would both list it while parent_ can name only one.
void Node::insertChild(Node* child, int z) {
    if (child->parent_) {
        logError("addChild: node '" + child->name_ + "' already has a parent; remove it first");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_orderOfArrival;
    children_.push_back(child);
    reorderDirty_ = true;
    // The child is fully linked by now, so its onEnter can use getParent. If this node isn't
    // running yet, the child enters later, when this node's onEnter walks its children.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Returns the first match in the current child order, which sorting by z may change when
    // several children share a tag.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByNameRecursive(std::string_view name) const {
    // Direct children are checked before going deeper, but then each child's whole subtree is
    // searched in turn. A deep match under the first child therefore wins over a shallower one
    // under the second.
    if (Node* n = getChildByName(name)) return n;
    for (Node* c : children_)
        if (Node* n = c->getChildByNameRecursive(name)) return n;
    return nullptr;
}

Node* Node::getChildByTagRecursive(int tag) const {
    if (Node* n = getChildByTag(tag)) return n;
    for (Node* c : children_)
        if (Node* n = c->getChildByTagRecursive(tag)) return n;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool doCleanup) {
    // Keep the child alive through this frame: it may be removing itself from inside its
    // own call-back, which must return before the object goes.
    child->retain();
    child->autorelease();
    if (running_) {
        child->onExit();
    }
    // Without cleanup, the actions, schedules and listeners survive, paused by onExit, and resume
    // if the node is added to a running parent again.
    if (doCleanup) child->cleanup();
    // Cleared only after onExit and cleanup, so that overrides of those can still reach the
    // parent.
    child->parent_ = nullptr;
    children_.erase(children_.begin() + long(index));
    // Gives up the reference taken in insertChild. The autoreleased one above keeps the child
    // valid until the pool drains.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) return;
    localZOrder_ = z;
    // Only marks the parent; the sort waits for its next visit, so many changes in one frame cost
    // a single sort.
    if (parent_) parent_->reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Changing z leaves the arrival number alone. With A, B and C added at z 0, moving A to 1
    // gives B, C, A, and moving it back to 0 gives A, B, C again.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::setUserObject(Ref* obj) {
    // Retaining first makes it harmless to set the object that is already held.
    if (obj) obj->retain();
    if (userObject_) userObject_->release();
    userObject_ = obj;
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(Vec2 p) {
    position_ = p;
    // Marking this node alone is enough: the cache holds only the step to the parent, so
    // descendants have nothing to invalidate.
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float deg) {
    rotation_ = deg;
    markTransformDirty();
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // Climbs until a parent has cascading off; that parent and everything above it have no effect.
    // Integer division rounds down at each step: 128 under a parent of 128 gives 16384 / 255 = 64.
    for (const Node* n = this; n->parent_ && n->parent_->cascadeOpacity_; n = n->parent_)
        o = o * n->parent_->opacity_ / 255;
    return uint8_t(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // Works like the opacity walk, separately for each channel, and stops at the first parent that
    // doesn't cascade colour.
    for (const Node* n = this; n->parent_ && n->parent_->cascadeColor_; n = n->parent_) {
        r = r * n->parent_->color_.r / 255;
        g = g * n->parent_->color_.g / 255;
        b = b * n->parent_->color_.b / 255;
    }
    return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // p' = position + R·S·(p − anchorInPoints), rotation clockwise in degrees.
    float rad = -degreesToRadians(rotation_);
    float c = std::cos(rad), s = std::sin(rad);
    if (rotation_ == 0) {
        c = 1;
        s = 0;
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // A node that ignores its anchor for positioning turns and scales about its lower-left
    // corner, which sits at its position.
    Vec2 ap = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    // Chooses the offset that lands the anchor exactly on position_. With position (100, 50), size
    // 40 x 20, anchor (0.5, 0.5), scale 2 and no rotation, the anchor is (20, 10) and the offset
    // is (100 - 40, 50 - 20) = (60, 30).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Order matters: the node's own transform applies first, then each ancestor's going up. The
    // cost grows with depth, since only the local steps are cached.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    // The anchor counts here even for a node that ignores it for positioning.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    // Set before the children enter, so that a child added from inside one of their onEnter calls
    // is entered at once by insertChild.
    running_ = true;
    // Children may be added or removed by a child's onEnter: iterate over a snapshot.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    // Skips children removed meanwhile and those already entered, such as one removed and added
    // again during the loop, which would otherwise enter twice.
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
    // Work added before the node entered was registered as paused, and this starts it. A node
    // paused explicitly stays paused until its own resume.
    if (!paused_) resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    Director* d = Director::getInstance();
    // Pauses through the managers without touching paused_, so entering again resumes the node.
    // Calling pause() here would make it look deliberately paused, and onEnter would leave it
    // stopped.
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
    running_ = false;
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

// The managers retain nodes that have work, so an endless schedule or action would keep a removed
// node alive until this runs. Dropping that work may release references to this node, so the
// caller must hold one of its own, as detachChild does.
void Node::cleanup() {
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& c : snapshot) c->cleanup();
}

bool Node::isVisibleInTree() const {
    // Visibility is checked on every ancestor, but running and paused only on this node; a paused
    // parent doesn't make its children fail the test.
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return running_ && !paused_;
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is paused or not yet in a running scene is added paused, and
    // starts from resume, which onEnter calls.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* a) {
    Director::getInstance()->getActionManager()->removeAction(a);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- schedules

void Node::scheduleUpdate() {
    // Capturing this is sound because the scheduler retains its target while the entry exists. The
    // call is virtual, so a subclass only needs to override update.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, !running_ || paused_,
                                                            [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

void Node::schedule(std::function<void(float)> cb, const std::string& key) {
    // Interval 0 means every frame. All the shorter forms end in the overload that takes repeat
    // and delay, where the paused state is worked out.
    schedule(std::move(cb), 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(cb), this, interval, repeat, delay,
                                                      !running_ || paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    // A repeat count of 0 means a single run, as the call-back runs repeat + 1 times.
    schedule(std::move(cb), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// Affects this node only; children keep running unless paused themselves. The flag persists across
// onExit and onEnter, unlike the pause that onExit applies.
void Node::pause() {
    paused_ = true;
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- drawing

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    // Must come before the loops, which rely on negative z values being at the front to find where
    // the node itself is drawn.
    sortAllChildren();
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    size_t i = 0;
    // For children at z -1, 0 and 2, this loop draws the first and stops; the node is drawn next,
    // and the last loop continues from the same index with the other two. A child at z 0 therefore
    // appears over its parent.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(queue, toWorld);
    draw(queue, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, toWorld);
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

}  // namespace qv
