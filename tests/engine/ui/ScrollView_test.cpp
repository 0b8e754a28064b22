// The vertical list as a player drags it: bounds, inertia, the hand-over from a child
// button to the list, clipping of what lies outside the view, and scrolling on request.
#include <cmath>
#include <functional>

#include "UITest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHelper.h"

namespace qv::test {
namespace {

// A 600 × 400 view at (100, 200) over a 600 × 1200 container of ten rows; row i is a
// non-swallowing 100 × 50 green button at container (300, 1140 − 120 i). At the top,
// row 0 is on screen at (400, 540), row 2 at (400, 300), row 3 is hidden below the view.
class ScrollList : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        list = ui::ScrollView::create();
        list->setPosition(Vec2(100, 200));
        list->setContentSize(Size(600, 400));
        list->setInnerContainerSize(Size(600, 1200));
        scene()->addChild(list);
        for (int i = 0; i < 10; ++i) {
            auto* b = ui::Button::create("green", "", "", ui::TextureResType::PLIST);
            b->setSwallowTouches(false);
            b->setPosition(Vec2(300, 1140 - 120.0f * float(i)));
            b->setName("row" + std::to_string(i));
            logs[i].attach(b);
            list->addChild(b);
            rows.push_back(b);
        }
    }
    [[nodiscard]] float y() const { return list->getInnerContainerPosition().y; }
    // Lets inertia or an auto scroll run out.
    static void settle() { frames(200); }

    ui::ScrollView* list = nullptr;
    std::vector<ui::Button*> rows;
    TouchLog logs[10];
};

TEST_F(ScrollList, ChildrenLiveInTheContainerWhichStartsAtTheTop) {
    EXPECT_EQ(rows[0]->getParent(), list->getInnerContainer());
    EXPECT_EQ(ui::seekByName<ui::Button>(list, "row7"), rows[7]);
    EXPECT_EQ(list->getInnerContainerSize(), Size(600, 1200));
    EXPECT_FLOAT_EQ(y(), -800);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
    EXPECT_EQ(ui::worldCenter(rows[0]), Vec2(400, 540));

    // Growing the container keeps its top in place; a container smaller than the view is
    // made as big as the view.
    list->setInnerContainerSize(Size(600, 1400));
    EXPECT_FLOAT_EQ(y(), -1000);
    list->setInnerContainerSize(Size(600, 100));
    EXPECT_EQ(list->getInnerContainerSize(), Size(600, 400));
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollList, ADragMovesTheListWithTheFingerAndStopsAtTheBounds) {
    // Up by 200 in 10 steps; the list follows from the moment the finger passed the
    // threshold (after the first 20-unit step), then the finger rests and lifts.
    down({400, 250});
    slide({400, 250}, {400, 450}, 10);
    EXPECT_TRUE(list->isDragging());
    EXPECT_NEAR(y(), -800 + 180, 0.01);
    frames(10);
    up({400, 450});
    settle();
    EXPECT_NEAR(y(), -620, 0.01) << "a finger that rested before lifting leaves no inertia";

    // Far past the bottom of the container: the list stops with its bottom at the view's.
    down({400, 210});
    slide({400, 210}, {400, 1200}, 20);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100);
    up({400, 1200});
    settle();
    EXPECT_FLOAT_EQ(y(), 0);

    // And back past the top.
    down({400, 590});
    slide({400, 590}, {400, -400}, 20);
    up({400, -400});
    settle();
    EXPECT_FLOAT_EQ(y(), -800);
    for (auto& l : logs) EXPECT_EQ(l.clicks, 0);
}

TEST_F(ScrollList, AFlickKeepsTheListMovingAfterReleaseUntilItSlowsToAStop) {
    drag({400, 250}, {400, 370}, 4);  // 30 units a frame: 1200 units a second
    float atRelease = y();
    frames(1);
    float afterOne = y();
    EXPECT_GT(afterOne, atRelease) << "inertia carries on in the direction of the flick";
    EXPECT_TRUE(list->isAutoScrolling());
    frames(4);
    float later = y();
    EXPECT_GT(later, afterOne);
    EXPECT_LT(later - afterOne, (afterOne - atRelease) * 4) << "and slows down";
    settle();
    EXPECT_FALSE(list->isAutoScrolling());
    float rest = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_GT(rest - atRelease, 100);
    EXPECT_LE(rest, 0);

    // A flick towards a bound stops there.
    drag({400, 250}, {400, 550}, 3);
    settle();
    EXPECT_FLOAT_EQ(y(), 0);

    // A new touch stops inertia at once.
    drag({400, 550}, {400, 250}, 3);
    frames(2);
    down({400, 400});
    float held = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), held);
    up({400, 400});
}

