/*
 * Takes the renderer's place during a visit and hashes the draw calls it receives. Each call mixes
 * in a tag for its kind and then its arguments, word by word, into one running hash, so a change
 * in value, kind or order alters the result, barring a collision.
 */
#include "engine/render/FrameSignature.h"

#include <cstring>

#include "engine/scene/Texture2D.h"

namespace qv {

namespace {
// Tags keep calls with like arguments apart: a solid rectangle and a clip both start with a
// rectangle and a transform. The rotation flag, 0x100, lies above these values.
enum Tag : uint64_t { kTexture = 1, kRect = 2, kClip = 3, kPop = 4 };
}  // namespace

uint64_t FrameSignature::of(Node* root) {
    if (!root) return 0;
    FrameSignature s;
    root->visit(s, AffineTransform::IDENTITY);
    return s.value();
}

void FrameSignature::mix(uint64_t word) {
    // One round of a 64-bit mixer per word: order matters, and nearby values spread.
    uint64_t z = hash_ ^ (word + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    hash_ = z ^ (z >> 31);
}

void FrameSignature::mix(float f) {
    uint32_t bits = 0;
    // Hashes the bit pattern, so 0.0 and -0.0 count as different although they compare equal.
    std::memcpy(&bits, &f, sizeof bits);
    mix(uint64_t(bits));
}

void FrameSignature::mix(const Rect& r) {
    mix(r.origin.x);
    mix(r.origin.y);
    mix(r.size.width);
    mix(r.size.height);
}

void FrameSignature::mix(const AffineTransform& t) {
    for (float f : {t.a, t.b, t.c, t.d, t.tx, t.ty}) mix(f);
}

void FrameSignature::mix(Color4B c) {
    mix(uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24);
}

void FrameSignature::drawTexture(const Texture2D& texture, const Rect& texRect, bool rotated,
                                 const Rect& dest, const AffineTransform& toWorld, Color4B tint) {
    ++items_;
    mix(uint64_t(kTexture) | (rotated ? 0x100u : 0u));
    mix(texture.getId());
    mix(texture.getVersion());
    // The height passes through uint32_t so that sign extension cannot spill into the width's half
    // of the word.
    mix(uint64_t(texture.getPixelsWide()) << 32 | uint64_t(uint32_t(texture.getPixelsHigh())));
    mix(texRect);
    mix(dest);
    mix(toWorld);
    mix(tint);
}

void FrameSignature::drawRect(const Rect& dest, const AffineTransform& toWorld, Color4B color) {
    ++items_;
    mix(uint64_t(kRect));
    mix(dest);
    mix(toWorld);
    mix(color);
}

void FrameSignature::pushClip(const Rect& rect, const AffineTransform& toWorld) {
    ++items_;
    mix(uint64_t(kClip));
    mix(rect);
    mix(toWorld);
}

void FrameSignature::popClip() {
    // Not counted as an item, but still mixed in: otherwise a rectangle drawn inside a clip and
    // one drawn just after it would hash alike.
    mix(uint64_t(kPop));
}

}  // namespace qv
