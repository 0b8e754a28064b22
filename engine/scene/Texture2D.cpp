/*
 * Builds textures from RGBA bytes and replaces or samples their pixels; both ways of loading go
 * through setPixels(), which keeps the buffer at width × height × 4 bytes, the size pixelAt()
 * counts on.
 */
#include "engine/scene/Texture2D.h"

#include <atomic>

namespace qv {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture2D* Texture2D::createWithPixels(int w, int h, std::vector<uint8_t> rgba, std::string path) {
    auto* t = new Texture2D();
    t->id_ = g_nextTextureId++;
    t->path_ = std::move(path);
    t->setPixels(w, h, std::move(rgba));
    t->autorelease();
    return t;
}

void Texture2D::setPixels(int w, int h, std::vector<uint8_t> rgba) {
    width_ = w > 0 ? w : 0;
    height_ = h > 0 ? h : 0;
    pixels_ = std::move(rgba);
    // Pads a short buffer with transparent black and cuts a long one: 2 × 3 pixels give 24 bytes.
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
    ++version_;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace qv
