// Sequences, spawns, repeats and easing: exact end times, overshoot carried on, no drift
// over long runs, stopping by tag, and call-backs that stop actions or remove the node.
#include <cmath>
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/actions/Actions.h"

namespace qv::test {
namespace {

class ContainerActions : public CoreTest {
protected:
    // The frame (1-based, counted by the call-back) on which something happens.
    int frame_ = 0;
    // The counter belongs to the node's schedule, so it moves only when that node's schedules run,
    // and a test has to call this before the first frame it wants counted.
    void countFrames(Node* n) {
        n->schedule([this](float) { ++frame_; }, "frameCounter");
    }
};

// ---------------------------------------------------------------- sequence

struct FrameRate {
    // The frame count is 0.3 / dt rounded up: 0.3 / 0.04 = 7.5 gives 8, and a step of 0.5 s
    // overshoots the whole sequence in frame 1.
    double dt;        // the frame time as intended (a decimal)
    int framesFor03;  // frames until 0.3 s have passed
};

class SequenceAtFrameRate : public ContainerActions, public ::testing::WithParamInterface<FrameRate> {};

// The call-back stores the frame number and position at the moment the sequence ends. Positions
// are compared exactly, because each move has to land on its target whatever the rounding of the
// frame time.
TEST_P(SequenceAtFrameRate, ReachesItsFinalStateExactlyAtItsTotalDuration) {
    const float dt = float(GetParam().dt);
    Node* n = box(scene(), {100, 100}, {10, 10});
    int endFrame = -1;
    Vec2 atEnd;
    int frame = 0;
    n->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), DelayTime::create(0.05f),
                                  MoveBy::create(0.15f, {0, 10}), CallFunc::create([&] {
                                      endFrame = frame;
                                      atEnd = n->getPosition();
                                  })));
    // The limit of 1000 frames turns a sequence that never ends into a failed check instead of a
    // hang. The number is raised before the frame runs, so the call-back sees it counted from 1.
    while (endFrame < 0 && frame < 1000) {
        ++frame;
        frames(1, dt);
    }
    EXPECT_EQ(endFrame, GetParam().framesFor03);
    EXPECT_EQ(atEnd, Vec2(110, 110));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, SequenceAtFrameRate,
                         ::testing::Values(FrameRate{0.025, 12}, FrameRate{0.04, 8}, FrameRate{1.0 / 60, 18},
                                           FrameRate{0.1, 3}, FrameRate{0.3, 1}, FrameRate{0.5, 1}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the time is written as a whole number of 0.1 ms: 1/60 s
                             // becomes dt_166e_4.
                             return "dt_" + std::to_string(int(info.param.dt * 1e4)) + "e_4";
                         });

// The 0.02 s left over in frame 3 is a fifth of the second move, hence y = 20. If it were dropped,
// y would still be 0 there and the second move would be unfinished at frame 5.
TEST_F(ContainerActions, TheOvershootOfAStepGoesIntoTheNextAction) {
    Node* n = box(scene(), {0, 0}, {10, 10});
    n->runAction(Sequence::create(MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})));
    frames(3, 0.04f);  // 0.12 s: the first move ended 0.02 s ago
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    frames(2, 0.04f);  // 0.2 s
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ContainerActions, CallbacksBetweenStepsRunOnTheFrameTheirTimeIsReached) {
    Node* n = box(scene(), {}, {10, 10});
    countFrames(n);
    std::vector<std::pair<char, int>> calls;
    auto mark = [&](char c) {
        return CallFunc::create([&calls, this, c] { calls.emplace_back(c, frame_ + 1); });
    };
    // At 0.025 s per frame, 0.2 s is frame 8 and 0.3 s is frame 12. The zero delay uses up no
    // frame, so C follows B within the same one.
    n->runAction(Sequence::create(DelayTime::create(0.2f), mark('A'), DelayTime::create(0.1f), mark('B'),
                                  DelayTime::create(0), mark('C')));
    frames(20);
    // Actions run before schedules in a frame, hence frame_ + 1 inside the call-backs.
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'A', 8}, {'B', 12}, {'C', 12}}));
}

