// The SDL2 renderer: draws a visited scene graph into a window or an off-screen picture.
// Making one installs the caches' image source for sprites unless another is installed.
// It owns its SDL_Renderer (and, off screen, the surface it draws on). On a GPU it keeps a
// copy of each texture it has drawn, keyed by Texture2D id and refreshed when the texture's
// version changes; copies unused for a while are dropped. In software the pictures drawn
// upright or turned (nearly all of them) are blitted or sampled from the texture's own
// pixels, so a picture is in memory once; only mirrored or skewed ones get a copy, for a
// few frames.
//
// Checklist
//   [x] textured quads with any 2D affine transform (x and y scale, rotation, skew),
//       drawn as two triangles each (SDL_RenderGeometry); atlas frames stored rotated
//   [x] solid rectangles (same path, no texture)
//   [x] opacity and colour tint: the vertex colour modulates the texture, alpha blending
//   [x] clipping: nested clips intersect; each clip is the pixel bounding box of its
//       transformed rectangle (exact for unrotated clips, which is what scroll views use)
//   [x] hardware renderer for a window when one is available, else SDL's software renderer
//       (which one SDL made is asked, not assumed: SDL_RENDER_DRIVER=software gives software)
//   [x] a window's frame drawn and presented only when its FrameSignature changes
//       (drawFrameIfChanged); a whole frame read back before it is presented (drawFrame)
//   [x] off-screen target (software, no display needed) and reading its pixels back
//   [x] design units (y up, origin bottom left) to pixels (y down) by the content scale:
//       the director's, unless set
//   [x] consecutive quads of one texture and one clip go out as one draw call
//   [ ] rotated clips (a clip's bounding box is used, not its rotated outline)
//   [ ] blend modes other than normal alpha blending (additive, premultiplied)
//   [x] linear filtering on hardware, nearest pixel in software
//   [ ] shaders, render targets inside the scene graph, stencil masks
//
//   auto r = SdlRenderer::createOffscreen(800, 1280);
//   r->beginFrame();
//   r->drawScene(Director::getInstance()->getRunningScene());
//   std::vector<uint8_t> rgba = r->readPixels();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace qv {

class SdlRenderer : public RenderQueue {
public:
    // For a window: hardware accelerated when available and wanted, otherwise software.
    // Null (with a log line) when SDL can make neither.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool preferHardware = true);
    // An off-screen picture of widthPx × heightPx drawn in software; needs no display.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPx, int heightPx);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    [[nodiscard]] bool isHardware() const { return hardware_; }
    [[nodiscard]] bool isOffscreen() const { return surface_ != nullptr; }
    // The output size in pixels (a window's drawable size is read at each beginFrame).
    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }
    // Pixels per design unit. 0 (the default) follows the director's content scale.
    void setContentScale(float pixelsPerUnit) { fixedScale_ = pixelsPerUnit; }
    [[nodiscard]] float getContentScale() const { return scale_; }

    // A frame: clear, draw one or more trees, then present (a window) or read back.
    void beginFrame(Color4B clear = Color4B(0, 0, 0, 255));
    void drawScene(Node* root);
    void endFrame();
    // What has been drawn, RGBA rows from the top (width × height × 4 bytes).
    [[nodiscard]] std::vector<uint8_t> readPixels();

    // A whole frame of `root`: clear, draw, read the pixels back into `readBack` when given
    // (before presenting, so a window's shot is the frame it shows), then present. The
    // renderer remembers what the frame showed.
    void drawFrame(Node* root, Color4B clear = Color4B(0, 0, 0, 255),
                   std::vector<uint8_t>* readBack = nullptr);
    // The same, only when the frame would differ from the one last drawn by drawFrame: its
    // FrameSignature, the output size, the scale or the clear colour changed, or
    // invalidate() was called. True when it drew. A static screen then costs a visit of
    // the tree a frame, not a draw and a present.
    bool drawFrameIfChanged(Node* root, Color4B clear = Color4B(0, 0, 0, 255));
    // The next drawFrameIfChanged draws whatever the scene (the window lost its contents).
    void invalidate() { shownValid_ = false; }
    [[nodiscard]] uint64_t getFramesDrawn() const { return framesDrawn_; }
    [[nodiscard]] uint64_t getFramesSkipped() const { return framesSkipped_; }

    struct Stats {
        int drawCalls = 0;  // SDL_RenderGeometry calls in the last frame
        int quads = 0;      // quads queued in the last frame
        int uploads = 0;    // textures created or refreshed in the last frame
    };
    [[nodiscard]] const Stats& getStats() const { return stats_; }
    // Copies of textures held for drawing (not the plain blits of software, which copy nothing).
    [[nodiscard]] size_t getCachedTextureCount() const { return textures_.size(); }
    [[nodiscard]] SDL_Renderer* getSdlRenderer() const { return renderer_; }

    // RenderQueue
    void drawTexture(const Texture2D& texture, const Rect& texRect, bool rotated, const Rect& dest,
                     const AffineTransform& toWorld, Color4B tint) override;
    void drawRect(const Rect& dest, const AffineTransform& toWorld, Color4B color) override;
    void pushClip(const Rect& rect, const AffineTransform& toWorld) override;
    void popClip() override;

