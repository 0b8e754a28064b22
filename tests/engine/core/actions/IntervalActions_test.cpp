// Each timed action at its start, its middle and its end, with the frame it finishes on.
#include <cctype>
#include <functional>
#include <optional>

#include "../CoreTest.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"

namespace qv::test {
namespace {

// A progress bar stand-in: a node that shows a percentage.
class Bar : public Node, public PercentageNode {
public:
    static Bar* create() { return createAndInit<Bar>(); }
    void setPercentage(float p) override { percent_ = p; }
    [[nodiscard]] float getPercentage() const override { return percent_; }

private:
    float percent_ = 0;
};

// What a case checks; unset fields are expected to keep their start values.
struct State {
    // When used as an expectation, an empty field means "still at the start value", so a case also
    // checks that its action leaves the other properties alone.
    std::optional<Vec2> position = {};
    std::optional<Vec2> scale = {};  // (x, y)
    std::optional<float> rotation = {};
    std::optional<int> opacity = {};
    std::optional<float> percent = {};
};

// One row of the table. An empty prepare is skipped, mid is compared after 20 frames and end after
// 40.
struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Bar*)> prepare;  // the start state beyond the defaults
    State mid, end;
};

// Every case lasts 1 s: 40 frames of 0.025 s; the middle is frame 20.
const Case kCases[] = {
    {"MoveTo",
     [] {
         // From the start at (100, 100) the way is (200, 400), and half of it gives (200, 300).
         return MoveTo::create(1, {300, 500});
     },
     nullptr,
     {.position = Vec2(200, 300)},
     {.position = Vec2(300, 500)}},
    {"MoveBy",
     [] {
         // The offset is added to the start: half of (50, -20) leads from (100, 100) to (125, 90).
         return MoveBy::create(1, {50, -20});
     },
     nullptr,
     {.position = Vec2(125, 90)},
     {.position = Vec2(150, 80)}},
    {"ScaleTo uniform",
     [] { return ScaleTo::create(1, 3); },
     nullptr,
     {.scale = Vec2(2, 2)},
     {.scale = Vec2(3, 3)}},
    {"ScaleTo x/y",
     [] { return ScaleTo::create(1, 2, 4); },
     nullptr,
     {.scale = Vec2(1.5f, 2.5f)},
     {.scale = Vec2(2, 4)}},
    {"ScaleBy multiplies the start scale",
     [] { return ScaleBy::create(1, 1.5f); },
     [](Bar* n) { n->setScale(2); },
     {.scale = Vec2(2.5f, 2.5f)},
     {.scale = Vec2(3, 3)}},
    {"ScaleBy x/y",
     [] { return ScaleBy::create(1, 2, 0.5f); },
     [](Bar* n) { n->setScale(2, 2); },
     {.scale = Vec2(3, 1.5f)},
     {.scale = Vec2(4, 1)}},
    {"JumpBy one hop: top of the arc at the middle",
     [] {
         // Halfway along the line is (150, 100), and the full height of 50 on top of it gives y =
         // 150.
         return JumpBy::create(1, {100, 0}, 50, 1);
     },
     nullptr,
     {.position = Vec2(150, 150)},
     {.position = Vec2(200, 100)}},
    {"JumpBy two hops: back on the line at the middle",
     [] {
         // Each hop takes half the time, so at 0.5 s the height is back to 0 and what remains is
         // half the offset: y = 100 + 40 / 2 = 120.
         return JumpBy::create(1, {100, 40}, 50, 2);
     },
     nullptr,
     {.position = Vec2(150, 120)},
     {.position = Vec2(200, 140)}},
    {"JumpTo",
     [] {
         return JumpTo::create(1, {300, 100}, 80, 1);
     },
     nullptr,
     {.position = Vec2(200, 180)},
     {.position = Vec2(300, 100)}},
    {"RotateBy", [] { return RotateBy::create(1, 90); }, nullptr, {.rotation = 45.f}, {.rotation = 90.f}},
    {"RotateTo turns the short way and ends on the angle",
     [] { return RotateTo::create(1, 270); },
     nullptr,
     {.rotation = -45.f},
     {.rotation = 270.f}},
    {"RotateTo across 360",
     [] { return RotateTo::create(1, 10); },
     [](Bar* n) { n->setRotation(350); },
     {.rotation = 360.f},
     {.rotation = 10.f}},
    {"FadeOut", [] { return FadeOut::create(1); }, nullptr, {.opacity = 128}, {.opacity = 0}},
    {"FadeIn",
     [] { return FadeIn::create(1); },
     [](Bar* n) { n->setOpacity(0); },
     {.opacity = 128},
     {.opacity = 255}},
    {"FadeTo", [] { return FadeTo::create(1, 100); }, nullptr, {.opacity = 178}, {.opacity = 100}},
    {"BezierTo",
     [] {
         // Two control points, then the end. At the middle a cubic weighs its four points 1, 3, 3,
         // 1 over 8: x = (100 + 300 + 900 + 300) / 8 = 200 and y = (100 + 900 + 900 + 100) / 8 =
         // 250.
         return BezierTo::create(1, {{100, 300}, {300, 300}, {300, 100}});
     },
     nullptr,
     {.position = Vec2(200, 250)},
     {.position = Vec2(300, 100)}},
    {"BezierBy",
     [] {
         // The same curve as in BezierTo, given relative to the start: (0, 200) from (100, 100) is
         // (100, 300), so both cases expect equal positions.
         return BezierBy::create(1, {{0, 200}, {200, 200}, {200, 0}});
     },
     nullptr,
     {.position = Vec2(200, 250)},
     {.position = Vec2(300, 100)}},
    {"ProgressTo from the bar's own percentage",
     [] { return ProgressTo::create(1, 80); },
     [](Bar* n) { n->setPercentage(20); },
     {.percent = 50.f},
     {.percent = 80.f}},
    {"ProgressFromTo",
     [] { return ProgressFromTo::create(1, 100, 0); },
     nullptr,
     {.percent = 50.f},
     {.percent = 0.f}},
    {"DelayTime changes nothing", [] { return DelayTime::create(1); }, nullptr, {}, {}},
    {"EaseSineIn starts slow",
     [] {
         // The eased progress at half time is 1 - cos(45 degrees) = 0.292893, which puts x at 100
         // + 29.2893 instead of 150.
         return EaseSineIn::create(MoveBy::create(1, {100, 0}));
     },
     nullptr,
     {.position = Vec2(129.2893f, 100)},
     {.position = Vec2(200, 100)}},
};

