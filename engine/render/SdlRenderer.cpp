#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/RenderImageSource.h"
#include "engine/scene/Director.h"

namespace qv {

namespace {
// A copy not drawn for this many drawn frames is dropped (its Texture2D may be gone). In
// software a copy (of a turned or skewed picture) is plain memory beside the texture's own
// pixels, and making it again is one copy of the rows: such copies go after a few frames.
constexpr uint64_t kIdleFrames = 600;
constexpr uint64_t kIdleFramesSoftware = 3;

bool same(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// The four corners (bottom left, bottom right, top right, top left) form a rectangle with
// sides along the screen's axes, in either quarter turn.
bool axisAligned(const Vec2 (&c)[4]) {
    const bool flat =
        same(c[0].y, c[1].y) && same(c[1].x, c[2].x) && same(c[2].y, c[3].y) && same(c[3].x, c[0].x);
    const bool upright =
        same(c[0].x, c[1].x) && same(c[1].y, c[2].y) && same(c[2].x, c[3].x) && same(c[3].y, c[0].y);
    return flat || upright;
}

// Whether a hardware renderer could use a graphics device. Without one (no /dev/dri, no
// NVIDIA device), the "accelerated" renderer is Mesa's llvmpipe: a software rasteriser
// that maps about 70 MB (LLVM and the driver) to draw what SDL's software renderer draws
// for a few. A renderer chosen by the user (SDL_RENDER_DRIVER) is always tried.
bool graphicsDeviceLikely() {
    if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER); chosen && chosen[0]) return true;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/dri", ec)) return true;
    return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool preferHardware) {
    if (!window) {
        logError("SdlRenderer: no window to draw into");
        return nullptr;
    }
    RenderImageSource::installIfNone();
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    if (preferHardware && !graphicsDeviceLikely()) {
        logInfo("SdlRenderer: no graphics device (/dev/dri), drawing in software");
        preferHardware = false;
    }
    if (preferHardware) {
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!r->renderer_) {
            logInfo(std::string("SdlRenderer: no hardware renderer (") + SDL_GetError() +
                    "), drawing in software");
        }
    }
    if (!r->renderer_) {
        // The software renderer draws into the window's surface. Left to itself SDL makes
        // that surface through a GL renderer when it can (loading the GL driver for a
        // plain copy to the screen); X11's shared-memory picture needs no GL. The
        // environment's SDL_FRAMEBUFFER_ACCELERATION still decides when set.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        logError(std::string("SdlRenderer: cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    // What SDL made, not what was asked: SDL_RENDER_DRIVER=software (or a machine without
    // accelerated drivers) gives the software renderer even to a request for hardware, and
    // the software renderer needs its own drawing path (see drawTexture).
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0)
        r->hardware_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0 && std::string(info.name) != "software";
    SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0 || widthPx > 16384 || heightPx > 16384) {
        logError("SdlRenderer: off-screen size " + std::to_string(widthPx) + " x " +
                 std::to_string(heightPx) + " is out of range");
        return nullptr;
    }
    RenderImageSource::installIfNone();
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        logError(std::string("SdlRenderer: cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        logError(std::string("SdlRenderer: cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->width_ = widthPx;
    r->height_ = heightPx;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [id, p] : pixelSurfaces_) SDL_FreeSurface(p.surface);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// ---------------------------------------------------------------- frame

void SdlRenderer::beginFrame(Color4B clear) {
    ++frame_;
    stats_ = {};
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    updateScale();
    // The software renderer of a window draws on the window's surface (SDL's, the same one
    // for the window's life: it is not resizable).
    target_ = surface_ ? surface_ : hardware_ ? nullptr : SDL_GetWindowSurface(window_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawScene(Node* root) {
    sceneChanged_ = root != lastRoot_;
    lastRoot_ = root;
    if (root) root->visit(*this, AffineTransform::IDENTITY);
    flush();
}

void SdlRenderer::endFrame() {
    flush();
    // In software, the copies of a screen just replaced go at once (none of them was drawn
    // in its replacement's first frame): two screens' copies are a window's memory peak.
    const uint64_t idle = hardware_ ? kIdleFrames : sceneChanged_ ? 0 : kIdleFramesSoftware;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > idle) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pixelSurfaces_.begin(); it != pixelSurfaces_.end();) {
        if (frame_ - it->second.lastFrame > idle) {
            SDL_FreeSurface(it->second.surface);  // the pixels stay the texture's
            it = pixelSurfaces_.erase(it);
        } else {
            ++it;
        }
    }
    if (window_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::updateScale() {
    if (window_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    if (fixedScale_ > 0) {
        scale_ = fixedScale_;
    } else {
        Director* d = Director::getInstance();
        scale_ = window_ ? d->getContentScale() : float(width_) / d->getDesignResolutionSize().width;
    }
}

uint64_t SdlRenderer::frameKey(Node* root, Color4B clear) {
    updateScale();
    FrameSignature s;
    if (root) root->visit(s, AffineTransform::IDENTITY);
    s.add(uint64_t(uint32_t(width_)) << 32 | uint32_t(height_));
    uint32_t scaleBits = 0;
    std::memcpy(&scaleBits, &scale_, sizeof scaleBits);
    s.add(scaleBits);
    s.add(uint64_t(clear.r) | uint64_t(clear.g) << 8 | uint64_t(clear.b) << 16 | uint64_t(clear.a) << 24);
    return s.value();
}

void SdlRenderer::drawFrame(Node* root, Color4B clear, std::vector<uint8_t>* readBack) {
    drawKeyedFrame(frameKey(root, clear), root, clear, readBack);
}

void SdlRenderer::drawKeyedFrame(uint64_t key, Node* root, Color4B clear, std::vector<uint8_t>* readBack) {
    shownKey_ = key;
    shownValid_ = true;
    beginFrame(clear);
    drawScene(root);
    if (readBack) *readBack = readPixels();
    endFrame();
    ++framesDrawn_;
}

bool SdlRenderer::drawFrameIfChanged(Node* root, Color4B clear) {
    const uint64_t key = frameKey(root, clear);
    if (shownValid_ && key == shownKey_) {
        ++framesSkipped_;
        return false;
    }
    drawKeyedFrame(key, root, clear, nullptr);
    return true;
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    flush();
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0) {
        logError(std::string("SdlRenderer: cannot read the pixels back: ") + SDL_GetError());
        rgba.clear();
    }
    applyClip();
    return rgba;
}

// ---------------------------------------------------------------- textures

SDL_Texture* SdlRenderer::textureFor(const Texture2D& t) {
    int w = t.getPixelsWide(), h = t.getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    CachedTexture& c = textures_[t.getId()];
    c.lastFrame = frame_;
    if (c.texture && c.version == t.getVersion()) return c.texture;
    if (c.texture && (c.width != w || c.height != h)) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!c.texture) {
            logError("SdlRenderer: cannot make a " + std::to_string(w) + " x " + std::to_string(h) +
                     " texture for '" + t.getPath() + "': " + SDL_GetError());
            textures_.erase(t.getId());
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        // Smooth scaling on the GPU; the software renderer keeps nearest-pixel copies (fast,
        // and exact for the pixel probes of the tests).
        if (hardware_) SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        c.width = w;
        c.height = h;
    }
    SDL_UpdateTexture(c.texture, nullptr, t.getPixels().data(), w * 4);
    c.version = t.getVersion();
    ++stats_.uploads;
    return c.texture;
}

// ---------------------------------------------------------------- geometry

Vec2 SdlRenderer::toPixels(const AffineTransform& toWorld, Vec2 p) const {
    Vec2 w = toWorld.apply(p);
    return {w.x * scale_, float(height_) - w.y * scale_};
}

void SdlRenderer::queueQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                            Color4B color) {
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            {corners[i].x, corners[i].y, color.r, color.g, color.b, color.a, uv[i].x, uv[i].y});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.quads;
}

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    if (clips_.empty() || (clips_.back().w > 0 && clips_.back().h > 0)) {
        const Vertex* v = vertices_.data();
        SDL_RenderGeometryRaw(renderer_, batchTexture_, &v->x, sizeof(Vertex),
                              reinterpret_cast<const SDL_Color*>(&v->r), sizeof(Vertex), &v->u,
                              sizeof(Vertex), int(vertices_.size()), indices_.data(), int(indices_.size()),
                              sizeof(int));
        ++stats_.drawCalls;
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::drawTexture(const Texture2D& texture, const Rect& texRect, bool rotated, const Rect& dest,
                              const AffineTransform& toWorld, Color4B tint) {
    if (tint.a == 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
    if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return;
    // Corners in content space: bottom left, bottom right, top right, top left.
    Vec2 c[4] = {toPixels(toWorld, {dest.getMinX(), dest.getMinY()}),
                 toPixels(toWorld, {dest.getMaxX(), dest.getMinY()}),
                 toPixels(toWorld, {dest.getMaxX(), dest.getMaxY()}),
                 toPixels(toWorld, {dest.getMinX(), dest.getMaxY()})};
    float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
    float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
    float v0 = texRect.getMinY() / th, v1 = texRect.getMaxY() / th;  // v0 is the top row
    Vec2 uv[4];
    if (!rotated) {
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    } else {
        // Stored turned clockwise: the picture's bottom edge runs down the rectangle's left side.
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    // SDL's software renderer turns triangle pairs that form an upright rectangle into a
    // plain copy and then loses a quarter turn between picture and screen; such quads are
    // drawn as explicit copies instead (which is also its fastest path).
    if (!hardware_ && (copyUpright(texture, c, uv, tint) || copyTurned(texture, c, uv, tint))) return;
    if (SDL_Texture* tex = textureFor(texture)) queueQuad(tex, c, uv, tint);
}

bool SdlRenderer::copyUpright(const Texture2D& texture, const Vec2 (&c)[4], const Vec2 (&uv)[4],
                              Color4B tint) {
    if (!axisAligned(c)) return false;
    // Screen vectors per unit of u (across the texture) and of v (down the texture).
    Vec2 du1 = uv[1] - uv[0], du3 = uv[3] - uv[0];
    Vec2 dc1 = c[1] - c[0], dc3 = c[3] - c[0];
    Vec2 perU, perV;
    if (!same(du1.x, 0) && same(du1.y, 0) && same(du3.x, 0) && !same(du3.y, 0)) {
        perU = dc1 / du1.x;
        perV = dc3 / du3.y;
    } else if (same(du1.x, 0) && !same(du1.y, 0) && !same(du3.x, 0) && same(du3.y, 0)) {
        perU = dc3 / du3.x;
        perV = dc1 / du1.y;
    } else {
        return false;
    }
    float umin = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}),
          umax = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x});
    float vmin = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}),
          vmax = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y});
    float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
    SDL_Rect src{int(std::lround(umin * tw)), int(std::lround(vmin * th)),
                 int(std::lround((umax - umin) * tw)), int(std::lround((vmax - vmin) * th))};
    if (src.w <= 0 || src.h <= 0) return true;  // nothing of the picture is left
    float lenU = std::hypot(perU.x, perU.y) * (umax - umin),
          lenV = std::hypot(perV.x, perV.y) * (vmax - vmin);
    Vec2 centre = (c[0] + c[1] + c[2] + c[3]) / 4;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    if (same(perU.y, 0)) {  // texture rows run across the screen
        if (perU.x < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (perV.y < 0) flip |= SDL_FLIP_VERTICAL;
    } else {  // a quarter turn clockwise: texture right is screen down, texture down is screen left
        angle = 90;
        if (perU.y < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (perV.x > 0) flip |= SDL_FLIP_VERTICAL;
    }
    SDL_FRect dst{centre.x - lenU / 2, centre.y - lenV / 2, lenU, lenV};
    flush();
    if (clipIsEmpty()) return true;
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        // A plain copy: SDL's copy with a turn or a flip always makes a turned picture in a
        // new surface first. A scaled copy reaching past the frame is cut to whole texels
        // that show, since SDL scales such a copy into a temporary picture of its whole size.
        if (!cutToVisible(src, dst)) return true;
        if (blitFromPixels(texture, src, dst, tint)) return true;
    }
    if (SDL_Texture* tex = textureFor(texture)) copyTinted(tex, src, dst, angle, flip, tint);
    return true;
}

