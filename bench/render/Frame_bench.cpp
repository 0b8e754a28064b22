// One game frame at 800 × 1280 with 300 transformed sprites (turned, scaled differently in
// x and y, faded and tinted, moving every frame) and 50 labels (TTF and bitmap font):
// drawn by the software renderer, and the same frame headless with no drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;
using namespace qv;

namespace {

// A hexagon-sized picture with soft alpha edges, like the game's cells.
Image hexPicture() {
    Image img;
    img.width = 80;
    img.height = 70;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = std::fabs(float(x) - 40) / 40, dy = std::fabs(float(y) - 35) / 35;
            float inside = 1.0f - std::max(dx * 0.87f + dy * 0.5f, dy);
            uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            p[0] = uint8_t(120 + x);
            p[1] = uint8_t(200 - y);
            p[2] = 90;
            p[3] = uint8_t(std::clamp(inside * 8.0f, 0.0f, 1.0f) * 255);
        }
    return img;
}

// A bitmap font of the digits and '%' on one page of white boxes.
void writeDigitFont(const fs::path& dir) {
    std::ofstream f(dir / "digits.fnt");
    f << "info face=\"digits\" size=32\ncommon lineHeight=36 base=30 scaleW=256 scaleH=64 pages=1\n"
         "page id=0 file=\"digits.png\"\n";
    const std::string chars = "0123456789%";
    for (size_t i = 0; i < chars.size(); ++i)
        f << "char id=" << int(chars[i]) << " x=" << i * 22 << " y=0 width=20 height=30 xoffset=1 yoffset=3"
          << " xadvance=22 page=0\n";
    Image page;
    page.width = 256;
    page.height = 64;
    page.rgba.assign(size_t(page.width) * size_t(page.height) * 4, 255);
    savePNG((dir / "digits.png").string(), page.width, page.height, page.rgba);
}

bool g_spin = true;

struct FrameScene {
    RefPtr<Scene> scene;
    std::vector<Sprite*> sprites;
    std::vector<Label*> labels;
};

FrameScene& sharedScene() {
    static std::unique_ptr<FrameScene> s;
    if (s) return *s;
    s = std::make_unique<FrameScene>();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setLogToStderr(false);
    fs::path dir = QV_BENCH_DATA_DIR;
    fs::create_directories(dir / "fonts");
    writeDigitFont(dir / "fonts");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "fonts/tahoma.ttf",
                  fs::copy_options::overwrite_existing);
    FileUtils::getInstance().setResourceRoot(dir.string());
    FileUtils::getInstance().setSearchPaths({"fonts"});
    RenderImageSource::install();
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    d->setFrameSize(800, 1280);

    Texture2D* hex = TextureCache::getInstance().addImage(hexPicture(), "bench:hex");
    s->scene = Scene::create();
    s->scene->addChild(LayerColor::create(Color4B(30, 40, 70, 255)));
    for (int i = 0; i < 300; ++i) {
        Sprite* sp = Sprite::createWithTexture(hex);
        sp->setPosition(float(40 + (i * 37) % 720), float(40 + (i * 53) % 1200));
        sp->setScale(0.6f + float(i % 7) * 0.1f, 0.5f + float(i % 5) * 0.15f);
        sp->setRotation(float(i * 13 % 360));
        sp->setOpacity(uint8_t(150 + i % 100));
        sp->setColor({uint8_t(255 - i % 80), 255, uint8_t(200 + i % 55)});
        s->scene->addChild(sp);
        s->sprites.push_back(sp);
    }
    for (int i = 0; i < 50; ++i) {
        Label* l = i % 2 == 0 ? Label::createWithTTF("Level " + std::to_string(i + 1), "tahoma.ttf", 28)
                              : Label::createWithBMFont("digits.fnt", std::to_string(i * 5) + "%",
                                                        TextHAlignment::CENTER);
        l->setPosition(float(80 + (i % 5) * 160), float(60 + (i / 5) * 120));
        l->setRotation(float(i % 3) * 5);
        s->scene->addChild(l);
        s->labels.push_back(l);
    }
    // Everything moves every frame, as during a drag or a pop-up's entrance.
    s->scene->schedule(
        [sprites = s->sprites](float) {
            if (g_spin)
                for (Sprite* sp : sprites) sp->setRotation(sp->getRotation() + 1.5f);
        },
        "spin");
    d->runWithScene(s->scene.get());
    d->applyPendingScene();
    AutoreleasePool::instance().drain();
    return *s;
}

