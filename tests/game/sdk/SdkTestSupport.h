// Shared by the SDK unit tests and the JVM test: screens that record the answers they
// get, a log capture, and a stage (a fresh director running one scene, a stored state in
// a temporary folder, a clean SDKUtil) on which a screen can ask for videos and answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/LogCapture.h"

namespace sdktest {

// A screen as the game's screens are: it withdraws its registrations when it leaves.
class ProbeScreen : public qv::Layer {
public:
    inline static int alive = 0;
    static ProbeScreen* create() { return qv::createAndInit<ProbeScreen>(); }
    ProbeScreen() { ++alive; }
    ~ProbeScreen() override { --alive; }
    void onExit() override {
        SDKUtil::unregisterTarget(this);
        qv::Layer::onExit();
    }
    void onVideo() { ++videos; }
    bool onAnswer(int result) {
        answers.push_back(result);
        return result == 1;
    }
    int videos = 0;
    std::vector<int> answers;
};

// A screen that forgets to withdraw: the facade's own check must protect it.
class ForgetfulScreen : public qv::Layer {
public:
    inline static int alive = 0;
    inline static int calls = 0;  // static: it must not be counted on a dead object
    static ForgetfulScreen* create() { return qv::createAndInit<ForgetfulScreen>(); }
    ForgetfulScreen() { ++alive; }
    ~ForgetfulScreen() override { --alive; }
    void onVideo() { ++calls; }
    void onAnswer(int) { ++calls; }
};

using qv::test::LogCapture;

class SdkStage : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.025f;

    void SetUp() override {
        char tmpl[] = "/tmp/qv-sdk-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir_ = tmpl;
        ASSERT_TRUE(qv::KeyValueStore::getInstance().open(dataDir_));
        qv::FileUtils::getInstance().setWritablePath(dataDir_);
        qv::Director::reset();
        qv::AutoreleasePool::instance().drain();
        SDKUtil::reset();
        ProbeScreen::alive = ForgetfulScreen::alive = ForgetfulScreen::calls = 0;
        auto* d = qv::Director::getInstance();
        d->setFrameSize(800, 1280);
        d->setDesignResolutionSize(800, 1280, qv::ResolutionPolicy::FixedWidth);
        d->setAnimationInterval(kFrame);
        scene_ = qv::Scene::create();
        d->runWithScene(scene_);
        d->applyPendingScene();
    }

    void TearDown() override {
        SDKUtil::reset();
        qv::Director::reset();
        qv::AutoreleasePool::instance().drain();
        EXPECT_EQ(ProbeScreen::alive, 0);
        EXPECT_EQ(ForgetfulScreen::alive, 0);
        qv::KeyValueStore::getInstance().close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    [[nodiscard]] qv::Scene* scene() const { return scene_; }
    [[nodiscard]] const std::string& dataDir() const { return dataDir_; }

    // A screen on stage, the way a pop-up is opened.
    template <class S = ProbeScreen>
    S* openScreen() {
        S* s = S::create();
        scene_->addChild(s, 10000);
        return s;
    }

    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->mainLoop(dt);
    }

private:
    std::string dataDir_;
    qv::Scene* scene_ = nullptr;
};

}  // namespace sdktest