TEST_F(ContainerActions, NullStepsAreLeftOutWithAWarning) {
    LogCapture log;
    // The null needs a pointer type to be accepted as a step. The warning counts positions as they
    // were passed, so it says 2 of 3 although two steps remain; with no step left, create returns
    // null.
    MoveBy* missing = nullptr;
    Sequence* s = Sequence::create(MoveBy::create(0.1f, {1, 0}), missing, DelayTime::create(0.1f));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.2f);
    EXPECT_TRUE(log.contains("action 2 of 3 is null"));
    EXPECT_EQ(Sequence::create(missing), nullptr);
}

// ---------------------------------------------------------------- spawn

TEST_F(ContainerActions, SpawnRunsTogetherAndEndsWithItsLongestAction) {
    Node* n = box(scene(), {0, 0}, {10, 10});
    int doneFrame = -1, frame = 0;
    n->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, {50, 0}), ScaleTo::create(1.0f, 2), FadeOut::create(0.25f)),
        CallFunc::create([&] { doneFrame = frame; })));
    // After 0.25 s the fade is complete and the move is halfway, at 25. The loop leaves frame at
    // 11, and the later loops go on from there without resetting it.
    for (frame = 1; frame <= 10; ++frame) frames(1);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    for (; frame <= 20; ++frame) frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-5);
    // The loop runs five frames past the end, so a call-back that came late would show up as a
    // frame other than 40.
    for (; frame <= 45; ++frame) frames(1);
    EXPECT_EQ(n->getScale(), 2);
    EXPECT_EQ(doneFrame, 40);
}

// ---------------------------------------------------------------- repeat

TEST_F(ContainerActions, RepeatRunsItsActionNTimesBackToBack) {
    Node* n = box(scene(), {0, 0}, {10, 10});
    std::vector<int> ends;
    int frame = 0;
    auto* r = Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ends.push_back(frame); })), 3);
    EXPECT_FLOAT_EQ(r->getDuration(), 0.3f);
    n->runAction(r);
    // One round takes 4 frames. Eight further frames after the third round would reveal a fourth
    // one, and x = 30 shows that each round starts from where the last one stopped.
    for (frame = 1; frame <= 20; ++frame) frames(1);
    EXPECT_EQ(ends, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    int calls = 0;
    // A round without duration never uses up any time, so all five have to run in the first step
    // instead of one per frame.
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    frames(1);
    EXPECT_EQ(calls, 5) << "instant rounds all happen at once";
}

// The frame time multiplied by the frames must give 600 s in each row, for example 15000 × 0.04,
// because the test expects exactly 600 / 0.3 = 2000 rounds.
struct LongRun {
    double dt;
    int frames;  // ten minutes
};

class RepeatForeverAtFrameRate : public ContainerActions, public ::testing::WithParamInterface<LongRun> {};

// A 0.3 s loop for ten minutes: round k ends on the first frame at or after 0.3·k s,
// every time, with the node back where it started.
TEST_P(RepeatForeverAtFrameRate, EndsEveryRoundOnTimeForTenMinutes) {
    const LongRun run = GetParam();
    Node* n = box(scene(), {100, 100}, {10, 10});
    std::vector<int> ends;
    int frame = 0;
    bool placed = true;
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.2f, {-10, 0}), CallFunc::create([&] {
                             ends.push_back(frame);
                             placed = placed && n->getPosition() == Vec2(100, 100);
                         }))));
    // The float passed here is only close to the decimal frame time, yet rounds are expected on
    // the frames worked out from the decimal, so the small error must not add up over thousands of
    // frames.
    for (frame = 1; frame <= run.frames; ++frame) director()->mainLoop(float(run.dt));

    ASSERT_EQ(ends.size(), 2000u);
    int late = 0;
    for (size_t k = 1; k <= ends.size(); ++k) {
        // The expected frame is worked out afresh from k, so the check itself does not drift.
        // Subtracting 1e-6 stops ceil from going one frame too far when a quotient such as 0.3 /
        // 0.025 comes out a hair above 12.
        int want = int(std::ceil(0.3 * double(k) / run.dt - 1e-6));
        // Every mismatch is counted, but only the first five are printed, so one early slip does
        // not flood the log with up to 2000 messages.
        if (ends[k - 1] != want && late++ < 5)
            ADD_FAILURE() << "round " << k << " ended on frame " << ends[k - 1] << ", expected " << want;
    }
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(placed);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, RepeatForeverAtFrameRate,
                         ::testing::Values(LongRun{0.025, 24000}, LongRun{0.04, 15000},
                                           LongRun{1.0 / 60, 36000}),
                         [](const auto& info) {
                             return "dt_" + std::to_string(int(info.param.dt * 1e4)) + "e_4";
                         });

