// Timelines driven by the director's clock: frame 0 before play, ranges once and looped,
// call-backs at frames and at the range's end, pausing, and call-backs that tear things down.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/TimelineData.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

// A root holding "panel" holding "box"; the box's tracks below.
const char* kTimeline = R"({
  "duration": 200,
  "animations": [{"name": "open", "start": 0, "end": 40}, {"name": "close", "start": 60, "end": 100}],
  "events": [{"frame": 20, "name": "half"}],
  "tracks": [
    {"node": "panel/box", "property": "position",
     "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 40, "value": [400, 200]},
              {"frame": 60, "value": [400, 200], "tween": false}, {"frame": 100, "value": [0, 0]}]},
    {"node": "box", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 40, "value": [2, 3]}]},
    {"node": "box", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 40, "value": 90}]},
    {"node": "box", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 40, "value": 255}]},
    {"node": "box", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 40, "value": [200, 100, 40]}]},
    {"node": "box", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 10, "value": true}]}
  ]
})";

// Supplies a scene with root, panel and box, and a timeline built from kTimeline but not yet
// running, so that a test can add call-backs or move the box first. One tick moves a playing
// timeline by 1.5 frames. The node members are raw pointers: panel and box live through root, and
// root through the scene.
class TimelineTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        std::vector<std::string> warnings;
        auto parsed = TimelineData::fromJson(nlohmann::json::parse(kTimeline), "test.csb", warnings);
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise work
        // with null pointers.
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_TRUE(warnings.empty());
        data = parsed.value();
        root = Node::create();
        Node* panel = Node::create();
        panel->setName("panel");
        box = Sprite::create();
        box->setName("box");
        panel->addChild(box);
        root->addChild(panel);
        scene->addChild(root);
        timeline = ActionTimeline::create(data);
    }
    // Starting the action also applies frame 0 to the nodes at once; it does not start playback,
    // which needs play() or resume().
    void run() { root->runAction(timeline); }

    std::shared_ptr<const TimelineData> data;
    Node* root = nullptr;
    Node* box = nullptr;
    ActionTimeline* timeline = nullptr;
};

TEST_F(TimelineTest, ShowsFrameZeroOnceRunAndStaysThereUntilPlayed) {
    // Puts the box in a state that differs from frame 0, so that the values read after run() can
    // only come from the timeline.
    box->setPosition(999, 999);
    box->setVisible(true);
    run();
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getOpacity(), 0);
    // If the timeline were playing, 20 ticks would take it to frame 30.
    tick(20);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
}

TEST_F(TimelineTest, PlayOnceEndsExactlyOnTheLastFrameAndReportsItOnce) {
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    run();
    timeline->play(0, 40, false);
    EXPECT_TRUE(timeline->isPlaying());
    tick(26);  // 39 frames
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(timeline->getCurrentFrame(), 39);
    tick(1);  // would be 40.5: held at 40
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFramePrecise(), 40.0);
    // Exact comparisons are meant here: on the last key the nodes must get the key's own values,
    // with no rest from interpolation.
    EXPECT_EQ(box->getPosition(), Vec2(400, 200));
    EXPECT_EQ(box->getScaleX(), 2.0f);
    EXPECT_EQ(box->getScaleY(), 3.0f);
    EXPECT_EQ(box->getRotation(), 90.0f);
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_EQ(box->getColor(), (Color3B{200, 100, 40}));
    tick(100);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(box->getPosition(), Vec2(400, 200));
}

