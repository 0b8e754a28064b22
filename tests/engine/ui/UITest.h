// Shared fixture of the widget tests: a fresh director with the 800 × 1280 design on an
// 800 × 1280 frame (design units are pixels), 0.025 s frames, one running scene, a
// temporary resource folder, and a player's hands: touches at on-screen design points fed
// through the event dispatcher's host entry points, one frame between the moves of a drag.
// Pictures are solid-colour atlas frames ("red", "green", ...) or PNG files written on
// the fly, so a capture of the scene tells which picture is drawn where.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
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
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"
#include "tests/support/Pictures.h"
#include "tests/support/Printers.h"

namespace qv::test {

namespace fs = std::filesystem;

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};
inline constexpr Color4B kBlack{0, 0, 0, 255};

// What a widget's touch call-back heard, in order.
struct TouchLog {
    std::vector<ui::Widget::TouchEventType> phases;
    std::vector<Ref*> senders;
    int clicks = 0;

    void attach(ui::Widget* w) {
        w->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType t) {
            phases.push_back(t);
            senders.push_back(sender);
        });
        w->addClickEventListener([this](Ref*) { ++clicks; });
    }
    [[nodiscard]] int count(ui::Widget::TouchEventType t) const {
        int n = 0;
        for (auto p : phases) n += p == t;
        return n;
    }
    [[nodiscard]] bool heardNothing() const { return phases.empty() && clicks == 0; }
};

class UITest : public ::testing::Test {
protected:
    using T = ui::Widget::TouchEventType;
    static constexpr float kFrame = 0.025f;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("qv_ui_" + std::string(info->test_suite_name()) + "_" +
                                             info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        FileUtils::getInstance().setResourceRoot(root_.string());
        FileUtils::getInstance().setSearchPaths({});
        FileUtils::getInstance().purgeCachedEntries();
        Director::reset();
        AutoreleasePool::instance().drain();
        director()->setFrameSize(800, 1280);
        director()->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        director()->setAnimationInterval(kFrame);
        RenderImageSource::install();
        setLogToStderr(false);
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) logLines_.push_back(line);
        });
        for (auto& [name, c] : std::vector<std::pair<std::string, Color4B>>{
                 {"red", kRed}, {"green", kGreen}, {"blue", kBlue}, {"yellow", kYellow}}) {
            addFrame(name, 100, 50, c);
        }
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        director()->applyPendingScene();
    }

    void TearDown() override {
        setLogSink(nullptr);
        setLogToStderr(true);
        Director::reset();
        purgeRenderCaches();
        AutoreleasePool::instance().drain();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    [[nodiscard]] Scene* scene() const { return scene_; }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kFrame);
    }

    // ---- The player's finger ----
    static void down(Vec2 p, int id = 0) { dispatcher()->handleTouchBegan(id, p); }
    static void move(Vec2 p, int id = 0) { dispatcher()->handleTouchMoved(id, p); }
    static void up(Vec2 p, int id = 0) { dispatcher()->handleTouchEnded(id, p); }
    static void tap(Vec2 p, int id = 0) {
        down(p, id);
        frames(1);
        up(p, id);
    }
    // From `a` to `b` in `steps` moves, one frame apart; the finger stays down.
    static void slide(Vec2 a, Vec2 b, int steps) {
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            move(a + (b - a) * (float(i) / float(steps)));
        }
    }
    // Down at `a`, slide to `b`, lift at `b` without pausing (a flick keeps its speed).
    static void drag(Vec2 a, Vec2 b, int steps) {
        down(a);
        slide(a, b, steps);
        up(b);
    }

    // ---- Pictures ----
    // A solid w × h atlas frame registered under `name`.
    static void addFrame(const std::string& name, int w, int h, Color4B c) {
        Texture2D* t = Texture2D::createWithPixels(w, h, pixels(w, h, c), "frame:" + name);
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(t), name);
    }
    // A solid w × h PNG file at the resource root; returns its relative name.
    std::string writePng(const std::string& name, int w, int h, Color4B c) {
        EXPECT_TRUE(test::writePng(root_ / name, w, h, c)) << name;
        return name;
    }
    // A system font copied into the resources under `name`; false when none is installed.
    bool installFont(const std::string& name) { return installSystemFont(root_, name); }
    void writeFile(const std::string& name, const std::string& text);

    // ---- What the player sees ----
    // The running scene drawn 1:1 (design unit = pixel).
    static Image capture() {
        Image img;
        EXPECT_TRUE(renderSceneToImage(nullptr, 800, 1280, img, kBlack));
        return img;
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& l : logLines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
    std::vector<std::string> logLines_;

private:
    Scene* scene_ = nullptr;
};

inline void UITest::writeFile(const std::string& name, const std::string& text) {
    fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace qv::test

namespace qv::ui {
inline std::ostream& operator<<(std::ostream& os, Widget::TouchEventType t) {
    const char* n[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
    return os << n[int(t)];
}
}  // namespace qv::ui
