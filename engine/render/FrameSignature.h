// What a visit of a node tree would draw, condensed to one number: every textured quad
// (texture id and version, source and destination rectangles, rotation flag, transform,
// tint), every solid rectangle and every clip, in drawing order. Two visits with the same
// signature draw the same pixels, so a window can leave a frame on screen until the
// signature changes. A visit is far cheaper than drawing: the tree is walked, nothing is
// rasterised or uploaded.
//
//   uint64_t now = FrameSignature::of(Director::getInstance()->getRunningScene());
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

namespace qv {

class FrameSignature : public RenderQueue {
public:
    // The signature of what `root` draws now (0 for no tree).
    [[nodiscard]] static uint64_t of(Node* root);

    void drawTexture(const Texture2D& texture, const Rect& texRect, bool rotated, const Rect& dest,
                     const AffineTransform& toWorld, Color4B tint) override;
    void drawRect(const Rect& dest, const AffineTransform& toWorld, Color4B color) override;
    void pushClip(const Rect& rect, const AffineTransform& toWorld) override;
    void popClip() override;

    // Folds in one more word of state that decides the picture (an output size, a colour).
    void add(uint64_t word) { mix(word); }
    [[nodiscard]] uint64_t value() const { return hash_; }
    // Draw calls, solid rectangles and clips seen (a cheap sanity figure for tests).
    [[nodiscard]] int items() const { return items_; }

private:
    void mix(uint64_t word);
    void mix(float f);
    void mix(const Rect& r);
    void mix(const AffineTransform& t);
    void mix(Color4B c);

    uint64_t hash_ = 0x6a09e667f3bcc908ull;
    int items_ = 0;
};

}  // namespace qv