TEST_F(TimelineTest, SamplesLinearlyBetweenKeysAndStepsWhereItShould) {
    run();
    struct Case {
        int frame;
        Vec2 position;
        float rotation;
        int opacity;
        bool visible;
    };
    // Frame 9 of 40 gives x = 400 * 9 / 40 = 90 and opacity 57.375, shown as 57; frame 10 gives
    // 63.75, shown as 64, so opacity is rounded to the nearest. Visibility does not blend but
    // switches on its key at frame 10. After a track's last key its value stays, as at frame 150.
    const Case cases[] = {
        {0, {0, 0}, 0, 0, false},        {9, {90, 45}, 20.25f, 57, false}, {10, {100, 50}, 22.5f, 64, true},
        {20, {200, 100}, 45, 128, true}, {40, {400, 200}, 90, 255, true},  {50, {400, 200}, 90, 255, true},
        {60, {400, 200}, 90, 255, true}, {99, {400, 200}, 90, 255, true},  // tween false holds
        {100, {0, 0}, 90, 255, true},    {150, {0, 0}, 90, 255, true},
    };
    for (const auto& c : cases) {
        // The jump writes the values to the nodes at once, so no tick is needed before reading
        // them.
        timeline->gotoFrameAndPause(c.frame);
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_NEAR(box->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(box->getPositionY(), c.position.y, 1e-3);
        EXPECT_NEAR(box->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(box->getOpacity(), c.opacity);
        EXPECT_EQ(box->isVisible(), c.visible);
    }
    // Between ticks the playhead has fractions: 1.5 frames a tick.
    timeline->play(0, 40, false);
    tick(1);
    EXPECT_DOUBLE_EQ(timeline->getCurrentFramePrecise(), 1.5);
    EXPECT_NEAR(box->getPositionX(), 15.0f, 1e-3);
}

TEST_F(TimelineTest, GotoFrameAndPauseFiresNothingAndResumePlaysOn) {
    int fired = 0;
    timeline->addFrameEndCallFunc(30, "k", [&] { ++fired; });
    timeline->setLastFrameCallFunc([&] { ++fired; });
    run();
    // Landing on frame 30 by a jump does not count as reaching it, so the call-back registered
    // there stays silent, and so it does while the playhead rests there.
    timeline->gotoFrameAndPause(30);
    tick(10);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(box->getPosition(), Vec2(300, 150));
    // Goes on from where the jump left the playhead, 30 + 1.5 = 31.5, although play() was never
    // called.
    timeline->resume();
    tick(1);
    EXPECT_EQ(timeline->getCurrentFramePrecise(), 31.5);
    timeline->pause();
    tick(10);
    EXPECT_EQ(timeline->getCurrentFramePrecise(), 31.5);
}

TEST_F(TimelineTest, FrameCallbacksFireOnceEachWhenReachedOrPassed) {
    std::vector<int> order;
    for (int f : {0, 1, 2, 3, 40, 41})
        timeline->addFrameEndCallFunc(f, "k", [&order, f] { order.push_back(f); });
    // Call-backs are keyed by frame and name together: the same "k" lives on several frames, but a
    // second "k" on frame 3 takes the place of the first.
    timeline->addFrameEndCallFunc(3, "k", [&order] { order.push_back(33); });  // replaces frame 3's
    timeline->setLastFrameCallFunc([&order] { order.push_back(-1); });
    std::vector<std::string> events;
    // Events come from the timeline's data, here "half" at frame 20, and are reported separately
    // from the call-backs added in code.
    timeline->setFrameEventCallFunc([&](const ActionTimeline::FrameEvent& e) { events.push_back(e.name); });
    run();
    timeline->play(0, 40, false);
    tick(1);  // 0 .. 1.5: the start frame is where the playhead stood
    EXPECT_EQ(order, (std::vector<int>{1}));
    tick(1);  // .. 3.0
    EXPECT_EQ(order, (std::vector<int>{1, 2, 33}));
    // Runs well past the end. Frame 40's own call-back comes before the last-frame one, and
    // neither is repeated once the range is over.
    tick(60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 33, 40, -1}));  // 41 lies outside the range
    EXPECT_EQ(events, (std::vector<std::string>{"half"}));
}