TEST_F(ContainerActions, RepeatForeverAtTheEndOfASequenceKeepsItRunning) {
    Node* n = box(scene(), {}, {10, 10});
    int calls = 0;
    n->runAction(Sequence::create(DelayTime::create(0.1f),
                                  RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }),
                                                                         DelayTime::create(0.1f)))));
    frames(4);
    EXPECT_EQ(calls, 1) << "the first round begins the moment the delay ends";
    // Rounds begin at 0.1, 0.2 and so on up to 1.0 s, so the tenth call falls exactly on frame 40.
    frames(36);  // 1 s
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// ---------------------------------------------------------------- easing

TEST_F(ContainerActions, EaseWrapsASequenceAndEndsExactlyOnTime) {
    Node* n = box(scene(), {100, 100}, {10, 10});
    int doneFrame = -1, frame = 0;
    // The easing bends the progress of the inner sequence as a whole, not of each move. Half the
    // time is therefore still within the first move, which is why y has not changed, and the total
    // stays at 1 s.
    n->runAction(Sequence::create(
        EaseSineIn::create(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100}))),
        CallFunc::create([&] { doneFrame = frame; })));
    for (frame = 1; frame <= 20; ++frame) frames(1);
    // Eased progress 1 − cos(π/4) ≈ 0.2929 of 1 s: 58.6 % into the first move.
    EXPECT_NEAR(n->getPositionX(), 158.5786f, 1e-2);
    EXPECT_EQ(n->getPositionY(), 100);
    for (; frame <= 40; ++frame) frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(200, 200));
    EXPECT_EQ(doneFrame, 40);
}

// ---------------------------------------------------------------- stopping