class IntervalActions : public CoreTest, public ::testing::WithParamInterface<Case> {};

// Compares all five properties, taking start where want has no value. Every field of start must be
// set, because the fallback dereferences it even when want has a value.
void expectState(Bar* n, const State& want, const State& start, const char* when) {
    SCOPED_TRACE(when);
    Vec2 p = want.position.value_or(*start.position);
    EXPECT_NEAR(n->getPositionX(), p.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), p.y, 1e-3);
    Vec2 s = want.scale.value_or(*start.scale);
    EXPECT_NEAR(n->getScaleX(), s.x, 1e-5);
    EXPECT_NEAR(n->getScaleY(), s.y, 1e-5);
    EXPECT_NEAR(n->getRotation(), want.rotation.value_or(*start.rotation), 1e-3);
    // A tolerance of 0 makes this an exact check that pins the rounding: half of 255 is 127.5 and
    // must show as 128, and halfway from 255 to 100 is 177.5 and must show as 178.
    EXPECT_NEAR(int(n->getOpacity()), want.opacity.value_or(*start.opacity), 0);
    EXPECT_NEAR(n->getPercentage(), want.percent.value_or(*start.percent), 1e-3);
}

TEST_P(IntervalActions, StartMiddleEndAndTheFrameItEndsOn) {
    const Case& c = GetParam();
    Bar* n = Bar::create();
    n->setPosition(100, 100);
    // The defaults have to be set before prepare runs, or they would overwrite a start such as the
    // 20 percent of the ProgressTo case.
    n->setPercentage(100);
    if (c.prepare) c.prepare(n);
    scene()->addChild(n);
    // Read back from the node after prepare, so that a prepared scale of 2, for example, counts as
    // unchanged.
    const State start{n->getPosition(), Vec2(n->getScaleX(), n->getScaleY()), n->getRotation(),
                      int(n->getOpacity()), n->getPercentage()};

    RefPtr<FiniteTimeAction> action(c.make());  // kept for the clone below
    ASSERT_TRUE(action);
    EXPECT_FLOAT_EQ(action->getDuration(), 1.0f);
    n->runAction(action.get());
    // An empty expectation compares everything with start: running an action must not touch the
    // node until a frame passes.
    expectState(n, {}, start, "before the first frame");
    frames(20);
    expectState(n, c.mid, start, "after 0.5 s");
    // This makes 39 frames or 0.975 s, the last moment at which the action must still be counted
    // as running.
    frames(19);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "finished a frame early";
    frames(1);
    expectState(n, c.end, start, "after 1 s");
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "not finished at its duration";
    // The end state is exact, not merely close.
    if (c.end.position) {
        EXPECT_EQ(n->getPosition(), *c.end.position);
    }
    if (c.end.scale) {
        EXPECT_EQ(Vec2(n->getScaleX(), n->getScaleY()), *c.end.scale);
    }
    if (c.end.rotation) {
        // Interpolating the short way would stop elsewhere: 0 to 270 turns by -90 and would end on
        // -90, and 350 to 10 turns by 20 and would end on 370. The angle asked for must be there
        // instead.
        EXPECT_EQ(n->getRotation(), *c.end.rotation);
    }
    if (c.end.percent) {
        EXPECT_EQ(n->getPercentage(), *c.end.percent);
    }

    // A clone is a fresh copy: the same change again, on another node.
    Bar* other = Bar::create();
    other->setPosition(100, 100);
    other->setPercentage(100);
    // The second node needs the same preparation, since start, taken from the first node, serves
    // as its fallback too.
    if (c.prepare) c.prepare(other);
    scene()->addChild(other);
    // Cloned after the original has run to its end, so elapsed time or a start value carried over
    // into the copy would show in the result.
    other->runAction(action->clone());
    frames(40);
    expectState(other, c.end, start, "clone after 1 s");
}