TEST_F(TimelineTest, LoopedRangeFiresEveryPassWithoutDrift) {
    struct Case {
        int start, end, mid, ticks, passes;
    };
    // 60 frames = 40 ticks a pass; 155 frames = 103 1/3 ticks, so 3100 ticks are 30 passes.
    const Case cases[] = {{0, 60, 30, 40 * 500, 500}, {45, 200, 120, 3100, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        int mids = 0, ends = 0, starts = 0;
        // The call-backs capture this round's counters by reference, so those of the round before
        // must be cleared or replaced before the clock moves again.
        timeline->clearFrameEndCallFuncs();
        timeline->addFrameEndCallFunc(c.mid, "mid", [&] { ++mids; });
        timeline->addFrameEndCallFunc(c.start, "start", [&] { ++starts; });
        timeline->setLastFrameCallFunc([&] { ++ends; });
        // The timeline has no target only in the first round; after that it is already running on
        // root and just gets a new range.
        if (!timeline->getTarget()) run();
        timeline->play(c.start, c.end, true);
        tick(c.ticks);
        EXPECT_EQ(mids, c.passes);
        EXPECT_EQ(ends, c.passes);
        EXPECT_EQ(starts, 0);  // a pass runs from just after its start to its end
        EXPECT_TRUE(timeline->isPlaying());
        // After a whole number of passes the playhead has wrapped to the start, not stopped on the
        // end, and the exact comparison would show any accumulated error.
        EXPECT_EQ(timeline->getCurrentFramePrecise(), double(c.start));
    }
}

TEST_F(TimelineTest, LastFrameCallbackMayStartTheNextRange) {
    // The pop-ups' pattern: open once, then loop the waiting animation.
    run();
    int loops = 0;
    timeline->setLastFrameCallFunc([&] {
        // One call-back serves both ranges, so it tells them apart by the end frame: 40 is the
        // opening, anything else is a pass of the loop.
        if (timeline->getEndFrame() == 40) {
            timeline->play(60, 100, true);
        } else {
            ++loops;
        }
    });
    timeline->play(0, 40, false);
    tick(27);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 60);
    EXPECT_EQ(box->getPosition(), Vec2(400, 200));
    // 81 ticks are 121.5 frames, three passes of 40 and a little more.
    tick(27 * 3);
    EXPECT_EQ(loops, 3);
    // A name stands for a range in the data, "close" for 60 to 100. An unknown name returns false
    // and leaves a log line.
    EXPECT_TRUE(timeline->play("close", false));
    EXPECT_FALSE(timeline->play("nope", false));
    EXPECT_TRUE(logged("no animation named 'nope'"));
}

TEST_F(TimelineTest, FrameCallbackAtTheLoopsFirstFrameStartsItOnce) {
    // "When frame 45 ends, play 45 to 200 in a loop", written as a call-back at frame 45.
    run();
    int started = 0;
    timeline->addFrameEndCallFunc(45, "wait", [&] {
        ++started;
        // Called in the very tick that ends 0 to 45, so finishing the old range must not stop the
        // new one. The loop starts at the frame that carries this call-back; since a pass excludes
        // its start frame, the call-back does not fire again and restart the loop.
        timeline->play(45, 200, true);
    });
    timeline->play(0, 45, false);
    tick(30);  // reaches 45
    EXPECT_EQ(started, 1);
    // 520 ticks are 780 frames, five passes of 155 and 5 more, which puts the playhead near frame
    // 50.
    tick(104 * 5);  // five passes and a bit of 45..200
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_GT(timeline->getCurrentFramePrecise(), 45.0);
}