TEST_F(ContainerActions, StopByTagOrAllThroughTheNode) {
    Node* n = box(scene(), {}, {10, 10});
    auto tagged = [](int tag) {
        Action* a = MoveBy::create(10, {1, 0});
        a->setTag(tag);
        return a;
    };
    Action* first = n->runAction(tagged(1));
    n->runAction(tagged(2));
    Action* third = n->runAction(tagged(1));
    n->runAction(tagged(1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(n->getActionByTag(1), first);
    // Only the earliest started action with the tag is stopped, so the next lookup finds the third
    // one. Stopping all by tag then removes the remaining two and leaves tag 2 alone.
    n->stopActionByTag(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(n->getActionByTag(1), third);
    n->stopAllActionsByTag(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_NE(n->getActionByTag(2), nullptr);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    Vec2 at = n->getPosition();
    frames(10);
    EXPECT_EQ(n->getPosition(), at);
}

TEST_F(ContainerActions, OneActionRunsOnOneNodeAtATime) {
    LogCapture log;
    Node* a = box(scene(), {}, {10, 10}, 0, "first");
    Node* b = box(scene(), {}, {10, 10}, 0, "second");
    Action* move = MoveBy::create(1, {10, 0});
    a->runAction(move);
    // The second node refuses an action that is still running on the first, and the warning names
    // the node that holds it. A clone is a separate action and is accepted.
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(log.contains("already runs on node 'first'"));
    b->runAction(move->clone());
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
}

TEST_F(ContainerActions, PausedOrDetachedNodesHoldTheirActions) {
    Node* n = box(scene(), {0, 0}, {10, 10});
    n->runAction(MoveBy::create(1, {40, 0}));
    frames(20);
    n->pause();
    // These 20 frames must not count: the move stands at 20 after 0.5 s and needs another 20
    // frames after resume to reach 40.
    frames(20);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
    n->resume();
    frames(20);
    EXPECT_EQ(n->getPositionX(), 40);

    Node* loose = Node::create();  // not on stage: its action waits
    loose->runAction(MoveBy::create(0.1f, {5, 0}));
    // This is 0.25 s, longer than the whole move, so any progress off stage would show. Once the
    // node is added, the move takes its full 4 frames.
    frames(10);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene()->addChild(loose);
    frames(4);
    EXPECT_EQ(loose->getPositionX(), 5);
}

TEST_F(ContainerActions, AnActionStartedInACallbackStepsFromTheNextFrame) {
    Node* n = box(scene(), {0, 0}, {10, 10});
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([n] {
                                      n->runAction(MoveBy::create(0.1f, {10, 0}));
                                  })));
    // The move is started on frame 4 and takes its first step on frame 5, so it is still short of
    // 10 on frame 7 and arrives on frame 8. A step on frame 4 itself would bring it there one
    // frame early.
    frames(7);
    EXPECT_LT(n->getPositionX(), 10);
    frames(1);  // 0.1 s after the call-back on frame 4
    EXPECT_EQ(n->getPositionX(), 10);
}

// ---------------------------------------------------------------- removal inside call-backs

TEST_F(ContainerActions, ANodeRemovingItselfInItsCallbackLivesUntilTheFrameEnds) {
    ProbeNode* n = ProbeNode::create();
    scene()->addChild(n);
    bool readAfterRemoval = false, laterStepRan = false;
    // The delay ends on frame 2. The next call-back takes no time and would run within the same
    // step, so the sequence has to notice after each action that its node is gone.
    n->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                      n->removeFromParent();
                                      // Still a valid object until the call-back returns.
                                      readAfterRemoval = n->getParent() == nullptr && !n->isRunning();
                                  }),
                                  CallFunc::create([&] { laterStepRan = true; }), MoveBy::create(1, {1, 0})));
    frames(1);
    EXPECT_EQ(ProbeNode::alive, 1);
    frames(1);  // the call-back runs; the pool lets the node go at the end of this frame
    EXPECT_TRUE(readAfterRemoval);
    EXPECT_FALSE(laterStepRan) << "the sequence must stop with its node";
    EXPECT_EQ(ProbeNode::alive, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ContainerActions, RemoveSelfEndsTheSequenceAndFreesTheNodeAfterTheFrame) {
    ProbeNode* n = ProbeNode::create();
    scene()->addChild(n);
    bool after = false;
    // The removal falls on frame 4, when the move is complete. The call-back behind it is due at
    // the same instant and still must not run.
    n->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; })));
    frames(3);
    EXPECT_EQ(ProbeNode::alive, 1);
    frames(1);
    EXPECT_EQ(ProbeNode::alive, 0);
    EXPECT_FALSE(after);
}

TEST_F(ContainerActions, ACallbackMayRemoveItsNodesParentOrStopItsOwnSequence) {
    ProbeNode* parent = ProbeNode::create();
    ProbeNode* child = ProbeNode::create();
    scene()->addChild(parent);
    parent->addChild(child);
    // Removing the parent takes the child off stage while the child's own action is being stepped;
    // both probes must be freed by the end of that frame and not during the call-back.
    child->runAction(Sequence::create(DelayTime::create(0.05f),
                                      CallFunc::create([parent] { parent->removeFromParent(); })));
    Node* keeper = box(scene(), {0, 0}, {10, 10});
    bool after = false;
    keeper->runAction(Sequence::create(CallFunc::create([keeper] { keeper->stopAllActions(); }),
                                       CallFunc::create([&] { after = true; })));
    frames(2);
    EXPECT_EQ(ProbeNode::alive, 0);
    EXPECT_FALSE(after);
    EXPECT_TRUE(keeper->isRunning());
    // Two more frames run after the removals, to show that the main loop no longer touches the
    // freed nodes or the stopped sequence.
    frames(2);
}

}  // namespace
}  // namespace qv::test
