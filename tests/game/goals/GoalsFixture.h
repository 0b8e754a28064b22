// The stage of the goal screens' tests: the real game headless (GameHarness), the Java side
// as a recording SDK that answers what the test sets, and the two hosts the pop-ups open
// on: a home screen stand-in (a bare host screen)
// or a game screen on a level.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace goalstest {

inline GameHarness::Options shape(float height, std::string language = "en") {
    GameHarness::Options o;
    o.frame = qv::Size(800, height);
    o.language = std::move(language);
    return o;
}

class GoalsStage {
public:
    explicit GoalsStage(const GameHarness::Options& o = {}) : h(o) {
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
        qv::NotificationCenter* nc = qv::NotificationCenter::getInstance();
        nc->addObserver(
            &listener_, [this](qv::Ref*) { ++redpoints; }, "redpoint");
        nc->addObserver(
            &listener_, [this](qv::Ref*) { ++reflashes; }, "reflashTask");
    }
    ~GoalsStage() {
        qv::NotificationCenter::getInstance()->removeAllObservers(&listener_);
        SDKInterface::useMode(SdkMode::Jni);
    }

    // A home screen stand-in: a bare host screen.
    ParentScene* openHome() {
        AppDelegate::configureEngine();
        auto* scene = qv::Scene::create();
        home = qv::createAndInit<ParentScene>();
        scene->addChild(home);
        qv::Director::getInstance()->runWithScene(scene);
        h.frames(1);
        return home;
    }
    GameScene* openGame() {
        GameScene* g = h.openLevel(Easy, 0, 1);
        h.advance(0.3);
        return g;
    }

    // Adds `popup` to the home stand-in at the pop-up z-order and lets it open.
    template <class T>
    T* show(T* popup, int tag, double seconds = 1.6) {
        home->addChild(popup, zorder::kPopup, tag);
        h.advance(seconds);
        return popup;
    }

    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    bool called(const std::string& part) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.find(part) != std::string::npos; });
    }
    void tap(const qv::Node* node) { h.tap(h.centreOf(node)); }
    void watchVideo() {
        SDKUtil::OnGetVideoResponse(1, 0);
        h.frames(1);
    }

    // The running scene drawn to <build>/goals-shots/<name>.png; true when written.
    bool shot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "goals-shots";
        std::filesystem::create_directories(dir);
        qv::Size v = h.visibleSize();
        return qv::renderSceneToPNG(nullptr, int(v.width), int(v.height), (dir / (name + ".png")).string());
    }

    GameHarness h;
    ParentScene* home = nullptr;
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
    int redpoints = 0, reflashes = 0;

private:
    class Listener : public qv::Ref {};
    Listener listener_;
};

}  // namespace goalstest
