// The touch rules every widget follows, played through the dispatcher at on-screen
// points: phases and call-backs, release outside, disabled trees, swallowing, drawing
// order, and widgets that leave, return or remove themselves mid-touch.
#include "UITest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIHelper.h"

namespace qv::test {
namespace {

// Buttons are placed by their centre and panels by their lower left corner, both in the parent's
// coordinates, so a child's place in the world is the sum of the offsets as long as nothing is
// scaled or turned. The helpers return plain pointers, and the parent given here is what keeps the
// widget alive.
class WidgetTouch : public UITest {
protected:
    // A 100 × 50 red button centred at `centre` in `parent`.
    static ui::Button* button(Node* parent, Vec2 centre, int z = 0, const std::string& name = "b") {
        // "red" is the 100 × 50 atlas frame the fixture registers. The button takes its size from
        // it and so reaches 50 units left and right of its centre and 25 up and down; the touch
        // points in the tests are chosen from these edges.
        auto* b = ui::Button::create("red", "", "", ui::TextureResType::PLIST);
        b->setPosition(centre);
        b->setName(name);
        parent->addChild(b, z);
        return b;
    }
    // The panel is left as created, without touch enabled, so it can hold or cover buttons without
    // taking their touches until a test turns touch on.
    static ui::Panel* panel(Node* parent, Rect r, int z = 0) {
        auto* p = ui::Panel::create();
        p->setPosition(r.origin);
        p->setContentSize(r.size);
        parent->addChild(p, z);
        return p;
    }
};

// The tap lands 20 right of and 10 above the centre, which tells the recorded finger position
// apart from the button's own position. There is no MOVED because a tap has no move between down
// and up.
TEST_F(WidgetTouch, TapReportsBeganThenEndedOnceAndClicksOnce) {
    ui::Button* b = button(scene(), {400, 600});
    TouchLog log;
    log.attach(b);
    tap({420, 610});
    EXPECT_EQ(log.phases, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_EQ(log.senders, (std::vector<Ref*>{b, b}));
    EXPECT_EQ(log.clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(420, 610));
}

// Moves are reported even while the finger is off the button; only the highlight depends on where
// it is. What the lift means is decided by its position alone: inside gives ENDED and a click,
// outside gives CANCELED and no click.
TEST_F(WidgetTouch, HighlightFollowsTheFingerAndReleaseOutsideCancels) {
    ui::Button* b = button(scene(), {400, 600});
    TouchLog log;
    log.attach(b);
    down({400, 600});
    EXPECT_TRUE(b->isHighlighted());
    move({400, 700});  // off the button
    EXPECT_FALSE(b->isHighlighted());
    move({410, 605});  // back on
    EXPECT_TRUE(b->isHighlighted());
    // The right edge is at 450, so 600 is well outside, and the lift there must cancel although
    // the finger had come back once before.
    move({600, 600});
    up({600, 600});
    EXPECT_EQ(log.phases, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::MOVED, T::CANCELED}));
    EXPECT_EQ(log.clicks, 0);
    EXPECT_FALSE(b->isHighlighted());

