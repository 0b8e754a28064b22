// The home screen and its selections as a player meets them: a fresh store, the Java side
// recording every call, and helpers that open the home screen or find its layers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/navigation/DifficultyLayer.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/navigation/LevelLayer.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIHelper.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
    }
    void TearDown() override { SDKInterface::useMode(SdkMode::Jni); }

    // The home screen as loading hands over to it (the engine configured as at launch).
    OutScene* openHome(const HomeDestination& where = {}) {
        AppDelegate::configureEngine();
        qv::Director::getInstance()->runWithScene(OutScene::createScene(where));
        h.frames(1);
        return home();
    }
    [[nodiscard]] OutScene* home() const {
        qv::Scene* s = h.runningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<OutScene*>(s->getChildren()[0]) : nullptr;
    }
    template <class T>
    [[nodiscard]] T* layer(int tag) const {
        OutScene* o = home();
        return o ? dynamic_cast<T*>(o->getChildByTag(tag)) : nullptr;
    }
    // The mode selection opened by itself, once its panel takes touches.
    DifficultyLayer* modes() {
        openHome();
        h.advance(0.6);
        return layer<DifficultyLayer>(LAYER_DIFFICULTY);
    }
    // Touches a node where the player sees it.
    void touch(qv::Node* node) {
        ASSERT_NE(node, nullptr);
        h.tap(h.centreOf(node));
    }
    // Scene selection of `mode`, opened from the mode selection.
    DifficultyLevel* scenes(Difficulty mode) {
        DifficultyLayer* m = modes();
        touch(m->find(std::string("mode") + std::to_string(int(mode) + 1)));
        h.advance(0.7);
        return layer<DifficultyLevel>(LAYER_SCENES);
    }
    [[nodiscard]] int count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }
    [[nodiscard]] int countStarting(const std::string& prefix) const {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    GameHarness h;
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
};
