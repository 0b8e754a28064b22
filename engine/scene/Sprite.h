// A node that draws one picture: a texture, or a frame of an atlas. Its content size is
// the frame's original size; the anchor point is its centre by default.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace qv {

class Sprite : public Node {
public:
    static Sprite* create();
    // An image file found through the search paths; null when it cannot be loaded.
    static Sprite* create(const std::string& file);
    // A frame registered from an atlas; null when no frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);

    // Changes the picture; returns false (and keeps the old one) when it cannot be found.
    bool setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_; }
    [[nodiscard]] Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    [[nodiscard]] bool isFlippedX() const { return flipX_; }
    [[nodiscard]] bool isFlippedY() const { return flipY_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld) override;

private:
    SpriteFrame* frame_ = nullptr;  // retained
    bool flipX_ = false, flipY_ = false;
};

}  // namespace qv
