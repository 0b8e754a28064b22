// Named frames of atlases: one PNG holding many pictures and an XML plist naming each one's
// rectangle. The cache retains every frame (and through it the atlas texture) until the
// frames are removed. Sprites reach it through the image source (RenderImageSource).
//
// Accepted plist forms, under a top-level "frames" dict of name -> dict:
//   "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" bool, "sourceSize" "{w,h}"
//   the older "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"
//   and "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"
// w × h is the picture's upright size; a rotated picture lies in the PNG turned 90 degrees
// clockwise, covering h × w pixels. A plist that is out of format, or a frame that reaches
// outside its PNG, is refused as a whole with one log line; nothing of it is registered.
//
//   SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameHex.plist", "GameHex.png");
//   Sprite* cell = Sprite::createWithSpriteFrameName("Hexagonal.png");
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Result.h"
#include "engine/scene/SpriteFrame.h"

namespace qv {

// One frame as the plist describes it, before it is tied to a texture.
struct AtlasFrame {
    std::string name;
    Rect rect;  // upright size, origin at the top left of its place in the PNG
    bool rotated = false;
    Vec2 offset;      // centre of the trimmed picture relative to the original's, y up
    Size sourceSize;  // size before trimming
    // The rectangle of PNG pixels the frame covers (w and h swapped when rotated).
    [[nodiscard]] Rect pixelRect() const {
        return rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
    }
};

struct AtlasDescription {
    std::vector<AtlasFrame> frames;
    std::string textureFileName;  // "metadata" / "textureFileName" when present
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Both files are found through the search paths (the PNG also beside the plist). False,
    // with one log line, when either cannot be read; nothing is registered then. Frames
    // with a name already known replace the older ones.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The PNG named in the plist's metadata, else the plist's own name ending in ".png".
    bool addSpriteFramesWithFile(const std::string& plist);
    // From a plist already read, with its texture; `source` names it in log lines.
    bool addSpriteFramesWithData(std::string_view plistXml, Texture2D* texture, const std::string& source);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    [[nodiscard]] size_t getSpriteFrameCount() const { return frames_.size(); }

    // Reads an atlas plist without touching any texture; the error names the frame or key.
    static Result<AtlasDescription> parseAtlas(std::string_view plistXml);

private:
    bool addParsed(const AtlasDescription& atlas, Texture2D* texture, const std::string& source);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Frame names registered by each plist (as the caller named it), for removal.
    std::unordered_map<std::string, std::vector<std::string>> byFile_;
};

}  // namespace qv
