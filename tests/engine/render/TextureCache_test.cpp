#include "engine/render/TextureCache.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "RenderTestSupport.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

using TextureCacheTest = RenderTest;

bool g_inFrame = false;

// Runs frames until `done` or a generous number of frames has passed (the loader thread
// decodes in the background; between frames the test yields to it briefly).
template <class Pred>
void runFramesUntil(Pred done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        g_inFrame = true;
        Director::getInstance()->mainLoop(0.025f);
        g_inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(TextureCacheTest, DecodesRgbaRowsFromTheTopAndCachesByResolvedPath) {
    writePng("fonts/corner.png", 4, 3, [](int x, int y) {
        return x == 0 && y == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 128);
    });
    Texture2D* t = TextureCache::getInstance().addImage("corner.png");  // through the search path
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 4);
    EXPECT_EQ(t->getPixelsHigh(), 3);
    EXPECT_EQ(t->pixelAt(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(t->pixelAt(3, 2), Color4B(0, 0, 255, 128));
    // Another name for the same file gives the same texture.
    EXPECT_EQ(TextureCache::getInstance().addImage("fonts/corner.png"), t);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("corner.png"), t);
}

TEST_F(TextureCacheTest, SpritesFindImagesThroughTheImageSource) {
    writePng("xiaoyuanshudiban.png", 6, 8, Color4B(1, 2, 3, 255));
    Sprite* s = Sprite::create("xiaoyuanshudiban.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 8));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_TRUE(logged("missing.png"));
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesAreNullAndLogged) {
    writeFile("broken.png", "this is not a png");
    EXPECT_EQ(TextureCache::getInstance().addImage("nowhere.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage("broken.png"), nullptr);
    EXPECT_TRUE(logged("nowhere.png"));
    EXPECT_TRUE(logged("broken.png"));
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncCallBacksArriveOnlyInsideTheFrameLoopOnTheEngineThread) {
    const int kImages = 19;
    for (int i = 0; i < kImages; ++i)
        writePng("CSBs/img" + std::to_string(i) + ".png", 8, 8, Color4B(uint8_t(i), 0, 0, 255));
    writeFile("CSBs/broken.png", "garbage");
    const auto engineThread = std::this_thread::get_id();
    int loaded = 0, failed = 0;
    std::vector<std::string> order;
    bool wrongThread = false, outsideLoop = false;
    auto record = [&](const std::string& name) {
        return [&, name](Texture2D* t) {
            if (std::this_thread::get_id() != engineThread) wrongThread = true;
            if (!g_inFrame) outsideLoop = true;
            (t ? loaded : failed)++;
            order.push_back(name);
        };
    };
    auto& cache = TextureCache::getInstance();
    for (int i = 0; i < kImages; ++i)
        cache.addImageAsync("CSBs/img" + std::to_string(i) + ".png", record("img"));
    cache.addImageAsync("CSBs/missing.png", record("missing"));
    cache.addImageAsync("CSBs/broken.png", record("broken"));
    cache.addImageAsync("CSBs/img3.png", record("again"));  // shares the first decode
    EXPECT_EQ(cache.getPendingAsyncCount(), size_t(kImages + 3));

    // However long the loader takes, nothing is handed back outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(loaded + failed, 0);

    runFramesUntil([&] { return loaded + failed == kImages + 3; });
    EXPECT_EQ(loaded, kImages + 1);
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(outsideLoop);
    EXPECT_EQ(std::count(order.begin(), order.end(), "again"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "missing"), 1);
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
    EXPECT_TRUE(logged("CSBs/missing.png"));
    EXPECT_TRUE(logged("broken.png"));
    EXPECT_EQ(cache.getTextureCount(), size_t(kImages));
    EXPECT_NE(cache.getTextureForKey("CSBs/img18.png"), nullptr);
}

TEST_F(TextureCacheTest, CachedImageAskedAsynchronouslyStillAnswersAtTheNextFrame) {
    writePng("ditu.png", 2, 2, Color4B(9, 9, 9, 255));
    Texture2D* t = TextureCache::getInstance().addImage("ditu.png");
    ASSERT_NE(t, nullptr);
    Texture2D* got = nullptr;
    int calls = 0;
    TextureCache::getInstance().addImageAsync("ditu.png", [&](Texture2D* tex) {
        got = tex;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    Director::getInstance()->mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, t);
    Director::getInstance()->mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, CallBackMayAskForTheNextImage) {
    // The loading screen's pattern: each completion may start more work.
    for (int i = 0; i < 3; ++i) writePng("chain" + std::to_string(i) + ".png", 2, 2, Color4B(0, 0, 0, 255));
    int done = 0;
    std::function<void(Texture2D*)> next = [&](Texture2D* t) {
        EXPECT_NE(t, nullptr);
        if (++done < 3)
            TextureCache::getInstance().addImageAsync("chain" + std::to_string(done) + ".png", next);
    };
    TextureCache::getInstance().addImageAsync("chain0.png", next);
    runFramesUntil([&] { return done == 3; });
    EXPECT_EQ(done, 3);
}

TEST_F(TextureCacheTest, DirectorResetDropsPendingCallBacks) {
    writePng("late.png", 2, 2, Color4B(0, 0, 0, 255));
    bool called = false;
    TextureCache::getInstance().addImageAsync("late.png", [&](Texture2D*) { called = true; });
    Director::reset();
    EXPECT_EQ(TextureCache::getInstance().getPendingAsyncCount(), 0u);
    Director::getInstance()->setFrameSize(100, 100);
    // A new request after the reset is served normally.
    int calls = 0;
    TextureCache::getInstance().addImageAsync("late.png", [&](Texture2D* t) {
        EXPECT_NE(t, nullptr);
        ++calls;
    });
    runFramesUntil([&] { return calls == 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(called);
}

// A screen's small pictures are decoded ahead on the loader thread; big ones (which the
// periodic let-go would drop before use), files that are not PNGs and missing ones are not.
TEST_F(TextureCacheTest, PrefetchDecodesSmallPicturesAheadAndOnlyOnce) {
    TextureCache& cache = TextureCache::getInstance();
    writePng("small.png", 8, 8, Color4B(1, 2, 3, 255));
    writePng("big.png", 300, 300, Color4B(1, 2, 3, 255));  // 360 KB decoded
    writeFile("text.png", "not a picture at all, but long enough to have a header");
    EXPECT_TRUE(cache.prefetch("small.png"));
    EXPECT_FALSE(cache.prefetch("small.png"));  // under way
    EXPECT_FALSE(cache.prefetch("big.png"));
    EXPECT_TRUE(cache.prefetch("big.png", 512 * 1024));
    EXPECT_FALSE(cache.prefetch("text.png"));
    EXPECT_FALSE(cache.prefetch("missing.png"));
    runFramesUntil([&] { return cache.getTextureForKey("small.png") && cache.getTextureForKey("big.png"); });
    EXPECT_NE(cache.getTextureForKey("small.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("text.png"), nullptr);
    EXPECT_FALSE(cache.prefetch("small.png"));  // cached
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
}

// A screen that needs a picture now which the loader was asked for (a prefetch on a
// button's touch-down) takes it from the loader, whether the request is still queued,
// being decoded or decoded: each file is decoded once, and the waiting call-backs get the
// texture the screen got, once each, at the next frame.
TEST_F(TextureCacheTest, PictureNeededNowIsTakenFromTheLoaderNotDecodedTwice) {
    TextureCache& cache = TextureCache::getInstance();
    const int kImages = 12;
    for (int i = 0; i < kImages; ++i)
        writePng("plate" + std::to_string(i) + ".png", 256, 256, Color4B(uint8_t(i), 1, 2, 255));
    writeFile("torn.png", "garbage");
    std::vector<Texture2D*> answered(kImages + 1, nullptr);
    std::vector<int> calls(kImages + 1, 0);
    const size_t before = imageFileDecodes();
    for (int i = 0; i <= kImages; ++i)
        cache.addImageAsync(i < kImages ? "plate" + std::to_string(i) + ".png" : "torn.png",
                            [&, i](Texture2D* t) {
                                answered[size_t(i)] = t;
                                ++calls[size_t(i)];
                            });
    // The last is still queued, the first is being decoded or done.
    std::vector<Texture2D*> now;
    for (int i : {kImages - 1, 0, 5, kImages / 2})
        now.push_back(cache.addImage("plate" + std::to_string(i) + ".png"));
    EXPECT_EQ(cache.addImage("torn.png"), nullptr);
    EXPECT_TRUE(logged("torn.png"));
    runFramesUntil([&] { return cache.getPendingAsyncCount() == 0; });
    EXPECT_EQ(imageFileDecodes() - before, size_t(kImages + 1)) << "each file once";
    int k = 0;
    for (int i : {kImages - 1, 0, 5, kImages / 2}) {
        ASSERT_NE(now[size_t(k)], nullptr);
        EXPECT_EQ(answered[size_t(i)], now[size_t(k++)]) << "plate" << i;
    }
    for (int i = 0; i <= kImages; ++i) EXPECT_EQ(calls[size_t(i)], 1) << i;
    EXPECT_EQ(answered[size_t(kImages)], nullptr);
    EXPECT_EQ(cache.getTextureCount(), size_t(kImages));
}

// A forked child of a running game (the store's kill tests fork one) has no loader thread,
// since a fork copies only the forking thread: its requests, the ones queued before the
// fork among them, are still decoded (on the thread that asks) and answered.
TEST_F(TextureCacheTest, AForkedChildStillLoads) {
    TextureCache& cache = TextureCache::getInstance();
    for (int i = 0; i < 6; ++i)
        writePng("fork" + std::to_string(i) + ".png", 128, 128, Color4B(1, 2, 3, 255));
    cache.addImageAsync("fork0.png", nullptr);
    ASSERT_TRUE(cache.waitForDecodes(5.0));  // the loader thread is running
    for (int i = 1; i < 5; ++i) cache.addImageAsync("fork" + std::to_string(i) + ".png", nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator is not safe to fork while another thread allocates: under
    // it the loader finishes first, and the child starts from an idle loader.
    ASSERT_TRUE(cache.waitForDecodes(5.0));
#endif
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int answered = 0;
        cache.addImageAsync("fork5.png", [&](Texture2D* t) { answered += t ? 1 : 0; });
        const bool decoded = cache.waitForDecodes(5.0);
        runFramesUntil([&] { return answered == 1 && cache.getPendingAsyncCount() == 0; }, 400);
        bool all = true;
        for (int i = 0; i < 6; ++i) all = all && cache.getTextureForKey("fork" + std::to_string(i) + ".png");
        ::_exit(decoded && answered == 1 && all ? 0 : 1);
    }
    int status = -1;
    for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!WIFEXITED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the child hung waiting for a loader it does not have";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    runFramesUntil([&] { return cache.getPendingAsyncCount() == 0; });
}

// What the screens left behind goes; what is shown, what is small and what is kept
// resident for screens to come stays, and a dropped picture loads again when asked.
TEST_F(TextureCacheTest, UnusedTexturesGoExceptTheShownTheSmallAndTheResident) {
    TextureCache& cache = TextureCache::getInstance();
    for (const char* name : {"shown.png", "left.png", "kept.png"})
        writePng(name, 64, 64, Color4B(5, 6, 7, 255));
    writePng("tiny.png", 4, 4, Color4B(5, 6, 7, 255));
    cache.keepResident("kept.png");
    RefPtr<Sprite> shown(Sprite::create("shown.png"));
    ASSERT_TRUE(shown);
    for (const char* name : {"left.png", "kept.png", "tiny.png"}) ASSERT_NE(cache.addImage(name), nullptr);
    AutoreleasePool::instance().drain();

    EXPECT_EQ(cache.removeUnusedTextures(64 * 64 * 4), 1u);
    EXPECT_EQ(cache.getTextureForKey("left.png"), nullptr);
    for (const char* name : {"shown.png", "kept.png", "tiny.png"})
        EXPECT_NE(cache.getTextureForKey(name), nullptr) << name;
    EXPECT_EQ(shown->getTexture(), cache.getTextureForKey("shown.png"));

    Texture2D* again = cache.addImage("left.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixelAt(1, 1), Color4B(5, 6, 7, 255));
    AutoreleasePool::instance().drain();
    // With no size floor the small one goes too; the shown and the resident stay.
    EXPECT_EQ(cache.removeUnusedTextures(), 2u);  // tiny.png and left.png again
    EXPECT_EQ(cache.getTextureCount(), 2u);
}

}  // namespace
}  // namespace qv::test
