// Shared fixture of the engine core tests: a fresh director (800 × 1280 design, fixed
// width) running one empty scene, a fresh notification centre, and helpers to advance
// frames and to touch the screen through the event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

namespace qv::test {

// A node that counts how many of its kind are alive, to check when removal frees it.
class ProbeNode : public Node {
public:
    inline static int alive = 0;
    static ProbeNode* create() { return createAndInit<ProbeNode>(); }
    ProbeNode() { ++alive; }
    ~ProbeNode() override { --alive; }
};

class CoreTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.025f;

    void SetUp() override {
        Director::reset();
        NotificationCenter::destroyInstance();
        AutoreleasePool::instance().drain();
        ProbeNode::alive = 0;
        director()->setFrameSize(800, 1280);
        director()->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        director()->setAnimationInterval(kFrame);
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        director()->applyPendingScene();
    }

    void TearDown() override {
        Director::reset();
        NotificationCenter::destroyInstance();
        AutoreleasePool::instance().drain();
        EXPECT_EQ(ProbeNode::alive, 0) << "a probe node outlived the director";
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    [[nodiscard]] Scene* scene() const { return scene_; }

    // Runs n frames of dt each.
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }

    static void tap(Vec2 p, int id = 0) {
        dispatcher()->handleTouchBegan(id, p);
        dispatcher()->handleTouchEnded(id, p);
    }

    // A plain node of the given size, placed with its lower-left corner at `origin`.
    static Node* box(Node* parent, Vec2 origin, Size size, int z = 0, const std::string& name = {}) {
        Node* n = Node::create();
        n->setContentSize(size);
        n->setPosition(origin);
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

private:
    Scene* scene_ = nullptr;
};

}  // namespace qv::test
