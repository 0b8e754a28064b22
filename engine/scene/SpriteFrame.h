// A named picture inside a texture: the pixel rectangle of an atlas frame (possibly
// stored rotated), its trim offset and its original (untrimmed) size.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Texture2D.h"

namespace qv {

class SpriteFrame : public Ref {
public:
    // The whole texture.
    static SpriteFrame* create(Texture2D* texture);
    // `rect` in texture pixels (top-left origin); `originalSize` before trimming.
    static SpriteFrame* create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    ~SpriteFrame() override;

    [[nodiscard]] Texture2D* getTexture() const { return texture_; }
    [[nodiscard]] Rect getRect() const { return rect_; }
    [[nodiscard]] bool isRotated() const { return rotated_; }
    [[nodiscard]] Vec2 getOffset() const { return offset_; }
    [[nodiscard]] Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

// Where sprites find pictures by name. The render module installs the real lookup (the
// texture cache and the sprite-frame cache); without one, every lookup finds nothing.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // A texture for an image file, found through the search paths, or null.
    virtual Texture2D* textureForFile(const std::string& path) = 0;
    // A frame registered from an atlas, or null.
    virtual SpriteFrame* frameByName(const std::string& name) = 0;

    static ImageSource* get();
    static void install(ImageSource* source);  // not owned
};

}  // namespace qv
