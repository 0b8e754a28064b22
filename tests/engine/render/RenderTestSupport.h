// Shared set-up of the render tests: a fresh resource folder in a temporary directory, a
// 100 × 100 design drawn 1:1, the caches emptied, no display needed. Helpers write tiny
// PNGs and capture a tree into pixels for probing (tests/support/Pictures.h).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFont.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/Pictures.h"
#include "tests/support/Printers.h"

namespace qv::test {

namespace fs = std::filesystem;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("qv_render_" + std::string(info->test_suite_name()) + "_" +
                                            info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        FileUtils::getInstance().setResourceRoot(root.string());
        FileUtils::getInstance().setSearchPaths({"fonts"});
        FileUtils::getInstance().purgeCachedEntries();
        Director::reset();
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(100, 100, ResolutionPolicy::FixedWidth);
        d->setFrameSize(100, 100);
        RenderImageSource::install();
        setLogToStderr(false);
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) logLines.push_back(line);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        setLogToStderr(true);
        Director::reset();
        purgeRenderCaches();
        AutoreleasePool::instance().drain();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A w × h PNG at root/name whose pixels come from fn(x, y) (y from the top), or of one
    // colour; returns its full path.
    template <class Fn>
    std::string writePng(const std::string& name, int w, int h, Fn fn) {
        EXPECT_TRUE(test::writePng(root / name, w, h, fn)) << name;
        return (root / name).string();
    }
    void writeFile(const std::string& name, const std::string& text) {
        fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A system font copied to the name the game uses.
    bool installFont(const std::string& name) { return installSystemFont(root, name); }

    // A scene of the whole design holding `child`, drawn into a 100 × 100 picture.
    Image capture(Node* content, Color4B clear = Color4B(0, 0, 0, 255), int w = 100, int h = 100) {
        RefPtr<Node> keep(content);
        if (content->getParent()) content->removeFromParentAndCleanup(false);
        Scene* scene = Scene::create();
        scene->addChild(content);
        Image img;
        EXPECT_TRUE(renderSceneToImage(scene, w, h, img, clear));
        return img;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root;
    std::vector<std::string> logLines;
};

}  // namespace qv::test