void BM_Frame_SoftwareRenderer_800x1280(benchmark::State& state) {
    FrameScene& fs = sharedScene();
    auto renderer = SdlRenderer::createOffscreen(800, 1280);
    Director* d = Director::getInstance();
    d->setDrawHook([&renderer](Scene* scene) {
        renderer->beginFrame();
        renderer->drawScene(scene);
        renderer->endFrame();
    });
    for (auto _ : state) d->mainLoop(0.025f);
    d->setDrawHook(nullptr);
    state.counters["draw_calls"] = renderer->getStats().drawCalls;
    state.counters["quads"] = renderer->getStats().quads;
    benchmark::DoNotOptimize(fs.scene.get());
}
BENCHMARK(BM_Frame_SoftwareRenderer_800x1280)->Unit(benchmark::kMillisecond);

// For comparison: the same frame with every sprite upright (no turn), as most of a board
// is; the software renderer then copies rectangles instead of filling triangles.
void BM_Frame_SoftwareRenderer_800x1280_Upright(benchmark::State& state) {
    FrameScene& fs = sharedScene();
    std::vector<float> turns;
    for (Sprite* sp : fs.sprites) {
        turns.push_back(sp->getRotation());
        sp->setRotation(0);
    }
    g_spin = false;
    auto renderer = SdlRenderer::createOffscreen(800, 1280);
    Director* d = Director::getInstance();
    d->setDrawHook([&renderer](Scene* scene) {
        renderer->beginFrame();
        renderer->drawScene(scene);
        renderer->endFrame();
    });
    for (auto _ : state) d->mainLoop(0.025f);
    d->setDrawHook(nullptr);
    g_spin = true;
    for (size_t i = 0; i < fs.sprites.size(); ++i) fs.sprites[i]->setRotation(turns[i]);
}
BENCHMARK(BM_Frame_SoftwareRenderer_800x1280_Upright)->Unit(benchmark::kMillisecond);

// A w x h picture of gradients, every seventh texel half as opaque, cached under `key`.
Texture2D* picture(int w, int h, uint8_t alpha, const char* key) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + y);
            p[3] = (x + y) % 7 == 0 ? uint8_t(alpha / 2) : alpha;
        }
    return TextureCache::getInstance().addImage(img, key);
}

// A pop-up opening over a screen, as the victory screen does: the screen's 800 x 1280
// picture and its map scaled past the edges (1000 x 1600), the dimming layer, the panel
// growing in and a 560 x 560 ray picture turning behind it. Everything but the rays is
// upright, so the software renderer copies and fills rectangles.
void BM_Frame_SoftwareRenderer_PopupOpening(benchmark::State& state) {
    sharedScene();  // the director and the resource folder
    RefPtr<Scene> scene(Scene::create());
    Sprite* map = Sprite::createWithTexture(picture(800, 1280, 255, "bench:map"));
    map->setPosition(400, 640);
    map->setScale(1.25f);
    scene->addChild(map);
    Sprite* frame = Sprite::createWithTexture(picture(800, 1280, 200, "bench:frame"));
    frame->setPosition(400, 640);
    scene->addChild(frame);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    Sprite* rays = Sprite::createWithTexture(picture(560, 560, 160, "bench:rays"));
    rays->setPosition(400, 800);
    scene->addChild(rays);
    Sprite* panel = Sprite::createWithTexture(picture(640, 820, 255, "bench:panel"));
    panel->setPosition(400, 640);
    scene->addChild(panel);
    float t = 0;
    scene->schedule(
        [rays, panel, &t](float dt) {
            t += dt;
            rays->setRotation(rays->getRotation() + 2);
            panel->setScale(0.9f + 0.15f * std::fabs(std::sin(t)));
        },
        "open");
    Director* d = Director::getInstance();
    RefPtr<Scene> before(d->getRunningScene());
    d->replaceScene(scene.get());
    d->applyPendingScene();
    auto renderer = SdlRenderer::createOffscreen(800, 1280);
    d->setDrawHook([&renderer](Scene* s) {
        renderer->beginFrame();
        renderer->drawScene(s);
        renderer->endFrame();
    });
    for (auto _ : state) d->mainLoop(0.025f);
    d->setDrawHook(nullptr);
    state.counters["draw_calls"] = renderer->getStats().drawCalls;
    d->replaceScene(before.get());
    d->applyPendingScene();
}
BENCHMARK(BM_Frame_SoftwareRenderer_PopupOpening)->Unit(benchmark::kMillisecond);