    // Out and back in before lifting still acts.
    log = {};
    // The listeners hold the address of the log, not a copy, so the emptied log goes on recording
    // without being attached again.
    down({400, 600});
    move({400, 700});
    move({400, 600});
    up({400, 600});
    EXPECT_EQ(log.count(T::ENDED), 1);
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouch, HostCancelReportsCancelled) {
    ui::Button* b = button(scene(), {400, 600});
    TouchLog log;
    log.attach(b);
    down({400, 600});
    // The host ends the touch without giving a position, so there is no inside or outside to judge
    // and the button must report a cancel, though the finger was on it.
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(log.phases, (std::vector<T>{T::BEGAN, T::CANCELED}));
    EXPECT_EQ(log.clicks, 0);
}

// Each case makes the top button deaf; the touch must then reach the button beneath.
TEST_F(WidgetTouch, DeafWidgetsLetTheTouchThroughToWhatIsBeneath) {
    // Each case changes either the button or its holder once the whole scene is built, so the same
    // check covers a widget's own state and the state it inherits from its parent.
    struct Case {
        const char* what;
        std::function<void(ui::Button* top, ui::Panel* holder)> make;
    };
    const Case cases[] = {
        {"disabled button", [](ui::Button* b, ui::Panel*) { b->setEnabled(false); }},
        {"button under a disabled panel", [](ui::Button*, ui::Panel* p) { p->setEnabled(false); }},
        {"touch turned off", [](ui::Button* b, ui::Panel*) { b->setTouchEnabled(false); }},
        {"hidden button", [](ui::Button* b, ui::Panel*) { b->setVisible(false); }},
        {"hidden panel", [](ui::Button*, ui::Panel* p) { p->setVisible(false); }},
        {"scaled to nothing", [](ui::Button* b, ui::Panel*) { b->setScale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This has to come before the next tap: the buttons of the previous round still have
        // listeners that point to logs which went out of scope with that round.
        scene()->removeAllChildren();
        ui::Button* beneath = button(scene(), {400, 600}, 0, "beneath");
        // The holder covers the whole screen at a higher z but is not touch enabled, so it does
        // not block the lower button itself. Its origin is (0, 0), which puts both buttons on the
        // same world point.
        ui::Panel* holder = panel(scene(), Rect(0, 0, 800, 1280), 1);
        ui::Button* top = button(holder, {400, 600}, 0, "top");
        TouchLog topLog, beneathLog;
        topLog.attach(top);
        beneathLog.attach(beneath);
        c.make(top, holder);
        tap({400, 600});
        EXPECT_TRUE(topLog.heardNothing());
        EXPECT_EQ(beneathLog.clicks, 1);
    }
}

// The lift after the disabling must add nothing: the touch is already over for the button, and its
// single CANCELED takes the place of ENDED. The captures then check that the picture really drawn
// changes with the state and comes back when the button is enabled again.
TEST_F(WidgetTouch, DisabledButtonShowsItsDisabledPictureAndDisablingMidTouchCancels) {
    ui::Button* b = button(scene(), {400, 600});
    b->loadTextureDisabled("blue", ui::TextureResType::PLIST);
    TouchLog log;
    log.attach(b);
    down({400, 600});
    b->setEnabled(false);
    up({400, 600});
    EXPECT_EQ(log.phases, (std::vector<T>{T::BEGAN, T::CANCELED}));
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererDisabled());
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kBlue));
    b->setEnabled(true);
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kRed));
}

// The button's own enabled flag is not touched; the cancel has to come down from the parent. The
// button lies at (200 + 200, 500 + 100) = (400, 600). The absence of MOVED shows that the cancel
// came before the next move and not at the lift.
TEST_F(WidgetTouch, DisablingAParentMidTouchCancelsTheChildAtOnce) {
    ui::Panel* holder = panel(scene(), Rect(200, 500, 400, 200));
    ui::Button* b = button(holder, {200, 100});
    TouchLog log;
    log.attach(b);
    down({400, 600});
    holder->setEnabled(false);
    move({405, 600});
    up({405, 600});
    EXPECT_EQ(log.phases, (std::vector<T>{T::BEGAN, T::CANCELED}));
}

TEST_F(WidgetTouch, TouchablePanelSwallowsAndBlocksTheButtonBeneath) {
    ui::Button* b = button(scene(), {400, 600});
    TouchLog buttonLog, panelLog;
    buttonLog.attach(b);
    ui::Panel* blocker = panel(scene(), Rect(0, 0, 800, 1280), 9999);
    panelLog.attach(blocker);

    // A panel that is not touch enabled is only a picture.
    tap({400, 600});
    EXPECT_EQ(buttonLog.clicks, 1);
    EXPECT_TRUE(panelLog.heardNothing());

    blocker->setTouchEnabled(true);
    // Emptying the log keeps the button attached and clears the click from the first tap, so what
    // is heard from here on belongs to the blocked tap.
    buttonLog = {};
    tap({400, 600});
    EXPECT_TRUE(buttonLog.heardNothing());
    EXPECT_EQ(panelLog.clicks, 1);

    // Not swallowing: both hear the touch, the panel first (it is drawn last).
    blocker->setSwallowTouches(false);
    std::vector<std::string> order;
    // Only BEGAN is noted, so each widget enters the list once per tap and the list shows nothing
    // but the order of delivery.
    b->addTouchEventListener([&](Ref*, T t) {
        if (t == T::BEGAN) order.push_back("button");
    });
    blocker->addTouchEventListener([&](Ref*, T t) {
        if (t == T::BEGAN) order.push_back("panel");
    });
    tap({400, 600});
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "button"}));

    // Hidden, it blocks nothing.
    blocker->setSwallowTouches(true);
    blocker->setVisible(false);
    buttonLog = {};
    // Attaching a second time must replace the earlier click listener and not add to it, since the
    // single tap that follows has to count as one click.
    buttonLog.attach(b);
    tap({400, 600});
    EXPECT_EQ(buttonLog.clicks, 1);
}

