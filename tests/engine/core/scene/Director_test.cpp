// The director: fixed-width visible size, scene replacement at the next frame (the new
// scene enters before the old one exits), and stopping and starting the frame loop.
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/actions/MoveActions.h"

namespace qv::test {
namespace {

// Drives the director frame by frame and checks what it reports: the visible size for several
// screen shapes, the moment a scene switch happens, and the clock while animation is stopped.
// Scenes that log their enter and exit calls into the fixture's list show the order of a switch. A
// replacement is only a request until the next frame, so the tests look at the running scene both
// before and after that frame.
class DirectorTest : public CoreTest {
protected:
    std::vector<std::string> log;  // outlives the scenes, which still log at teardown
};

// visibleH is 800 * frameH / frameW: a 720 x 1280 frame gives 800 * 1280 / 720 = 1422.2. The
// design height of 1280 plays no part in it.
struct Screen {
    float frameW, frameH;
    float visibleH;
};

class VisibleSize : public DirectorTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(VisibleSize, IsAlways800WideAndFollowsTheAspectRatio) {
    const Screen s = GetParam();
    director()->setFrameSize(s.frameW, s.frameH);
    director()->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 800);
    // The tolerance covers the table's heights, which are rounded to one decimal.
    EXPECT_NEAR(director()->getVisibleSize().height, s.visibleH, 0.05);
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Frames, VisibleSize,
                         ::testing::Values(Screen{800, 1280, 1280}, Screen{720, 1280, 1422.2f},
                                           Screen{1200, 1600, 1066.7f}, Screen{1080, 2340, 1733.3f}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.frameW)) + "x" +
                                    std::to_string(int(info.param.frameH));
                         });

class LoggingScene : public Scene {
public:
    // The name and log are set after createAndInit returns, so nothing that runs inside it may use
    // log_, which is still null then. The log is borrowed and must outlive the scene.
    static LoggingScene* create(std::string name, std::vector<std::string>* log) {
        auto* s = createAndInit<LoggingScene>();
        s->name_ = std::move(name);
        s->log_ = log;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrameNewEnteringBeforeOldExits) {
    director()->replaceScene(LoggingScene::create("home", &log));
    frames(1);
    Scene* home = director()->getRunningScene();
    ASSERT_NE(home, scene());
    // Drops the "home:enter" entry, so that the list compared below holds the second switch alone.
    log.clear();

    auto* game = LoggingScene::create("game", &log);
    director()->replaceScene(game);
    EXPECT_EQ(director()->getRunningScene(), home) << "not before the next frame";
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), game);
    EXPECT_EQ(log, (std::vector<std::string>{"game:enter", "home:exit"}));
}

TEST_F(DirectorTest, AScreenMayReplaceItselfFromItsOwnCallback) {
    ProbeNode* marker = ProbeNode::create();
    scene()->addChild(marker);
    RefPtr<Scene> next(Scene::create());
    // 0.1 s is four frames of 1/40 s: the call-back asks for the switch in frame 4 and frame 5
    // carries it out. The captured RefPtr keeps the next scene alive until then, across the frames
    // in between.
    marker->scheduleOnce([next](float) { Director::getInstance()->replaceScene(next.get()); }, 0.1f, "leave");
    frames(4);
    EXPECT_EQ(director()->getRunningScene(), scene());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(ProbeNode::alive, 0) << "the old scene and its nodes go with the switch";
}

TEST_F(DirectorTest, StoppedAnimationAdvancesNothing) {
    Node* n = box(scene(), {0, 0}, {1, 1});
    n->runAction(MoveBy::create(1, {40, 0}));
    frames(20);
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    uint64_t framesBefore = director()->getTotalFrames();
    // These 100 frames must add neither time nor movement. The move gets 20 frames before and 20
    // after, 40 / 40 = 1 s in all, so it ends at x = 40 and the total time is 1.0.
    frames(100);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);
    director()->startAnimation();
    frames(20);
    EXPECT_EQ(n->getPositionX(), 40);
    EXPECT_NEAR(director()->getTotalTime(), 1.0, 1e-5);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), double(kFrame));
}

}  // namespace
}  // namespace qv::test