TEST_F(ScrollList, ADragThatStartsOnARowButtonScrollsAndCancelsTheButton) {
    down({400, 540});  // on row 0
    EXPECT_TRUE(rows[0]->isHighlighted());
    slide({400, 540}, {400, 546}, 2);  // within the threshold: still the button's
    EXPECT_TRUE(rows[0]->isHighlighted());
    EXPECT_EQ(logs[0].count(T::CANCELED), 0);
    EXPECT_FLOAT_EQ(y(), -800);
    slide({400, 546}, {400, 640}, 5);
    EXPECT_EQ(logs[0].count(T::CANCELED), 1);
    EXPECT_FALSE(rows[0]->isHighlighted());
    EXPECT_GT(y(), -800);
    frames(5);
    up({400, 640});
    EXPECT_EQ(logs[0].phases.front(), T::BEGAN);
    EXPECT_EQ(logs[0].phases.back(), T::CANCELED);
    EXPECT_EQ(logs[0].count(T::ENDED), 0);
    EXPECT_EQ(logs[0].clicks, 0);
}

TEST_F(ScrollList, ATapOrAShortWobbleOnARowButtonStillActs) {
    tap({400, 300});  // row 2
    EXPECT_EQ(logs[2].phases, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_EQ(logs[2].clicks, 1);

    down({400, 540});
    slide({400, 540}, {406, 534}, 3);  // about 8.5 units from the start
    up({406, 534});
    EXPECT_EQ(logs[0].count(T::ENDED), 1);
    EXPECT_EQ(logs[0].clicks, 1);
    EXPECT_FLOAT_EQ(y(), -800);
}

TEST_F(ScrollList, AButtonInASwallowingRowKeepsItsTouch) {
    rows[0]->setSwallowTouches(true);
    down({400, 540});
    slide({400, 540}, {400, 700}, 8);
    up({400, 700});
    EXPECT_FLOAT_EQ(y(), -800) << "the list never heard the touch";
    EXPECT_EQ(logs[0].count(T::CANCELED), 1) << "released off the button";
}

TEST_F(ScrollList, RowsOutsideTheViewAreNeitherTouchedNorDrawn) {
    // Row 3 lies at (400, 180), below the view's bottom edge (200). A button on the scene
    // beneath takes the touch there, as the clipped row is not there for the finger.
    auto* beneath = ui::Button::create("blue", "", "", ui::TextureResType::PLIST);
    beneath->setPosition(Vec2(400, 180));
    scene()->addChild(beneath, -1);
    TouchLog beneathLog;
    beneathLog.attach(beneath);
    EXPECT_EQ(ui::worldCenter(rows[3]), Vec2(400, 180));
    tap({400, 180});
    EXPECT_TRUE(logs[3].heardNothing());
    EXPECT_EQ(beneathLog.clicks, 1);

    Image shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 400, 540), kGreen)) << "row 0, inside the view";
    EXPECT_TRUE(near(pixelAt(shot, 400, 190), kBlue)) << "row 3 is clipped; the button beneath shows";
    EXPECT_TRUE(near(pixelAt(shot, 400, 202), kGreen)) << "the part of row 3 inside the view";

    // Scrolled into view, the row answers.
    list->jumpToPercentVertical(50);  // container at -400: row 3 at (400, 580)
    EXPECT_FLOAT_EQ(y(), -400);
    tap(ui::worldCenter(rows[3]));
    EXPECT_EQ(logs[3].clicks, 1);
}