// A screen fitted to a window of another shape (800 x 1422 pixels for the 800 x 1280 design
// at 0.984 pixels a unit): its full-screen map and frame and ten panels, all drawn slightly
// scaled, frame after frame. The software renderer samples each scaled picture from its own
// pixels.
void BM_Frame_SoftwareRenderer_FittedScreen(benchmark::State& state) {
    sharedScene();  // the director and the resource folder
    constexpr float kScale = 0.984f;
    RefPtr<Scene> scene(Scene::create());
    for (auto [alpha, key] :
         {std::pair<uint8_t, const char*>{255, "bench:fit-map"}, {200, "bench:fit-frame"}}) {
        Sprite* s = Sprite::createWithTexture(picture(800, 1280, alpha, key));
        s->setPosition(400, 711);
        s->setScale(kScale, kScale * 1422 / 1280);  // stretched to the window's height
        scene->addChild(s);
    }
    Texture2D* panel = picture(560, 130, 230, "bench:fit-panel");
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(panel);
        s->setPosition(400, float(120 + 125 * i));
        s->setScale(kScale);
        scene->addChild(s);
    }
    Director* d = Director::getInstance();
    RefPtr<Scene> before(d->getRunningScene());
    d->replaceScene(scene.get());
    d->applyPendingScene();
    auto renderer = SdlRenderer::createOffscreen(800, 1422);
    renderer->setContentScale(1);
    d->setDrawHook([&renderer](Scene* s) {
        renderer->beginFrame();
        renderer->drawScene(s);
        renderer->endFrame();
    });
    for (auto _ : state) d->mainLoop(0.025f);
    d->setDrawHook(nullptr);
    state.counters["draw_calls"] = renderer->getStats().drawCalls;
    d->replaceScene(before.get());
    d->applyPendingScene();
}
BENCHMARK(BM_Frame_SoftwareRenderer_FittedScreen)->Unit(benchmark::kMillisecond);

void BM_Frame_Headless_NoDrawing(benchmark::State& state) {
    FrameScene& fs = sharedScene();
    Director* d = Director::getInstance();
    d->setDrawHook(nullptr);
    for (auto _ : state) d->mainLoop(0.025f);
    benchmark::DoNotOptimize(fs.scene.get());
}
BENCHMARK(BM_Frame_Headless_NoDrawing)->Unit(benchmark::kMicrosecond);

// The frame with a visit into a queue that draws nothing: the cost of walking the tree
// and computing every transform, without pixels.
void BM_Frame_Headless_NullRenderer(benchmark::State& state) {
    FrameScene& fs = sharedScene();
    NullRenderer null;
    Director* d = Director::getInstance();
    d->setDrawHook([&null](Scene* scene) { null.drawScene(scene); });
    for (auto _ : state) d->mainLoop(0.025f);
    d->setDrawHook(nullptr);
    benchmark::DoNotOptimize(fs.scene.get());
}
BENCHMARK(BM_Frame_Headless_NullRenderer)->Unit(benchmark::kMicrosecond);

// Re-rasterising one TTF label, as a coin counter does when its value changes.
void BM_TtfLabel_SetString(benchmark::State& state) {
    FrameScene& fs = sharedScene();
    Label* l = fs.labels[0];
    int n = 0;
    for (auto _ : state) {
        l->setString(std::to_string(++n));
        if (n % 64 == 0) AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_TtfLabel_SetString)->Unit(benchmark::kMicrosecond);

}  // namespace
