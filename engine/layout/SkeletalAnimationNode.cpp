/*
 * Builds a tree of sprites from a registered description and plays one animation on it at a time.
 * init fetches the shared data and adds a sprite for each part; playWithIndex stops the running
 * timeline, puts the parts back in their base pose and runs a new ActionTimeline on this node.
 * Methods that read data_ do so without a check, so they count on init having succeeded, which
 * create ensures.
 */
#include "engine/layout/SkeletalAnimationNode.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutImages.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/layout/SkeletalAnimationManager.h"
#include "engine/scene/Sprite.h"

namespace qv {

SkeletalAnimationNode* SkeletalAnimationNode::create(const std::string& name) {
    auto* n = new SkeletalAnimationNode();
    if (n->init(name)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

SkeletalAnimationNode::~SkeletalAnimationNode() = default;

bool SkeletalAnimationNode::init(const std::string& name) {
    Node::init();
    data_ = SkeletalAnimationManager::getInstance().find(name);
    if (!data_) {
        logError("skeletal animation '" + name + "' is not registered (register its files first)");
        return false;
    }
    setName(name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const auto& part : data_->getParts()) {
        Sprite* s = Sprite::create();
        s->setName(part.name);
        if (!part.image.empty()) LayoutImages::apply(s, part.image, data_->getSource());
        // The parser puts a parent before its children, so its sprite is already in the tree and
        // the lookup's result is used without a null check.
        Node* parent = part.parent.empty() ? this : LayoutNodePath::find(this, part.parent);
        parent->addChild(s, part.zOrder);
    }
    resetPose();
    return true;
}

// Puts back what a previous animation may have moved, faded or hidden. Without it, a part that the
// next animation has no track for would stay as the last one left it.
void SkeletalAnimationNode::resetPose() {
    for (const auto& part : data_->getParts()) {
        Node* s = LayoutNodePath::find(this, part.name);
        if (!s) continue;
        s->setPosition(part.position);
        s->setAnchorPoint(part.anchor);
        s->setScale(part.scale.x, part.scale.y);
        s->setRotation(part.rotation);
        s->setOpacity(part.opacity);
        s->setColor(part.color);
        s->setVisible(part.visible);
    }
}

int SkeletalAnimationNode::getAnimationCount() const {
    return int(data_->getAnimations().size());
}

bool SkeletalAnimationNode::playWithIndex(int index, int durationFrames, int loop) {
    const auto& anims = data_->getAnimations();
    // A wrong index returns before anything is stopped, so the animation already playing goes on.
    if (index < 0 || index >= int(anims.size())) {
        logWarning("skeletal animation '" + data_->getName() + "' has no animation number " +
                   std::to_string(index) + " (it has " + std::to_string(anims.size()) + ")");
        return false;
    }
    stopAnimation();
    resetPose();
    const auto& anim = anims[size_t(index)];
    current_ = index;
    timeline_ = ActionTimeline::create(anim.timeline);
    // An animation of 30 frames asked to last 60 runs at speed 0.5, and one asked to last 15 at
    // speed 2.
    if (durationFrames > 0) timeline_->setTimeSpeed(float(anim.duration) / float(durationFrames));
    // The index is captured by value, but endCallback_ is looked up when the end is reached, so a
    // callback set after the play call still counts.
    timeline_->setLastFrameCallFunc([this, index] {
        if (endCallback_) endCallback_(index);
    });
    runAction(timeline_.get());
    timeline_->play(0, anim.duration, loop < 0 ? anim.loop : loop > 0);
    return true;
}

bool SkeletalAnimationNode::play(const std::string& animationName, int durationFrames, int loop) {
    int i = data_->findAnimation(animationName);
    if (i < 0) {
        logWarning("skeletal animation '" + data_->getName() + "' has no animation named '" + animationName +
                   "'");
        return false;
    }
    return playWithIndex(i, durationFrames, loop);
}

// current_ is kept, so the index still tells which animation was shown last, while getCurrentFrame
// falls back to 0. The pose is not reset here.
void SkeletalAnimationNode::stopAnimation() {
    if (!timeline_) return;
    stopAction(timeline_.get());
    timeline_.reset();
}

void SkeletalAnimationNode::pauseAnimation() {
    if (timeline_) timeline_->pause();
}

void SkeletalAnimationNode::resumeAnimation() {
    if (timeline_) timeline_->resume();
}

int SkeletalAnimationNode::getCurrentFrame() const {
    return timeline_ ? timeline_->getCurrentFrame() : 0;
}
bool SkeletalAnimationNode::isPlaying() const {
    return timeline_ && timeline_->isPlaying();
}

Node* SkeletalAnimationNode::getPart(const std::string& name) const {
    return LayoutNodePath::find(const_cast<SkeletalAnimationNode*>(this), name);
}

}  // namespace qv
