// Shared set-up of the layout tests: a fresh resource folder in a temporary directory
// (holding a copy of data/ and the pictures the tests write), a running 800 × 1280 scene,
// the 40 fps clock, the caches emptied, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/SkeletalAnimationManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/Pictures.h"

namespace qv::test {

namespace fs = std::filesystem;

// Base of the layout fixtures. Much of the engine's state sits in singletons that outlive a test,
// so SetUp and TearDown both empty them; a derived SetUp must call this one before it writes files
// or touches the scene.
class LayoutTest : public ::testing::Test {
protected:
    // One frame at 40 a second: 1 / 40 = 0.025 s. The Director's interval and the step in tick()
    // both use it.
    static constexpr float kTick = 0.025f;

    void SetUp() override {
        // The dummy driver lets SDL start on a machine without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run in parallel processes out
        // of each other's folders.
        root = fs::temp_directory_path() / ("qv_layout_" + std::string(info->test_suite_name()) + "_" +
                                            info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Tests work on a copy, so they may add or overwrite files without changing the source
        // tree.
        fs::copy(fs::path(QV_SOURCE_DIR) / "tests/engine/layout/data", root, fs::copy_options::recursive);
        FileUtils::getInstance().setResourceRoot(root.string());
        FileUtils::getInstance().setSearchPaths({"CSBs", "Animations"});
        FileUtils::getInstance().purgeCachedEntries();
        LayoutReader::purgeCache();
        // The reset comes before getInstance, so that `d` points to the new Director and not to
        // the one just dropped.
        Director::reset();
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        d->setFrameSize(800, 1280);
        d->setAnimationInterval(kTick);
        RenderImageSource::install();
        setLogToStderr(false);
        // The sink captures this fixture and must be removed before it is destroyed. Info lines
        // are left out, so an empty logLines means that nothing was complained about.
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) logLines.push_back(line);
        });
        scene = Scene::create();
        d->runWithScene(scene);
        // Makes the scene current now instead of at the next frame, so tests can add nodes at
        // once.
        d->applyPendingScene();
    }

    void TearDown() override {
        // Goes first, so that nothing logged during the clean-up reaches logLines.
        setLogSink(nullptr);
        setLogToStderr(true);
        // The scene is let go before the caches are emptied, and the pool is drained last to free
        // what was still waiting in it.
        Director::reset();
        LayoutReader::purgeCache();
        SkeletalAnimationManager::getInstance().removeAll();
        purgeRenderCaches();
        AutoreleasePool::instance().drain();
        std::error_code ec;
        // With an error_code a failed removal doesn't throw out of TearDown.
        fs::remove_all(root, ec);
    }

    // Advances the game clock by n frames of 0.025 s.
    static void tick(int n = 1) {
        // The step is fixed and nothing sleeps, so results don't depend on the machine's speed:
        // tick(20) is exactly 0.5 s of game time.
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kTick);
    }

    void writeFile(const std::string& name, const std::string& text) {
        fs::path path = root / name;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the look-up cache is emptied. Parsed documents are not dropped here; a test that
        // rewrites a path calls LayoutReader::purgeCache itself.
        std::ofstream(path, std::ios::binary) << text;
        FileUtils::getInstance().purgeCachedEntries();
    }
    void writePng(const std::string& name, int w, int h, Color4B c) {
        // A failed ASSERT leaves just this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(test::writePng(root / name, w, h, c)) << name;
    }

    // The pictures of data/CSBs/example.csb and its nested gift box.
    void writeExamplePictures() {
        writePng("example/menu.png", 100, 80, Color4B(200, 40, 40, 255));
        writePng("example/menu_on.png", 100, 80, Color4B(240, 80, 80, 255));
        writePng("example/menu_off.png", 100, 80, Color4B(90, 90, 90, 255));
        writePng("example/buttons.png", 128, 64, Color4B(40, 200, 40, 255));
        writePng("example/bar.png", 300, 30, Color4B(250, 200, 0, 255));
        writePng("example/box.png", 120, 100, Color4B(160, 60, 200, 255));
        writePng("example/lid.png", 130, 30, Color4B(220, 120, 250, 255));
    }
    // The atlas picture of data/Animations/jiangli0.plist: a ray and two stars.
    void writeRewardAtlas() { writePng("Animations/jiangli0.png", 64, 32, Color4B(255, 220, 60, 255)); }
    // Lines of the layout reader (pictures and fonts have their own, from their caches).
    size_t layoutLines() const { return countLogged("layout '"); }

    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    size_t countLogged(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    fs::path root;
    Scene* scene = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace qv::test