TEST_F(TimelineTest, CallbackMayRemoveTheNodeOrStopTheTimeline) {
    int after = 0;
    // Removing root ends the timeline from inside its own call-back. "later" sits on the same
    // frame and was added after it, so it must be dropped even though its frame has been reached.
    timeline->addFrameEndCallFunc(10, "remove", [&] { root->removeFromParent(); });
    timeline->addFrameEndCallFunc(10, "later", [&] { ++after; });
    timeline->setLastFrameCallFunc([&] { ++after; });
    run();
    timeline->play(0, 40, true);
    tick(7);  // passes frame 10: the root goes, with its timeline
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tick(100);
    EXPECT_EQ(after, 0);

    // Stopping from inside a call-back, on a node that stays.
    Node* other = Node::create();
    scene->addChild(other);
    // A second timeline over the same data. other has no panel or box beneath it, so the tracks
    // have nothing to drive, but the clock and the call-backs still work.
    auto* t2 = ActionTimeline::create(data);
    int calls = 0;
    t2->addFrameEndCallFunc(5, "stop", [&] {
        ++calls;
        other->stopAllActions();
    });
    other->runAction(t2);
    t2->play(0, 40, true);
    // 200 ticks would be 300 frames, more than seven passes, so a timeline that was still alive
    // would have called again.
    tick(200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, StandsStillWhileItsNodeIsOffStage) {
    Node* offStage = Node::create();
    // Off stage no parent owns the node, so this reference has to keep it alive through the first
    // ten ticks.
    RefPtr<Node> keep(offStage);
    auto* t = ActionTimeline::create(data);
    offStage->runAction(t);
    t->play(0, 40, false);
    tick(10);
    EXPECT_EQ(t->getCurrentFrame(), 0);
    scene->addChild(offStage);
    // The ten ticks spent off stage are not made up: the playhead moves 10 * 1.5 = 15 frames from
    // 0.
    tick(10);
    EXPECT_EQ(t->getCurrentFrame(), 15);
}

TEST_F(TimelineTest, ATrackWithoutItsNodeIsSkippedWithALogLine) {
    // Removed before run(), which looks the nodes up and writes one line for each track without
    // one. One track names the node by its path and five by its plain name, hence the two counts.
    box->removeFromParent();
    run();
    EXPECT_EQ(countLogged("no node 'panel/box'"), 1u);
    EXPECT_EQ(countLogged("no node 'box'"), 5u);
    timeline->play(0, 40, false);
    tick(30);  // nothing to drive, nothing breaks
    EXPECT_FALSE(timeline->isPlaying());
}

TEST(TimelineDataTest, BadTracksAreLeftOutWithOneLineEach) {
    struct Case {
        const char* track;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"node": "a", "property": "wobble", "keys": [{"frame": 0, "value": 1}]})",
         "unknown property 'wobble'"},
        {R"({"node": "a", "property": "position", "keys": [{"frame": 0, "value": 1}]})", "expected [x, y]"},
        {R"({"node": "a", "property": "opacity", "keys": [{"frame": 0, "value": 300}]})",
         "opacity must be 0..255"},
        {R"({"node": "a", "property": "visible", "keys": [{"frame": 0, "value": 1}]})",
         "expected true or false"},
        {R"({"node": "a", "property": "rotation", "keys": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]})",
         "not after the previous key"},
        {R"({"node": "a", "property": "rotation", "keys": [{"frame": -1, "value": 1}]})",
         "outside 0..1000000"},
        {R"({"node": "a", "property": "rotation", "keys": []})", "non-empty array"},
        {R"({"node": 3, "property": "rotation", "keys": [{"frame": 0, "value": 1}]})",
         "\"node\": expected a string"},
        {R"({"node": "a", "property": "image", "keys": [{"frame": 0, "value": {"frame": "x.png", "file": "y.png"}}]})",
         "either a file or a frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        // The faulty track comes first and a good one for "b" second, so that each case also shows
        // that parsing goes on after the fault.
        std::string doc = std::string(R"({"duration": 10, "tracks": [)") + c.track +
                          R"(, {"node": "b", "property": "rotation", "keys": [{"frame": 0, "value": 1}]}]})";
        std::vector<std::string> warnings;
        auto t = TimelineData::fromJson(nlohmann::json::parse(doc), "x.csb", warnings);
        // A bad track costs only itself: the parse still succeeds, with one warning that gives the
        // track's index and the reason.
        ASSERT_TRUE(t);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("timeline of 'x.csb': track 0 left out"), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.expect), std::string::npos) << warnings[0];
        ASSERT_EQ(t.value()->getTracks().size(), 1u);
        EXPECT_EQ(t.value()->getTracks()[0].node, "b");
    }
    std::vector<std::string> w;
    // Faults outside the tracks are treated more strictly: a missing duration, a duration that is
    // no number or an fps of 30 makes the whole parse fail.
    EXPECT_FALSE(TimelineData::fromJson(nlohmann::json::parse(R"({"tracks": []})"), "x.csb", w));
    EXPECT_FALSE(TimelineData::fromJson(nlohmann::json::parse(R"({"duration": "long"})"), "x.csb", w));
    EXPECT_FALSE(TimelineData::fromJson(nlohmann::json::parse(R"({"duration": 10, "fps": 30})"), "x.csb", w));
}

}  // namespace
}  // namespace qv::test