// One copy with the tint, which goes again after it (a texture's mods stay with it).
void SdlRenderer::copyTinted(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                             int flip, Color4B tint) {
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    ++stats_.drawCalls;
    ++stats_.quads;
}

// A surface over the texture's own pixels (SDL copies nothing for it), remade when the
// texture's pixels moved or changed.
SDL_Surface* SdlRenderer::pixelsSurface(const Texture2D& texture) {
    PixelsSurface& p = pixelSurfaces_[texture.getId()];
    p.lastFrame = frame_;
    const uint8_t* pixels = texture.getPixels().data();
    if (p.surface && p.pixels == pixels && p.version == texture.getVersion()) return p.surface;
    if (p.surface) SDL_FreeSurface(p.surface);
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    p.surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), w, h, 32, w * 4,
                                                   SDL_PIXELFORMAT_RGBA32);
    p.pixels = pixels;
    p.version = texture.getVersion();
    if (!p.surface) {
        pixelSurfaces_.erase(texture.getId());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_BLEND);
    return p.surface;
}

// A plain copy in software, blitted from the texture's own pixels onto the frame as SDL's
// software renderer blits its copy of them (the destination's corner and size cut to whole
// pixels, the source to the picture): the same pixels, without a second copy of the
// picture or its upload. A scaled copy reaching past the frame is left to SDL, which scales
// it whole into a temporary picture first rather than lose its proportions at the edge.
bool SdlRenderer::blitFromPixels(const Texture2D& texture, SDL_Rect src, const SDL_FRect& dstF,
                                 Color4B tint) {
    if (!target_) return false;
    SDL_Rect dst{int(dstF.x), int(dstF.y), int(dstF.w), int(dstF.h)};
    const SDL_Rect whole{0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
    if (!SDL_IntersectRect(&src, &whole, &src) || dst.w <= 0 || dst.h <= 0) return true;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if (scaled && blendScaled(texture, src, dst, tint)) return true;
    if (scaled && (dst.x < 0 || dst.y < 0 || dst.x + dst.w > target_->w || dst.y + dst.h > target_->h))
        return false;
    if (!scaled && writesFrameDirectly()) {
        // SDL's blit, cut to the frame and the clip and blended by our own rows.
        SDL_Rect shown;
        if (!visiblePart({dst.x, dst.y, src.w, src.h}, shown)) return true;
        SDL_RenderFlush(renderer_);  // what SDL has queued lies below
        const uint32_t* texels = reinterpret_cast<const uint32_t*>(texture.getPixels().data());
        const size_t rowTexels = size_t(texture.getPixelsWide());
        const size_t u = size_t(src.x + shown.x - dst.x);
        for (int y = shown.y; y < shown.y + shown.h; ++y)
            blend::rowOver(frameRow(y) + shown.x, texels + size_t(src.y + y - dst.y) * rowTexels + u, shown.w,
                           tint);
        ++stats_.drawCalls;
        ++stats_.quads;
        return true;
    }
    SDL_Surface* from = pixelsSurface(texture);
    if (!from) return false;
    SDL_RenderFlush(renderer_);  // what SDL has queued lies below
    if (clips_.empty()) {
        SDL_SetClipRect(target_, nullptr);
    } else {
        const SDL_Rect clip{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_SetClipRect(target_, &clip);
    }
    SDL_SetSurfaceColorMod(from, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(from, tint.a);
    if (scaled)
        SDL_BlitScaled(from, &src, target_, &dst);
    else
        SDL_BlitSurface(from, &src, target_, &dst);
    // SDL sets the surface's clip again before it draws on it.
    SDL_SetClipRect(target_, nullptr);
    ++stats_.drawCalls;
    ++stats_.quads;
    return true;
}

// A scaled copy from the texture's own pixels straight onto the frame, nearest texel (the
// texel under each pixel's centre, in SDL's 16.16 steps): bands of rows of the visible part
// are sampled into a small picture and blitted by SDL as a plain copy, which blends several
// times faster than SDL's scaling blitter and needs no scaled copy of the whole picture.
bool SdlRenderer::blendScaled(const Texture2D& texture, const SDL_Rect& src, const SDL_Rect& dst,
                              Color4B tint) {
    SDL_Rect shown;
    if (!visiblePart(dst, shown)) return true;
    const uint64_t stepX = (uint64_t(src.w) << 16) / uint64_t(dst.w);
    const uint64_t stepY = (uint64_t(src.h) << 16) / uint64_t(dst.h);
    columns_.resize(size_t(shown.w));
    for (int i = 0; i < shown.w; ++i)
        columns_[size_t(i)] =
            uint32_t(src.x) + uint32_t((stepX / 2 + uint64_t(shown.x - dst.x + i) * stepX) >> 16);
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(texture.getPixels().data());
    const size_t rowTexels = size_t(texture.getPixelsWide());
    const uint32_t* columns = columns_.data();
    const int width = shown.w;
    // An enlarged picture samples some texture rows twice running: such a row is copied
    // from the last one sampled rather than sampled again.
    const uint32_t* lastRow = nullptr;
    const uint32_t* lastOut = nullptr;
    return blitInBands(shown, tint, [&](uint32_t* out, int y) {
        const uint32_t* row =
            texels + (size_t(src.y) + size_t((stepY / 2 + uint64_t(y - dst.y) * stepY) >> 16)) * rowTexels;
        if (row == lastRow) {
            if (out != lastOut) std::memcpy(out, lastOut, size_t(width) * sizeof(uint32_t));
        } else {
            for (int i = 0; i < width; ++i) out[i] = row[columns[i]];
        }
        lastRow = row;
        lastOut = out;
    });
}

// The part of `box` that shows: inside the frame and the clip. False when nothing does.
bool SdlRenderer::visiblePart(const SDL_Rect& box, SDL_Rect& shown) const {
    SDL_Rect area{0, 0, target_->w, target_->h};
    if (!clips_.empty()) {
        const SDL_Rect clip{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        if (!SDL_IntersectRect(&area, &clip, &area)) return false;
    }
    return SDL_IntersectRect(&box, &area, &shown) == SDL_TRUE;
}

// Fills `shown` (already cut to the frame and the clip) row by row with `fillRow(out, y)`,
// which writes the shown.w pixels of frame row y, in bands of rows that SDL blends onto the
// frame as plain copies with `tint`.
bool SdlRenderer::blitInBands(const SDL_Rect& shown, Color4B tint,
                              const std::function<void(uint32_t*, int)>& fillRow) {
    if (writesFrameDirectly()) {
        // One row at a time, blended onto the frame as SDL would blend the band.
        band_.resize(size_t(shown.w));
        SDL_RenderFlush(renderer_);  // what SDL has queued lies below
        for (int y = shown.y; y < shown.y + shown.h; ++y) {
            fillRow(band_.data(), y);
            blend::rowOver(frameRow(y) + shown.x, band_.data(), shown.w, tint);
        }
        ++stats_.drawCalls;
        ++stats_.quads;
        return true;
    }
    constexpr int kBandRows = 32;
    band_.resize(size_t(shown.w) * kBandRows);
    SDL_Surface* band = SDL_CreateRGBSurfaceWithFormatFrom(band_.data(), shown.w, kBandRows, 32, shown.w * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!band) return false;
    SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(band, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(band, tint.a);
    SDL_RenderFlush(renderer_);         // what SDL has queued lies below
    SDL_SetClipRect(target_, nullptr);  // the band is cut to the clip already
    for (int top = 0; top < shown.h; top += kBandRows) {
        const int rows = std::min(kBandRows, shown.h - top);
        for (int j = 0; j < rows; ++j) fillRow(band_.data() + size_t(j) * size_t(shown.w), shown.y + top + j);
        SDL_Rect from{0, 0, shown.w, rows}, to{shown.x, shown.y + top, shown.w, rows};
        SDL_BlitSurface(band, &from, target_, &to);
    }
    SDL_FreeSurface(band);
    ++stats_.drawCalls;
    ++stats_.quads;
    return true;
}

bool SdlRenderer::cutToVisible(SDL_Rect& src, SDL_FRect& dst) const {
    // The frame only: SDL cuts a scaled copy at a clip itself, and keeps its proportions.
    const float x0 = 0, y0 = 0, x1 = float(width_), y1 = float(height_);
    if (dst.x >= x0 && dst.y >= y0 && dst.x + dst.w <= x1 && dst.y + dst.h <= y1) return true;
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
    const float sx = dst.w / float(src.w), sy = dst.h / float(src.h);  // pixels per texel
    // Whole texels only, so the cut copy samples the picture where the whole one would.
    const int cutLeft = std::max(0, int(std::floor((x0 - dst.x) / sx)));
    const int cutTop = std::max(0, int(std::floor((y0 - dst.y) / sy)));
    const int cutRight = std::max(0, int(std::floor((dst.x + dst.w - x1) / sx)));
    const int cutBottom = std::max(0, int(std::floor((dst.y + dst.h - y1) / sy)));
    if (cutLeft + cutRight >= src.w || cutTop + cutBottom >= src.h) return false;
    dst.x += float(cutLeft) * sx;
    dst.y += float(cutTop) * sy;
    dst.w -= float(cutLeft + cutRight) * sx;
    dst.h -= float(cutTop + cutBottom) * sy;
    src.x += cutLeft;
    src.y += cutTop;
    src.w -= cutLeft + cutRight;
    src.h -= cutTop + cutBottom;
    return true;
}

// A whole picture (or atlas frame) turned about its centre, not mirrored: SDL's software
// copy with an angle turns it into a new surface and blends that, about twice as fast as
// its triangle filler blends the same two triangles.
bool SdlRenderer::copyTurned(const Texture2D& texture, const Vec2 (&c)[4], const Vec2 (&uv)[4],
                             Color4B tint) {
    // The picture's plain layout: bottom left, bottom right, top right, top left.
    if (!(same(uv[0].x, uv[3].x) && same(uv[1].x, uv[2].x) && same(uv[0].y, uv[1].y) &&
          same(uv[2].y, uv[3].y)))
        return false;
    if (!(uv[1].x > uv[0].x && uv[0].y > uv[3].y)) return false;
    const Vec2 across = c[1] - c[0], down = c[0] - c[3];  // screen vectors of the picture's axes
    const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    if (w < 1 || h < 1) return false;
    // A rectangle (axes at right angles) turned the way the picture's own axes turn (y down).
    if (std::fabs(across.x * down.x + across.y * down.y) > 1e-3f * w * h) return false;
    if (across.x * down.y - across.y * down.x <= 0) return false;
    const float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
    SDL_Rect src{int(std::lround(uv[0].x * tw)), int(std::lround(uv[3].y * th)),
                 int(std::lround((uv[1].x - uv[0].x) * tw)), int(std::lround((uv[0].y - uv[3].y) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    const Vec2 centre = (c[0] + c[1] + c[2] + c[3]) / 4;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const double angle = std::atan2(double(across.y), double(across.x)) * 180.0 / M_PI;
    flush();
    if (clipIsEmpty()) return true;
    if (target_ && blendTurned(texture, src, c[3], across, down, tint)) return true;
    if (SDL_Texture* tex = textureFor(texture)) copyTinted(tex, src, dst, angle, SDL_FLIP_NONE, tint);
    return true;
}

// A turned copy from the texture's own pixels straight onto the frame, nearest texel (the
// texel under each pixel's centre): the turned picture's bounding box, cut to the frame and
// the clip, is sampled in bands of rows into a small picture, transparent outside the
// picture, and blitted by SDL as a plain copy. SDL's own turned copy needs an SDL texture of
// the picture and a turned copy of it each frame: a slowly turning light behind a pop-up
// cost three copies of its picture.
bool SdlRenderer::blendTurned(const Texture2D& texture, const SDL_Rect& src, const Vec2& topLeft,
                              const Vec2& across, const Vec2& down, Color4B tint) {
    // Screen offset from the top left corner = s * across + t * down, s and t in [0, 1).
    const double det = double(across.x) * down.y - double(across.y) * down.x;
    if (std::fabs(det) < 1e-6) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > texture.getPixelsWide() ||
        src.y + src.h > texture.getPixelsHigh())
        return false;                                    // SDL cuts such a copy to the picture
    const double sx = down.y / det, sy = -down.x / det;  // ds per pixel right, per pixel down
    const double tx = -across.y / det, ty = across.x / det;
    const Vec2 far = topLeft + across + down;
    const float minX = std::min({topLeft.x, topLeft.x + across.x, topLeft.x + down.x, far.x});
    const float maxX = std::max({topLeft.x, topLeft.x + across.x, topLeft.x + down.x, far.x});
    const float minY = std::min({topLeft.y, topLeft.y + across.y, topLeft.y + down.y, far.y});
    const float maxY = std::max({topLeft.y, topLeft.y + across.y, topLeft.y + down.y, far.y});
    const SDL_Rect box{int(std::floor(minX)), int(std::floor(minY)),
                       int(std::ceil(maxX)) - int(std::floor(minX)),
                       int(std::ceil(maxY)) - int(std::floor(minY))};
    SDL_Rect shown;
    if (!visiblePart(box, shown)) return true;
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(texture.getPixels().data());
    const size_t rowTexels = size_t(texture.getPixelsWide());
    const double w = src.w, h = src.h;
    return blitInBands(shown, tint, [&](uint32_t* out, int y) {
        const double px = shown.x + 0.5 - topLeft.x, py = y + 0.5 - topLeft.y;
        double s = sx * px + sy * py, t = tx * px + ty * py;
        for (int i = 0; i < shown.w; ++i, s += sx, t += tx) {
            if (s < 0 || s >= 1 || t < 0 || t >= 1) {
                out[i] = 0;
                continue;
            }
            const int u = std::min(src.w - 1, int(s * w)), v = std::min(src.h - 1, int(t * h));
            out[i] = texels[size_t(src.y + v) * rowTexels + size_t(src.x + u)];
        }
    });
}

// An upright rectangle of colour as one filled rectangle: SDL's software triangle filler
// takes about five times as long for the two triangles of a screen-sized dimming layer.
bool SdlRenderer::fillUpright(const Vec2 (&c)[4], Color4B color) {
    if (!axisAligned(c)) return false;
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // The pixels whose centres lie inside, as the triangles would cover them.
    const int x0 = int(std::lround(minX)), x1 = int(std::lround(maxX));
    const int y0 = int(std::lround(minY)), y1 = int(std::lround(maxY));
    flush();
    if (x1 <= x0 || y1 <= y0 || clipIsEmpty()) return true;
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (writesFrameDirectly()) {
        SDL_Rect shown;
        if (!visiblePart(r, shown)) return true;
        SDL_RenderFlush(renderer_);  // what SDL has queued lies below
        for (int y = shown.y; y < shown.y + shown.h; ++y)
            blend::rowFill(frameRow(y) + shown.x, shown.w, color);
        ++stats_.drawCalls;
        ++stats_.quads;
        return true;
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &r);
    ++stats_.drawCalls;
    ++stats_.quads;
    return true;
}

// Software frames of the usual formats are blended by PixelBlend's rows, which write what
// SDL's blitters and fills would, faster; other formats go through SDL.
bool SdlRenderer::writesFrameDirectly() const {
    return target_ && !SDL_MUSTLOCK(target_) && blend::frameFormatSupported(target_->format->format);
}

uint32_t* SdlRenderer::frameRow(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                       size_t(y) * size_t(target_->pitch));
}

bool SdlRenderer::clipIsEmpty() const {
    return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

void SdlRenderer::drawRect(const Rect& dest, const AffineTransform& toWorld, Color4B color) {
    if (color.a == 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
    Vec2 c[4] = {toPixels(toWorld, {dest.getMinX(), dest.getMinY()}),
                 toPixels(toWorld, {dest.getMaxX(), dest.getMinY()}),
                 toPixels(toWorld, {dest.getMaxX(), dest.getMaxY()}),
                 toPixels(toWorld, {dest.getMinX(), dest.getMaxY()})};
    if (!hardware_ && fillUpright(c, color)) return;
    Vec2 uv[4] = {};
    queueQuad(nullptr, c, uv, color);
}

// ---------------------------------------------------------------- clipping

void SdlRenderer::pushClip(const Rect& rect, const AffineTransform& toWorld) {
    flush();
    Vec2 p[4] = {toPixels(toWorld, {rect.getMinX(), rect.getMinY()}),
                 toPixels(toWorld, {rect.getMaxX(), rect.getMinY()}),
                 toPixels(toWorld, {rect.getMaxX(), rect.getMaxY()}),
                 toPixels(toWorld, {rect.getMinX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // Pixels whose centres lie inside belong to the clip.
    int x0 = int(std::lround(minX)), x1 = int(std::lround(maxX));
    int y0 = int(std::lround(minY)), y1 = int(std::lround(maxY));
    int bx0 = 0, by0 = 0, bx1 = width_, by1 = height_;
    if (!clips_.empty()) {
        const ClipRect& c = clips_.back();
        bx0 = c.x;
        by0 = c.y;
        bx1 = c.x + c.w;
        by1 = c.y + c.h;
    }
    x0 = std::max(x0, bx0);
    y0 = std::max(y0, by0);
    x1 = std::min(x1, bx1);
    y1 = std::min(y1, by1);
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ClipRect& c = clips_.back();
    // An empty clip draws nothing; flush() skips it, as SDL would treat it as "no clip".
    if (c.w <= 0 || c.h <= 0) return;
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace qv
