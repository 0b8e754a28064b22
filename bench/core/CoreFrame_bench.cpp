// One headless frame (Director::mainLoop(0.025) with no draw hook) of a scene of 1,000
// nodes with 300 running actions, a few interval schedules and per-frame updates, and
// touch listeners that hear nothing; and, for the dispatcher's cost, one tap on it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace qv;

// The kinds of animation the game runs: moves back and forth, turns, jumps, fades,
// eased curves, with call-backs between steps.
ActionInterval* animation(int i, int* callbacks) {
    // Step times run from 0.3 s to 0.6 s. The 7 lengths and 6 kinds share no factor, so a pairing
    // of both comes back only after 42 animations. For i = 9, s is 0.3 + 0.05 * 2 = 0.4 and the
    // kind is 3, the fades.
    const float s = 0.3f + 0.05f * float(i % 7);
    switch (i % 6) {
        case 0:
            return Sequence::create(MoveBy::create(s, {20, 0}), MoveBy::create(s, {-20, 0}));
        case 1:
            return RotateBy::create(s * 4, 360);
        case 2:
            return Sequence::create(Spawn::create(JumpBy::create(s, {0, 0}, 30, 1), ScaleTo::create(s, 1.2f)),
                                    ScaleTo::create(s, 1.0f),
                                    CallFunc::create([callbacks] { ++*callbacks; }));
        case 3:
            return Sequence::create(FadeTo::create(s, 100), FadeTo::create(s, 255));
        case 4:
            // The curve ends 50 to the right and the move takes those 50 back, so the endless
            // repeat does not drift.
            return Sequence::create(EaseSineIn::create(BezierBy::create(s * 2, {{0, 50}, {50, 50}, {50, 0}})),
                                    MoveBy::create(s, {-50, 0}));
        default:
            return Sequence::create(DelayTime::create(s), Hide::create(), DelayTime::create(s),
                                    Show::create(), CallFunc::create([callbacks] { ++*callbacks; }));
    }
}

// Builds the scene in its constructor and resets the director at both ends of its life. The
// actions keep the address of callbacks_ and the schedules keep this, so the object must stay
// where it was built while they can run.
class BusyScene {
public:
    BusyScene() {
        Director::reset();
        Director* d = Director::getInstance();
        d->setFrameSize(720, 1280);
        d->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        int nodes = 1;
        std::vector<Node*> all;
        // 20 layers of 49 sprites and nodes: 1 + 20 + 980 = 1,001 nodes with the scene.
        for (int l = 0; l < 20; ++l) {
            Layer* layer = Layer::create();
            scene->addChild(layer, l % 3);
            ++nodes;
            for (int k = 0; k < 49; ++k) {
                // Odd k gives a sprite and even k a plain node: 24 sprites and 25 nodes to a
                // layer.
                Node* n = (k % 2) ? static_cast<Node*>(Sprite::create()) : Node::create();
                n->setContentSize({40, 40});
                // A grid of 7 by 7, from (50, 100) for k = 0 to (650, 1000) for k = 48.
                n->setPosition(float(k % 7) * 100 + 50, float(k / 7) * 150 + 100);
                layer->addChild(n, k % 5 - 2);
                all.push_back(n);
                ++nodes;
            }
        }
        // Every third node gets one action. The last index is 299 * 3 = 897, within the 980 in the
        // list; check this when changing the counts.
        for (int i = 0; i < 300; ++i)
            all[size_t(i) * 3]->runAction(RepeatForever::create(animation(i, &callbacks_)));
        for (int i = 0; i < 20; ++i)
            all[size_t(i) * 7 + 1]->schedule([this](float) { ++ticks_; }, 1.0f, "tick");
        // Node 57 has both schedules (8 * 7 + 1 and 5 * 11 + 2), which is why the keys differ.
        for (int i = 0; i < 10; ++i)
            all[size_t(i) * 11 + 2]->schedule([this](float) { ++ticks_; }, "perFrame");
        for (int i = 0; i < 100; ++i) {
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, all[size_t(i) * 9 + 4]);
        }
        d->setDrawHook(nullptr);
        d->runWithScene(scene);
        // One frame is run here, outside the timing. The tap benchmark runs no other, so it relies
        // on this one to bring the scene in.
        d->mainLoop(0.025f);
        nodeCount_ = nodes;
    }
    ~BusyScene() { Director::reset(); }
    int nodeCount_ = 0;
    int callbacks_ = 0;
    int ticks_ = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    BusyScene busy;
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(0.025f);
    state.counters["nodes"] = busy.nodeCount_;
    state.counters["actions"] = double(d->getActionManager()->getNumberOfRunningActions());
    benchmark::DoNotOptimize(busy.callbacks_ + busy.ticks_);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_TapOnBusyScene(benchmark::State& state) {
    BusyScene busy;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // Began and ended come as a pair with the same touch id, so no iteration starts with a
        // finger still down. The pool is drained by hand because no frame runs in this loop, and
        // released objects would pile up.
        events->handleTouchBegan(0, {400, 600});
        events->handleTouchEnded(0, {400, 600});
        AutoreleasePool::instance().drain();  // as the frame would
    }
    state.counters["listeners"] = double(events->getListenerCount());
}
BENCHMARK(BM_TapOnBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