// Button a covers x 350 to 450 and b covers 380 to 480, so (415, 605) lies on both. At equal z the
// later child wins; raising a's z turns that round without adding either again.
TEST_F(WidgetTouch, TheTopmostOverlappingButtonTakesTheTouch) {
    ui::Button* a = button(scene(), {400, 600}, 1, "a");
    ui::Button* b = button(scene(), {430, 610}, 1, "b");  // same z, added later: on top
    TouchLog la, lb;
    la.attach(a);
    lb.attach(b);
    tap({415, 605});
    EXPECT_EQ(lb.clicks, 1);
    EXPECT_TRUE(la.heardNothing());

    a->setLocalZOrder(2);
    tap({415, 605});
    EXPECT_EQ(la.clicks, 1);
    EXPECT_EQ(lb.clicks, 1);

    // Where only b lies, b answers.
    tap({470, 610});
    // x = 470 is past a's right edge at 450, so b answers although a is now above it: order
    // matters only where the rectangles overlap.
    EXPECT_EQ(lb.clicks, 2);
}

TEST_F(WidgetTouch, HitTestUsesTheContentRectangleUnderTransforms) {
    ui::Panel* holder = panel(scene(), Rect(100, 100, 400, 400));
    holder->setScale(2, 1);
    // The x scale doubles offsets as well as widths: 100 + 2 × 100 = 300 across and 100 + 100 =
    // 200 up. The button therefore covers x 200 to 400 and y 175 to 225.
    ui::Button* b = button(holder, {100, 100});  // world centre (300, 200); 200 × 50 in the world
    TouchLog log;
    log.attach(b);
    tap({210, 200});  // inside only because of the x scale
    EXPECT_EQ(log.clicks, 1);
    tap({300, 230});  // above the 50-unit height
    EXPECT_EQ(log.clicks, 1);

    // Turned a quarter: 50 × 100 in the holder, so 100 × 100 in the world (x doubled).
    b->setRotation(90);
    // The button now covers x 250 to 350 and y 150 to 250. So y = 240, too high before the turn,
    // is a hit, and x = 210, a hit before, is a miss; a test against the unturned rectangle would
    // get both wrong.
    tap({300, 240});
    EXPECT_EQ(log.clicks, 2);
    tap({210, 200});
    EXPECT_EQ(log.clicks, 2);
    EXPECT_EQ(ui::worldCenter(b), Vec2(300, 200));
}

TEST_F(WidgetTouch, AWidgetRemovedAndAddedAgainStillTakesTouches) {
    // The RefPtr keeps the button alive while it has no parent; a plain pointer could dangle after
    // the removal.
    RefPtr<ui::Button> b = button(scene(), {400, 600});
    TouchLog log;
    log.attach(b.get());
    b->removeFromParent();  // cleanup drops its listener
    tap({400, 600});
    EXPECT_TRUE(log.heardNothing());
    // Coming back into the scene has to register for touches again, while the call-backs attached
    // before the removal must still be in place.
    scene()->addChild(b.get());
    tap({400, 600});
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouch, AButtonMayRemoveItselfFromItsOwnHandler) {
    ui::Button* b = button(scene(), {400, 600});
    int ended = 0;
    b->addTouchEventListener([&](Ref* sender, T t) {
        if (t != T::ENDED) return;
        ++ended;
        // The removal runs while the dispatcher is still delivering this very touch, so the button
        // must outlive its own handler and is released only when the pool drains.
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap({400, 600});
    frames(2);  // the pool drains; the button is gone
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui::seekNodeByName(scene(), "b"), nullptr);
    // The second tap falls on the empty spot; a listener left behind by the removed button would
    // raise the count to two.
    tap({400, 600});
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouch, SeekByNameFindsDeepNodesOfTheAskedType) {
    ui::Panel* outer = panel(scene(), Rect(0, 0, 800, 1280));
    outer->setName("Panel_4");
    ui::Panel* inner = panel(outer, Rect(10, 20, 300, 300));
    inner->setName("Panel_5");
    ui::Button* b = button(inner, {50, 50}, 0, "Button_7");
    EXPECT_EQ(ui::seekByName<ui::Button>(scene(), "Button_7"), b);
    EXPECT_EQ(ui::seekByName<ui::Panel>(scene(), "Panel_5"), inner);
    // A node of this name exists but is a panel, so the search must return null and not a panel
    // passed off as a button.
    EXPECT_EQ(ui::seekByName<ui::Button>(scene(), "Panel_5"), nullptr);
    EXPECT_EQ(ui::seekByName<ui::Button>(scene(), "nothing"), nullptr);
    // The offsets add up to (0 + 10 + 50, 0 + 20 + 50) = (60, 70). The box starts half a button
    // lower and further left, at (60 - 50, 70 - 25) = (10, 45).
    EXPECT_EQ(ui::worldPosition(b), Vec2(60, 70));
    EXPECT_EQ(ui::worldBoundingBox(b), Rect(10, 45, 100, 50));
}

}  // namespace
}  // namespace qv::test