// Test names may not hold spaces or slashes, so "ScaleTo x/y" becomes "ScaleTo_x_y". Case names
// must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(EachAction, IntervalActions, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string s;
    for (const char* p = info.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
});

class InstantActions : public CoreTest {};

TEST_F(InstantActions, HappenOnTheFirstFrame) {
    Node* n = box(scene(), {}, {10, 10});
    int calls = 0;
    Node* seen = nullptr;
    n->runAction(Hide::create());
    n->runAction(CallFunc::create([&] { ++calls; }));
    n->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    // Nothing may have happened yet: even an instant action waits for the next frame rather than
    // acting inside runAction.
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(n->isVisible());
    frames(5);
    EXPECT_EQ(calls, 1) << "a call-back runs once";
}

TEST_F(InstantActions, ProgressOnANodeWithoutPercentageLogsAndDoesNothing) {
    LogCapture log;
    Node* n = box(scene(), {}, {10, 10}, 0, "plainNode");
    // At 0.025 s a frame the action lasts 4 frames, so the 5 below go past its end. It must also
    // leave the running list although it had nothing to change.
    n->runAction(ProgressTo::create(0.1f, 50));
    frames(5);
    EXPECT_TRUE(log.contains("'plainNode'"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActions, ZeroDurationIntervalEndsOnItsFirstFrame) {
    Node* n = box(scene(), {}, {10, 10});
    // With a duration of 0 there is no elapsed fraction to compute, so the action has to land on
    // its target in a single frame.
    n->runAction(MoveTo::create(0, {40, 50}));
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(40, 50));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace qv::test
