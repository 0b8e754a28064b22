// Interval call-backs (interval, repeat, delay, paused), per-frame updates, unscheduling
// from inside a call-back, pause and resume per target, and a long run without drift.
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/scene/Scheduler.h"

namespace qv::test {
namespace {

// Counts frames and records in which of them scheduled call-backs fire. run() advances frame_
// together with the engine, and the call-backs note that number or bump a counter, which is then
// compared with exact values. A frame lasts 1/40 s, so an interval of 0.1 s means every fourth
// frame. The cases go from plain timers to paused targets, call-backs that unschedule themselves
// or others, and a node that removes itself.
class Scheduling : public CoreTest {
protected:
    int frame_ = 0;
    // Runs n frames, counting them in frame_.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a call-back sees the number of its own frame,
            // starting at 1.
            ++frame_;
            frames(1);
        }
    }
};

// repeat counts the firings after the first, so repeat 2 gives three. A delay replaces the first
// interval: 0.5 s and then 0.25 s gives frames 20, 30 and 40.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> firesOn;  // frames within the first 40
};

class TimerTable : public Scheduling, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Node* n = box(scene(), {}, {1, 1});
    std::vector<int> fired;
    std::vector<float> dts;
    n->schedule(
        [&](float dt) {
            fired.push_back(frame_);
            dts.push_back(dt);
        },
        c.interval, c.repeat, c.delay, "timer");
    run(40);
    EXPECT_EQ(fired, c.firesOn);
    // A timer hands its call-back the time since its last firing.
    if (c.interval > 0 && c.delay == 0) {
        for (float dt : dts) EXPECT_FLOAT_EQ(dt, c.interval);
    }
}

// A negative from means starting at step: every(4, 40) gives 4, 8, up to 40. step must be positive
// or the loop does not end properly.
std::vector<int> every(int step, int upTo, int from = -1) {
    std::vector<int> v;
    for (int f = from < 0 ? step : from; f <= upTo; f += step) v.push_back(f);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerTable,
                         ::testing::Values(TimerCase{"everyFrame", 0, Node::REPEAT_FOREVER, 0, every(1, 40)},
                                           TimerCase{"every0_1s", 0.1f, Node::REPEAT_FOREVER, 0,
                                                     every(4, 40)},
                                           TimerCase{"threeTimes", 0.1f, 2, 0, {4, 8, 12}},
                                           TimerCase{"delayThenEvery0_25s", 0.25f, 2, 0.5f, {20, 30, 40}},
                                           TimerCase{"once", 0, 0, 0.3f, {12}},
                                           TimerCase{"longerThanTheRun", 2.0f, Node::REPEAT_FOREVER, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduling, AOneSecondScheduleFiresOncePerFortyFramesForTwoMinutesAndMore) {
    Node* n = box(scene(), {}, {1, 1});
    std::vector<int> fired;
    n->schedule([&](float) { fired.push_back(frame_); }, 1.0f, "tick");
    run(7200);
    ASSERT_EQ(fired.size(), 180u);
    // A single frame of slip would shift every later tick, so each one is compared with its exact
    // frame; 7200 / 40 makes 180 of them.
    for (size_t k = 0; k < fired.size(); ++k) ASSERT_EQ(fired[k], int(40 * (k + 1))) << "tick " << k + 1;
}

TEST_F(Scheduling, ScheduledPausedWaitsForResume) {
    Node* n = box(scene(), {}, {1, 1});
    int calls = 0;
    director()->getScheduler()->schedule([&](float) { ++calls; }, n, 0.1f, Scheduler::REPEAT_FOREVER, 0, true,
                                         "paused");
    run(20);
    EXPECT_EQ(calls, 0);
    // Time spent paused is not credited: the next 8 frames give two firings, where counting the
    // first 20 as well would give seven.
    director()->getScheduler()->resumeTarget(n);
    run(8);
    EXPECT_EQ(calls, 2);
}

TEST_F(Scheduling, UnschedulingFromInsideACallback) {
    Node* n = box(scene(), {}, {1, 1});
    int self = 0, other = 0, update = 0;
    n->schedule(
        [&](float) {
            // Fires in frames 4, 8 and 12 and then drops its own timer while that timer's
            // call-back is running.
            if (++self == 3) n->unschedule("self");
        },
        0.1f, "self");
    n->schedule([&](float) { ++other; }, 0.0f, "other");
    n->schedule(
        [&](float) {
            n->unschedule("other");
            n->unschedule("killer");
        },
        0.0f, Node::REPEAT_FOREVER, 0.5f, "killer");
    director()->getScheduler()->scheduleUpdate(n, 0, false, [&](float) {
        if (++update == 2) director()->getScheduler()->unscheduleUpdate(n);
    });
    run(40);
    EXPECT_EQ(self, 3);
    EXPECT_FALSE(n->isScheduled("self"));
    EXPECT_FALSE(n->isScheduled("killer"));
    // "other" runs every frame until "killer" fires on frame 20; in that frame "other"
    // (scheduled earlier) has already run.
    EXPECT_EQ(other, 20);
    EXPECT_EQ(update, 2);
}

TEST_F(Scheduling, PauseAndResumePerTarget) {
    Node* a = box(scene(), {}, {1, 1});
    Node* b = box(scene(), {}, {1, 1});
    int ca = 0, cb = 0;
    a->schedule([&](float) { ++ca; }, 0.1f, "t");
    b->schedule([&](float) { ++cb; }, 0.1f, "t");
    run(8);
    a->pause();
    // b has now run 28 frames, 28 / 4 = 7 firings, while a stays at the 2 from its first 8 frames.
    // After resuming, a needs a full interval of 4 frames again.
    run(20);
    EXPECT_EQ(ca, 2);
    EXPECT_EQ(cb, 7);
    a->resume();
    run(4);
    EXPECT_EQ(ca, 3);
    EXPECT_EQ(cb, 8);
}

TEST_F(Scheduling, ANodeRemovingItselfInItsScheduleLivesUntilTheFrameEnds) {
    ProbeNode* n = ProbeNode::create();
    scene()->addChild(n);
    int calls = 0;
    bool stillThere = false;
    n->schedule(
        [&](float) {
            ++calls;
            n->removeFromParent();  // also unschedules it
            // Reads n after the scene has let go of it, so the node must outlive its own
            // call-back. The count reaches zero only once frame 4 is over.
            stillThere = ProbeNode::alive == 1 && !n->isScheduled("bye");
        },
        0.1f, "bye");
    run(3);
    EXPECT_EQ(ProbeNode::alive, 1);
    run(1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(ProbeNode::alive, 0);
    run(8);
    EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, UpdateRunsEveryFrameWithTheFrameTime) {
    struct Ticker : Node {
        static Ticker* create() { return createAndInit<Ticker>(); }
        void update(float dt) override {
            total += dt;
            ++calls;
        }
        double total = 0;
        int calls = 0;
    };
    Ticker* t = Ticker::create();
    scene()->addChild(t);
    t->scheduleUpdate();
    run(40);
    EXPECT_EQ(t->calls, 40);
    EXPECT_NEAR(t->total, 1.0, 1e-5);
    t->unscheduleUpdate();
    // Five more frames would raise calls to 45 if the update were still registered.
    run(5);
    EXPECT_EQ(t->calls, 40);
}

}  // namespace
}  // namespace qv::test