TEST_F(ScrollList, ARowMayRefillTheListFromItsOwnHandler) {
    // As a task row does once its reward is collected: the list is emptied and rebuilt
    // while the row's handler runs, the row itself included.
    int refills = 0;
    std::function<void()> refill = [&] {
        ++refills;
        list->removeAllChildren();
        for (int i = 0; i < 10; ++i) {
            auto* b = ui::Button::create("green", "", "", ui::TextureResType::PLIST);
            b->setSwallowTouches(false);
            b->setPosition(Vec2(300, 1140 - 120.0f * float(i)));
            b->setName("new" + std::to_string(i));
            b->addTouchEventListener([&refill](Ref*, T t) {
                if (t == T::ENDED) refill();
            });
            list->addChild(b);
        }
    };
    rows[0]->addTouchEventListener([&](Ref*, T t) {
        if (t == T::ENDED) refill();
    });
    tap({400, 540});
    frames(2);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(ui::seekNodeByName(list, "row0"), nullptr);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 10u);
    tap({400, 540});
    frames(2);
    EXPECT_EQ(refills, 2);

    // The list still scrolls afterwards.
    down({400, 300});
    slide({400, 300}, {400, 400}, 5);
    up({400, 400});
    EXPECT_GT(y(), -800);
    EXPECT_EQ(refills, 2);
}

TEST_F(ScrollList, JumpsAndTimedScrolls) {
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0);
    list->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(y(), -600);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(y(), -800);

    std::vector<ui::ScrollView::EventType> events;
    list->addEventListener([&](Ref*, ui::ScrollView::EventType e) { events.push_back(e); });
    list->scrollToBottom(0.5f, true);
    frames(10);  // 0.25 s: on the way
    EXPECT_GT(y(), -800);
    EXPECT_LT(y(), 0);
    frames(10);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_NE(std::find(events.begin(), events.end(), ui::ScrollView::EventType::SCROLL_TO_BOTTOM),
              events.end());
    EXPECT_EQ(events.back(), ui::ScrollView::EventType::AUTOSCROLL_ENDED);

    list->scrollToTop(0.25f, false);
    frames(5);  // linear: half way after half the time
    EXPECT_NEAR(y(), -400, 1);
    frames(5);
    EXPECT_FLOAT_EQ(y(), -800);
}

TEST_F(ScrollList, WithBounceADragPullsPastTheBoundAndSpringsBack) {
    list->setBounceEnabled(true);
    down({400, 300});
    slide({400, 300}, {400, 100}, 5);  // down past the top bound: 160 units of pull
    EXPECT_NEAR(y(), -800 - 80, 0.01) << "half the pull past the bound";
    up({400, 100});
    frames(4);
    EXPECT_LT(y(), -800);
    frames(10);
    EXPECT_FLOAT_EQ(y(), -800);
}

TEST_F(ScrollList, AHorizontalListFollowsTheSameRulesAlongX) {
    auto* strip = ui::ScrollView::create();
    strip->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    strip->setPosition(Vec2(0, 900));
    strip->setContentSize(Size(400, 100));
    strip->setInnerContainerSize(Size(1000, 100));
    scene()->addChild(strip);
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(0, 0)) << "starts at the left";
    down({300, 950});
    slide({300, 950}, {100, 990}, 5);  // left by 200 (and a little up, which is ignored)
    frames(5);
    up({100, 990});
    EXPECT_NEAR(strip->getInnerContainerPosition().x, -160, 0.01);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().y, 0);
    strip->jumpToRight();
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -600);
    EXPECT_FLOAT_EQ(strip->getScrolledPercentHorizontal(), 100);
    EXPECT_FLOAT_EQ(y(), -800) << "the vertical list was not touched";
}

TEST_F(ScrollList, DragsAreMeasuredInTheListsOwnUnitsWhenItIsScaled) {
    // The list in a layout fitted at half size: 100 units of finger move it by 200.
    auto* holder = ui::Panel::create();
    holder->setScale(0.5f);
    RefPtr<ui::ScrollView> keep(list);
    list->removeFromParentAndCleanup(false);
    holder->addChild(list);
    scene()->addChild(holder);
    list->setPosition(Vec2(0, 0));  // world rectangle (0, 0) to (300, 200)
    down({150, 50});
    slide({150, 50}, {150, 150}, 5);  // threshold passed on the first 20-unit step
    EXPECT_NEAR(y(), -800 + 160, 0.01);
    frames(5);
    up({150, 150});
}

}  // namespace
}  // namespace qv::test
