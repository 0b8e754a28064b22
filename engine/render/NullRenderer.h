// A render queue that draws nothing and only counts what it was asked to draw: the
// headless "no drawing" path and a cheap check of what a tree would draw.
#pragma once

#include "engine/scene/Node.h"

namespace qv {

class NullRenderer : public RenderQueue {
public:
    void drawTexture(const Texture2D&, const Rect&, bool, const Rect&, const AffineTransform&,
                     Color4B) override {
        ++textures_;
    }
    void drawRect(const Rect&, const AffineTransform&, Color4B) override { ++rects_; }
    void pushClip(const Rect&, const AffineTransform&) override { ++depth_; }
    void popClip() override { --depth_; }

    // Visits the tree from the root.
    void drawScene(Node* root) {
        if (root) root->visit(*this, AffineTransform::IDENTITY);
    }
    [[nodiscard]] int texturesDrawn() const { return textures_; }
    [[nodiscard]] int rectsDrawn() const { return rects_; }
    [[nodiscard]] int clipDepth() const { return depth_; }
    void reset() { textures_ = rects_ = depth_ = 0; }

private:
    int textures_ = 0, rects_ = 0, depth_ = 0;
};

}  // namespace qv
