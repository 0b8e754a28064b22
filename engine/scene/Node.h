// The scene-graph node: geometry, children, lifecycle, actions, schedules.
// A parent retains its children; removing a child releases it, so a node removed from
// inside its own call-back stays alive until the autorelease pool drains at the end of
// the frame only if something else (the pool, an action, a RefPtr) still holds it. The
// scheduler and the action manager retain the node while they hold work for it.
// Coordinates: y up, origin bottom left, rotation in degrees clockwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace qv {

class Action;
class EventDispatcher;
class Scene;
class RenderQueue;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // ---- Tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(std::string_view name) const;
    // Depth-first search below this node (children first, then their children, in order).
    [[nodiscard]] Node* getChildByNameRecursive(std::string_view name) const;
    [[nodiscard]] Node* getChildByTagRecursive(int tag) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    [[nodiscard]] const std::vector<Node*>& getChildren() const { return children_; }
    [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
    [[nodiscard]] Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Children sorted by z-order; equal z keeps the order in which they were added.
    void sortAllChildren();

    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int z) {
        if (child) child->setLocalZOrder(z);
    }

    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    // A number no other node of this process has had or will have, unlike the node's
    // address, which a later node may reuse: a weak holder keeps (address, serial).
    [[nodiscard]] uint64_t getSerial() const { return serial_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }

    // ---- Geometry ----
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    [[nodiscard]] Vec2 getPosition() const { return position_; }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 getAnchorPoint() const { return anchor_; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);
    [[nodiscard]] Size getContentSize() const { return contentSize_; }
    // A node that ignores its anchor point for positioning places its lower-left corner at
    // its position (layers and scenes do).
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // The uniform scale; when x and y differ this is the x scale.
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }

    // Opacity and tint. A node with cascading on (the default for plain nodes) passes its
    // displayed opacity down: a child's displayed opacity is its own times its parent's
    // displayed opacity / 255, and the same per channel for colour.
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color) { color_ = color; }
    [[nodiscard]] Color3B getColor() const { return color_; }
    [[nodiscard]] Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- Transforms and conversions ----
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const {
        return getNodeToParentTransform().invert();
    }
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const {
        return getNodeToWorldTransform().invert();
    }
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, relative to the anchor point instead of the lower-left corner.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The node's rectangle (0, 0, content size) in its parent's coordinates.
    [[nodiscard]] Rect getBoundingBox() const;

    // ---- Lifecycle ----
    // onEnter: the node (and then its children) joined a running scene; its actions,
    // schedules and listeners resume. onExit: it left; they pause. cleanup: stop every
    // action and schedule and drop every listener of the node and its children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running_; }
    // Running, visible all the way up, and not paused: such a node's listeners get events.
    [[nodiscard]] bool isVisibleInTree() const;

    // ---- Actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // ---- Schedules ----
    // Per-frame update(dt), called before interval call-backs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A named call-back every `interval` seconds (0 = every frame), first after `delay`,
    // run repeat + 1 times (REPEAT_FOREVER for no end).
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;

    // The director's event dispatcher, where a node registers its listeners.
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;

    // Pauses and resumes this node's actions, schedules and event listeners.
    virtual void pause();
    virtual void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }

    // ---- Drawing ----
    // Draws this node and its subtree in order: children with z < 0, the node, the rest.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
    // Draws only this node (a plain node draws nothing). `toWorld` maps content space to
    // world (design) space; opacity and colour are the displayed ones.
    virtual void draw(RenderQueue& queue, const AffineTransform& toWorld);

    // Order of arrival among siblings, for the stable z sort.
    [[nodiscard]] unsigned getOrderOfArrival() const { return orderOfArrival_; }
    void setUserObject(Ref* obj);
    [[nodiscard]] Ref* getUserObject() const { return userObject_; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

private:
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderDirty_ = false;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    const uint64_t serial_;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool paused_ = false;
    Ref* userObject_ = nullptr;
};

// Receives what a renderer needs from a visit; implemented by the renderers.
class Texture2D;
class RenderQueue {
public:
    virtual ~RenderQueue() = default;
    // A textured quad: the pixel rectangle `texRect` of `texture` drawn over the content
    // rectangle `dest`, mapped to the world by `toWorld`. When `rotated` the source
    // rectangle is stored rotated 90 degrees clockwise in the texture.
    virtual void drawTexture(const Texture2D& texture, const Rect& texRect, bool rotated, const Rect& dest,
                             const AffineTransform& toWorld, Color4B tint) = 0;
    // A solid rectangle.
    virtual void drawRect(const Rect& dest, const AffineTransform& toWorld, Color4B color) = 0;
    // Clipping to a rectangle of content space (nested clips intersect).
    virtual void pushClip(const Rect& rect, const AffineTransform& toWorld) = 0;
    virtual void popClip() = 0;
};

}  // namespace qv
