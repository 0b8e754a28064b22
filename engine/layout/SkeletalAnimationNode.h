// A node that shows one registered skeletal animation: one sprite per part, posed by the
// animation being played. It owns its parts (children) and the timeline that drives them
// (run on this node, so it pauses, resumes and goes away with the node).
//
//   auto* burst = SkeletalAnimationNode::create("jiangli");
//   burst->playWithIndex(1);               // animation number 1, its own length and looping
//   layer->addChild(burst, 0);
//
// Pitfall: the node is null when no animation of that name is registered; register the
// files first (SkeletalAnimationManager).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/SkeletalAnimationData.h"
#include "engine/scene/Node.h"

namespace qv {

class SkeletalAnimationNode : public Node {
public:
    // Null (and a log line) when `name` is not registered.
    static SkeletalAnimationNode* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~SkeletalAnimationNode() override;

    // Plays animation number `index` (0 is the first). `durationFrames` > 0 stretches it to
    // that many frames (60 a second), otherwise it keeps its own length; `loop` < 0 keeps
    // the animation's own looping, 0 plays once, > 0 loops. False (and a log line) when
    // there is no such animation.
    bool playWithIndex(int index, int durationFrames = -1, int loop = -1);
    bool play(const std::string& animationName, int durationFrames = -1, int loop = -1);
    void stopAnimation();
    void pauseAnimation();
    void resumeAnimation();

    [[nodiscard]] int getAnimationCount() const;
    // The animation being shown, or -1 before the first play.
    [[nodiscard]] int getCurrentAnimationIndex() const { return current_; }
    [[nodiscard]] int getCurrentFrame() const;
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] const SkeletalAnimationData& getData() const { return *data_; }
    // The sprite of a part, or null.
    [[nodiscard]] Node* getPart(const std::string& name) const;
    // Called (once per pass when looped) when the animation being played reaches its end.
    void setAnimationEndCallback(std::function<void(int index)> fn) { endCallback_ = std::move(fn); }

private:
    void resetPose();

    std::shared_ptr<const SkeletalAnimationData> data_;
    RefPtr<ActionTimeline> timeline_;  // also held by the action manager while it runs
    int current_ = -1;
    std::function<void(int)> endCallback_;
};

}  // namespace qv