private:
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };

    SdlRenderer() = default;
    SDL_Texture* textureFor(const Texture2D& texture);
    bool copyUpright(const Texture2D& texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color4B tint);
    void copyTinted(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip,
                    Color4B tint);
    bool copyTurned(const Texture2D& texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color4B tint);
    bool blitFromPixels(const Texture2D& texture, SDL_Rect src, const SDL_FRect& dst, Color4B tint);
    SDL_Surface* pixelsSurface(const Texture2D& texture);
    bool blendScaled(const Texture2D& texture, const SDL_Rect& src, const SDL_Rect& dst, Color4B tint);
    bool visiblePart(const SDL_Rect& box, SDL_Rect& shown) const;
    bool blitInBands(const SDL_Rect& shown, Color4B tint, const std::function<void(uint32_t*, int)>& fillRow);
    bool blendTurned(const Texture2D& texture, const SDL_Rect& src, const Vec2& topLeft, const Vec2& across,
                     const Vec2& down, Color4B tint);
    bool fillUpright(const Vec2 (&corners)[4], Color4B color);
    [[nodiscard]] bool clipIsEmpty() const;
    [[nodiscard]] bool writesFrameDirectly() const;
    [[nodiscard]] uint32_t* frameRow(int y) const;
    bool cutToVisible(SDL_Rect& src, SDL_FRect& dst) const;
    void queueQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color4B color);
    void flush();
    void applyClip();
    [[nodiscard]] Vec2 toPixels(const AffineTransform& toWorld, Vec2 p) const;
    void updateScale();
    [[nodiscard]] uint64_t frameKey(Node* root, Color4B clear);
    void drawKeyedFrame(uint64_t key, Node* root, Color4B clear, std::vector<uint8_t>* readBack);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off screen only
    SDL_Surface* target_ = nullptr;   // software: what the renderer draws on (not owned)
    SDL_Window* window_ = nullptr;    // not owned
    bool hardware_ = false;
    int width_ = 0, height_ = 0;
    float fixedScale_ = 0;
    float scale_ = 1;

    std::unordered_map<uint64_t, CachedTexture> textures_;
    // Software only: surfaces over textures' own pixels (no copy), keyed by Texture2D id. A
    // surface is used only while its texture's pixels are where and what they were.
    struct PixelsSurface {
        SDL_Surface* surface = nullptr;
        const uint8_t* pixels = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, PixelsSurface> pixelSurfaces_;
    // blendScaled: the texture column of each pixel column, and the band of sampled rows
    // (blendTurned's too).
    std::vector<uint32_t> columns_, band_;
    uint64_t frame_ = 0;
    std::vector<ClipRect> clips_;

    // The batch being gathered: quads of one texture (or none) under the current clip.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    Stats stats_;

    // What the last drawFrame showed, for drawFrameIfChanged.
    uint64_t shownKey_ = 0;
    const Node* lastRoot_ = nullptr;  // compared only: the scene of the last frame drawn
    bool sceneChanged_ = false;
    bool shownValid_ = false;
    uint64_t framesDrawn_ = 0, framesSkipped_ = 0;
};

}  // namespace qv
