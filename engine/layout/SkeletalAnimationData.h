// A skeletal animation as its description file (".ExportJson", our own JSON) gives it: a
// named set of parts (pictures, each placed relative to the animation's centre or to a
// parent part) and numbered animations, each a timeline of keyframe tracks on the parts
// (position, scale, rotation, opacity, colour, visibility, and picture changes for
// frame-by-frame sequences). Parsed once; shared read-only by every node that plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/layout/LayoutJson.h"
#include "engine/layout/TimelineData.h"
#include "engine/platform/Result.h"

namespace qv {

struct SkeletalPart {
    std::string name;
    std::string parent;  // "" = the animation node itself
    layoutjson::ImageRef image;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 scale{1, 1};
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    bool visible = true;
    int zOrder = 0;
};

struct SkeletalAtlas {
    std::string plist;
    std::string image;
};

class SkeletalAnimationData {
public:
    static constexpr int kVersion = 1;

    struct Animation {
        std::string name;
        int duration = 0;  // frames, 60 a second
        bool loop = true;
        std::shared_ptr<const TimelineData> timeline;
    };

    // Reads a description file's text; `source` names it in errors.
    static Result<std::shared_ptr<const SkeletalAnimationData>> parse(const std::string& text,
                                                                      const std::string& source);

    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] const std::string& getSource() const { return source_; }
    [[nodiscard]] const std::vector<SkeletalPart>& getParts() const { return parts_; }
    [[nodiscard]] const std::vector<Animation>& getAnimations() const { return animations_; }
    [[nodiscard]] const std::vector<SkeletalAtlas>& getAtlases() const { return atlases_; }
    // The index of the named animation, or -1.
    [[nodiscard]] int findAnimation(const std::string& name) const;

private:
    std::string name_;
    std::string source_;
    std::vector<SkeletalPart> parts_;  // parents before their children
    std::vector<Animation> animations_;
    std::vector<SkeletalAtlas> atlases_;
};

}  // namespace qv
