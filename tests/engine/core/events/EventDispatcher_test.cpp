// Touch and key delivery: who is asked first, who hears nothing, swallowing, claimed
// touches, cancelled versus ended, several fingers, and listeners or nodes that come and
// go while an event is being delivered.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace qv::test {
namespace {

// Records what each named listener hears, as "name:phase" (phase b, m, e, c, or a key).
class EventDispatch : public CoreTest {
protected:
    // One list shared by all listeners of a test, so the order of its entries is the order of
    // delivery across listeners.
    std::vector<std::string> heard;

    // Builds a listener without registering it, which leaves the kind of priority to the caller.
    // The value of claims is what onTouchBegan returns and so decides whether the later phases
    // arrive. A test may replace a handler afterwards, but then has to record the call itself.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims = true,
                                              bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":b");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":m"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":e"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":c"); };
        return l;
    }
    EventListenerTouchOneByOne* listenOn(Node* node, const std::string& name, bool claims = true,
                                         bool swallows = false) {
        auto* l = touchListener(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Empties the list while returning it, so an expectation covers just what was heard since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
    using Names = std::vector<std::string>;
};

// ---------------------------------------------------------------- order

TEST_F(EventDispatch, DrawnLastIsAskedFirstAndEqualZKeepsInsertionOrder) {
    Node* low = box(scene(), {}, {800, 1280}, -1, "low");
    Node* a = box(scene(), {}, {800, 1280}, 0, "a");
    Node* b = box(scene(), {}, {800, 1280}, 0, "b");  // same z as a, added later: drawn after a
    Node* top = box(scene(), {}, {800, 1280}, 5, "top");
    Node* underA = box(a, {}, {10, 10}, -3, "underA");  // z < 0: drawn before its parent
    Node* onA = box(a, {}, {10, 10}, 2, "onA");
    // All of them refuse the touch, so the tap passes through the whole list and leaves no end
    // entries to mix with the order.
    for (Node* n : {low, a, b, top, underA, onA}) listenOn(n, n->getName(), false);
    listenOn(scene(), "scene", false);
    tap({1, 1});
    // Drawing goes low, scene, underA, a, onA, b, top, because children below zero come before
    // their parent. This is that order reversed.
    EXPECT_EQ(take(), (Names{"top:b", "b:b", "onA:b", "a:b", "underA:b", "scene:b", "low:b"}));

    // Reordering takes effect on the next touch.
    a->setLocalZOrder(10);
    // With z = 10 a is drawn after top, and its children move along with it: the three entries
    // stay together and go to the front.
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"onA:b", "a:b", "underA:b", "top:b", "b:b", "scene:b", "low:b"}));
}

TEST_F(EventDispatch, FixedPrioritiesBelowZeroGoFirstAndAboveZeroLast) {
    Node* n = box(scene(), {}, {800, 1280});
    listenOn(n, "graph", false);
    // Registered out of order on purpose. Lower numbers go first, the scene graph takes the place
    // of 0, and the two listeners with priority 1 keep the order in which they were added.
    dispatcher()->addEventListenerWithFixedPriority(touchListener("p5", false), 5);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("m1", false), -1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("m7", false), -7);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("p1", false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("p1bis", false), 1);
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"m7:b", "m1:b", "graph:b", "p1:b", "p1bis:b", "p5:b"}));
}

// Draw order recorded by a real visit of the scene must be the reverse of asking order,
// for any tree of z-orders.
class DrawRecorder : public Node {
public:
    // The list is not owned and must outlive any visit of the node. It is set after init, so the
    // pointer is null until then.
    static DrawRecorder* create(std::vector<Node*>* log) {
        auto* n = createAndInit<DrawRecorder>();
        n->log_ = log;
        return n;
    }
    void draw(RenderQueue&, const AffineTransform&) override { log_->push_back(this); }

private:
    std::vector<Node*>* log_ = nullptr;
};

// Accepts and drops all drawing, so a scene can be visited for its order alone.
class NullQueue : public RenderQueue {
public:
    void drawTexture(const Texture2D&, const Rect&, bool, const Rect&, const AffineTransform&,
                     Color4B) override {}
    void drawRect(const Rect&, const AffineTransform&, Color4B) override {}
    void pushClip(const Rect&, const AffineTransform&) override {}
    void popClip() override {}
};

TEST_F(EventDispatch, AskingOrderIsTheReverseOfDrawingOrderForRandomTrees) {
    // A fixed seed gives the same trees on every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // Nodes and listeners of the previous round point to vectors that no longer exist, so they
        // must go before the next visit or tap.
        scene()->removeAllChildren();
        std::vector<Node*> drawn, asked, all{scene()};
        for (int i = 0; i < 40; ++i) {
            // Picking among all nodes made so far, the scene included, gives trees of varying
            // depth and width.
            Node* parent = all[rng() % all.size()];
            auto* n = DrawRecorder::create(&drawn);
            // The z-order runs from -2 to 2, which puts children before and after their parent and
            // yields many ties. The cast comes before the subtraction to keep it signed.
            parent->addChild(n, int(rng() % 5) - 2);
            // About one node in eight is hidden. Neither it nor its subtree may be drawn or asked,
            // and comparing the two lists covers that as well.
            if (rng() % 8 == 0) n->setVisible(false);
            all.push_back(n);
            auto* l = EventListenerTouchOneByOne::create();
            // Refusing lets the touch go on to the next listener. The nodes are given no size and
            // are still expected to be asked: comparing the touch with a node's area is left to
            // the handler.
            l->onTouchBegan = [&asked, n](Touch*, Event*) {
                asked.push_back(n);
                return false;
            };
            dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        }
        NullQueue q;
        scene()->visit(q, AffineTransform::IDENTITY);
        tap({1, 1});
        std::vector<Node*> expected(drawn.rbegin(), drawn.rend());
        ASSERT_EQ(asked, expected) << "round " << round;
    }
}

// ---------------------------------------------------------------- who hears nothing

struct Silence {
    // One way to silence a listener. It is applied to the touch and to the key listener of the
    // same node, so a change to the node itself is made twice and must bear repeating.
    const char* name;
    std::function<void(Node* node, EventListener* l)> apply;
};

class SilencedListener : public EventDispatch, public ::testing::WithParamInterface<Silence> {};

TEST_P(SilencedListener, HearsNoTouchAndNoKey) {
    Node* holder = box(scene(), {}, {800, 1280}, 1, "holder");
    Node* n = box(holder, {}, {800, 1280}, 0, "n");
    // The control: it sits outside the silenced branch and must still hear the tap, which proves
    // that the event was delivered at all.
    Node* other = box(scene(), {}, {800, 1280}, 0, "other");
    auto* l = listenOn(n, "n");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { heard.push_back("n:key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    listenOn(other, "other", false);
    // Cases that act on a listener need both calls, one for each kind. For those that act on the
    // node, the second call finds the work done already.
    GetParam().apply(n, l);
    GetParam().apply(n, keys);
    tap({1, 1});
    // The false means the key goes up, which is the one key handler set above.
    dispatcher()->handleKey(KeyCode::BACK, false);
    EXPECT_EQ(take(), (Names{"other:b"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilencedListener,
    ::testing::Values(
        Silence{"hidden", [](Node* n, EventListener*) { n->setVisible(false); }},
        Silence{"parentHidden", [](Node* n, EventListener*) { n->getParent()->setVisible(false); }},
        Silence{"paused", [](Node* n, EventListener*) { n->pause(); }},
        Silence{"notRunning", [](Node* n, EventListener*) { n->removeFromParentAndCleanup(false); }},
        Silence{"listenerDisabled", [](Node*, EventListener* l) { l->setEnabled(false); }},
        Silence{"pausedThroughDispatcher",
                [](Node* n, EventListener*) {
                    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(n);
                }},
        Silence{"ancestorPausedRecursively",
                [](Node* n, EventListener*) {
                    // The pause is placed on the parent, and the flag carries it down to n, where
                    // the listeners are.
                    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(
                        n->getParent(), true);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatch, ResumingOrRejoiningTheStageBringsEventsBack) {
    Node* n = box(scene(), {}, {800, 1280}, 0, "n");
    // Of the four taps below, the first meets a paused node and the third a node off the stage, so
    // two entries are expected.
    listenOn(n, "n", false);
    n->pause();
    tap({1, 1});
    n->resume();
    tap({1, 1});
    // Without this hold the node could be destroyed once its parent lets go of it.
    n->retain();
    // Passing false skips the cleanup, so the listener stays registered and works again after
    // addChild without being added anew.
    n->removeFromParentAndCleanup(false);
    tap({1, 1});
    scene()->addChild(n);
    n->release();
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"n:b", "n:b"}));
}

// ---------------------------------------------------------------- swallowing, claims

TEST_F(EventDispatch, SwallowingStopsLowerListenersOnlyForAClaimedTouch) {
    // A touch is withheld from lower listeners when it is both claimed and swallowed. Swallowing
    // alone has no effect, and a listener that refused gets no end.
    struct Row {
        bool claims, swallows;
        Names expected;
    };
    const Row rows[] = {
        {true, true, {"top:b", "top:e"}},
        {true, false, {"top:b", "low:b", "top:e", "low:e"}},
        {false, true, {"top:b", "low:b", "low:e"}},
        {false, false, {"top:b", "low:b", "low:e"}},
    };
    for (const Row& row : rows) {
        // Takes the nodes of the previous row away together with their listeners, which would
        // otherwise add entries to this row.
        scene()->removeAllChildren();
        Node* low = box(scene(), {}, {800, 1280}, 0);
        Node* top = box(scene(), {}, {800, 1280}, 1);
        // The lower node is registered first, so the expected order can come from the z-order
        // alone.
        listenOn(low, "low");
        listenOn(top, "top", row.claims, row.swallows);
        tap({1, 1});
        EXPECT_EQ(take(), row.expected) << "claims " << row.claims << ", swallows " << row.swallows;
    }
}

TEST_F(EventDispatch, APopUpSwallowsEveryTouchSoTheHostHearsNothing) {
    Node* hostButton = box(scene(), {100, 100}, {200, 100}, 0, "host");
    listenOn(hostButton, "host");
    Node* popup = box(scene(), {}, {800, 1280}, 10000, "popup");
    auto* modal = listenOn(popup, "popup", true, true);
    (void)modal;
    // The touch lies inside the host button's box, so the host would be asked if the pop-up let it
    // through.
    dispatcher()->handleTouchBegan(0, {150, 150});
    dispatcher()->handleTouchMoved(0, {160, 150});
    dispatcher()->handleTouchEnded(0, {160, 150});
    EXPECT_EQ(take(), (Names{"popup:b", "popup:m", "popup:e"}));
}

TEST_F(EventDispatch, OnlyTheClaimerHearsTheRestOfATouchEvenIfItsNodeMoves) {
    Node* a = box(scene(), {}, {800, 1280}, 0, "a");
    Node* b = box(scene(), {}, {800, 1280}, 1, "b");
    listenOn(a, "a", true, true);
    listenOn(b, "b", false);
    // Here b refuses and a claims. The rest of the touch belongs to a from now on.
    dispatcher()->handleTouchBegan(0, {1, 1});
    a->setPosition(300, 300);
    a->setLocalZOrder(5);  // now drawn on top of b
    // Puts b on top again. If moves were offered by draw order, b would be asked before a and show
    // up in the list.
    b->setLocalZOrder(10);
    dispatcher()->handleTouchMoved(0, {2, 2});
    dispatcher()->handleTouchEnded(0, {3, 3});
    EXPECT_EQ(take(), (Names{"b:b", "a:b", "a:m", "a:e"}));
}

TEST_F(EventDispatch, CancelledIsNotEndedAndUnclaimedTouchesBringNeither) {
    Node* n = box(scene(), {}, {800, 1280});
    listenOn(n, "n");
    Node* m = box(scene(), {}, {800, 1280}, -1);
    listenOn(m, "refuses", false);
    dispatcher()->handleTouchBegan(0, {1, 1});
    // The claimer gets a cancel in place of an end, so a handler that acts on release does not
    // fire. The listener that refused hears neither.
    dispatcher()->handleTouchCancelled(0, {1, 1});
    EXPECT_EQ(take(), (Names{"n:b", "refuses:b", "n:c"}));
    dispatcher()->handleTouchBegan(1, {1, 1});
    // Does for whichever fingers are down what the call above did for finger 0, and leaves no
    // active touch behind.
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(take(), (Names{"n:b", "refuses:b", "n:c"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    dispatcher()->handleTouchEnded(7, {1, 1});  // a finger never seen: nothing
    EXPECT_TRUE(take().empty());
}

TEST_F(EventDispatch, FingersAreDeliveredOneByOne) {
    Node* n = box(scene(), {}, {800, 1280});
    std::vector<std::string> log;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event* e) {
        EXPECT_EQ(static_cast<EventTouch*>(e)->getEventCode(), EventTouch::EventCode::BEGAN);
        EXPECT_EQ(e->getCurrentTarget(), n);
        log.push_back("b" + std::to_string(t->getId()));
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        log.push_back("m" + std::to_string(t->getId()));
        // Finger 1 moves once, so its previous location still equals its start, and the delta is
        // (70 - 50, 90 - 60). Mixing it up with finger 0 at (10, 10) would break these numbers.
        if (t->getId() == 1) {
            EXPECT_EQ(t->getStartLocation(), Vec2(50, 60));
            EXPECT_EQ(t->getPreviousLocation(), Vec2(50, 60));
            EXPECT_EQ(t->getLocation(), Vec2(70, 90));
            EXPECT_EQ(t->getDelta(), Vec2(20, 30));
        }
    };
    l->onTouchEnded = [&](Touch* t, Event*) { log.push_back("e" + std::to_string(t->getId())); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->handleTouchBegan(0, {10, 10});
    dispatcher()->handleTouchBegan(1, {50, 60});  // a second finger while the first is down
    dispatcher()->handleTouchMoved(1, {70, 90});
    dispatcher()->handleTouchMoved(0, {11, 11});
    dispatcher()->handleTouchEnded(0, {11, 11});
    // Lifting one finger must not end the other's touch.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
    dispatcher()->handleTouchEnded(1, {70, 90});
    EXPECT_EQ(log, (std::vector<std::string>{"b0", "b1", "m1", "m0", "e0", "e1"}));
}

// ---------------------------------------------------------------- changes during dispatch

TEST_F(EventDispatch, ListenersAddedDuringADispatchHearTheNextEvent) {
    Node* a = box(scene(), {}, {800, 1280}, 1);
    Node* b = box(scene(), {}, {800, 1280}, 0);
    auto* first = touchListener("a", false);
    first->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("a:b");
        // The new listener lies below a and would be reached in this same pass if additions took
        // effect at once. The check keeps the second tap from registering another one.
        if (!dispatcher()->hasEventListenersForTarget(b)) listenOn(b, "late", false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(first, a);
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"a:b"}));
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"a:b", "late:b"}));
}

TEST_F(EventDispatch, AListenerRemovedDuringADispatchHearsNothingMore) {
    Node* a = box(scene(), {}, {800, 1280}, 2);
    Node* b = box(scene(), {}, {800, 1280}, 1);
    Node* c = box(scene(), {}, {800, 1280}, 0);
    auto* lb = listenOn(b, "b");
    auto* lc = listenOn(c, "c");
    auto* la = touchListener("a");
    la->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("a:b");
        // Since b is asked after a, it must be skipped although the pass had begun while it was
        // registered.
        dispatcher()->removeEventListener(lb);  // lower, not yet asked
        return true;
    };
    la->onTouchMoved = [&](Touch*, Event*) {
        heard.push_back("a:m");
        // By now c has claimed the touch, and still it must get neither this move nor the end:
        // removal outranks a claim.
        dispatcher()->removeEventListener(lc);  // a claimer that comes later in this phase
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher()->handleTouchBegan(0, {1, 1});
    dispatcher()->handleTouchMoved(0, {1, 1});
    dispatcher()->handleTouchEnded(0, {1, 1});
    EXPECT_EQ(take(), (Names{"a:b", "c:b", "a:m", "a:e"}));
    EXPECT_FALSE(lb->isRegistered());
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatch, ANodeRemovingItselfInItsTouchHandlerLivesUntilTheFrameEnds) {
    ProbeNode* n = ProbeNode::create();
    n->setContentSize({800, 1280});
    scene()->addChild(n);
    // Holds the listener beyond the node's cleanup, so that its registration can still be queried
    // below.
    RefPtr<EventListenerTouchOneByOne> l(touchListener("n"));
    bool usable = false;
    l->onTouchEnded = [&](Touch*, Event*) {
        n->removeFromParent();
        n->setPosition(5, 5);  // still a valid object inside the handler
        usable = n->getPosition() == Vec2(5, 5);
        heard.push_back("n:e");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n);
    frames(1);
    tap({1, 1});
    EXPECT_TRUE(usable);
    EXPECT_FALSE(l->isRegistered()) << "cleanup drops the node's listeners";
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    // The tap is over and the node has left the scene, but it is released with the frame, not
    // inside the handler that was using it.
    EXPECT_EQ(ProbeNode::alive, 1);
    frames(1);
    EXPECT_EQ(ProbeNode::alive, 0);
    // With the node destroyed, a further tap must find no trace of it.
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"n:b", "n:e"}));
}

TEST_F(EventDispatch, AClaimerWhoseNodeIsRemovedMidTouchHearsNoEnd) {
    Node* n = box(scene(), {}, {800, 1280});
    listenOn(n, "n");
    dispatcher()->handleTouchBegan(0, {1, 1});
    // Removal takes the listener away with the node, so the claimed touch ends in silence, without
    // even a cancel.
    n->removeFromParent();
    dispatcher()->handleTouchEnded(0, {1, 1});
    EXPECT_EQ(take(), (Names{"n:b"}));
}

TEST_F(EventDispatch, ListenersOfASubtreeGoTogetherAndADestroyedNodeTakesItsOwn) {
    Node* parent = box(scene(), {}, {800, 1280});
    Node* child = box(parent, {}, {800, 1280});
    listenOn(parent, "p");
    listenOn(child, "c");
    // The true extends the removal to the child's listener, hence a count of 0 instead of 1.
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);

    Node* loose = Node::create();
    loose->retain();
    auto* l = listenOn(loose, "loose");
    // The listener has to survive its node for the two checks after the frame.
    l->retain();
    loose->release();  // destroyed without ever being on stage
    frames(1);
    EXPECT_FALSE(l->isRegistered());
    // The link to the node must be cleared, since it would otherwise point to a destroyed object.
    EXPECT_EQ(l->getAssociatedNode(), nullptr);
    l->release();
}

TEST_F(EventDispatch, ResetWithAListenerHoldingItsOwnNodeTearsDownCleanly) {
    RefPtr<ProbeNode> kept(ProbeNode::create());
    auto* l = EventListenerTouchOneByOne::create();
    // The capture copies the RefPtr, so the listener itself keeps the node alive. The node was
    // never put on stage, so isRunning gives false and the touch is not claimed.
    l->onTouchBegan = [kept](Touch*, Event*) { return kept->isRunning(); };
    dispatcher()->addEventListenerWithFixedPriority(l, -1);
    dispatcher()->handleTouchBegan(0, {1, 1});
    // Drops the test's own hold and leaves the copy inside the handler.
    kept.reset();
    Director::reset();  // the listener goes, and with it the last hold on the node
    EXPECT_EQ(ProbeNode::alive, 0);
}

TEST_F(EventDispatch, RegistrationMistakesAreRefusedWithALogLine) {
    LogCapture log;
    Node* n = box(scene(), {}, {800, 1280});
    auto* l = listenOn(n, "n");
    // The listener is attached to this very node already. A second entry would make it hear each
    // touch twice.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    EXPECT_TRUE(log.contains("registered already"));
    // Zero is the place of the scene graph listeners, so a fixed priority has to be below or above
    // it.
    dispatcher()->addEventListenerWithFixedPriority(touchListener("zero"), 0);
    EXPECT_TRUE(log.contains("priority 0"));
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), n);
    EXPECT_TRUE(log.contains("no onTouchBegan"));
    // The three refused calls must leave the first registration as it was.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    // A clone registers fine and hears the same.
    dispatcher()->addEventListenerWithSceneGraphPriority(l->clone(), box(scene(), {}, {1, 1}, -1));
    tap({1, 1});
    // The clone carries the same name in its handlers, so the two listeners show as pairs: both
    // are asked first, then both hear the end.
    EXPECT_EQ(take(), (Names{"n:b", "n:b", "n:e", "n:e"}));
}

TEST_F(EventDispatch, ADisabledDispatcherDeliversNothing) {
    Node* n = box(scene(), {}, {800, 1280});
    listenOn(n, "n");
    dispatcher()->setEnabled(false);
    // The whole tap is lost, not held back: enabling the dispatcher later brings no late entries.
    tap({1, 1});
    dispatcher()->setEnabled(true);
    tap({1, 1});
    EXPECT_EQ(take(), (Names{"n:b", "n:e"}));
}

// ---------------------------------------------------------------- keys

TEST_F(EventDispatch, KeysReachEveryEligibleListenerInPriorityOrder) {
    std::vector<std::string> log;
    // The name is copied into the handlers because the parameter is gone when they run, while log
    // is shared by reference. With stops set, the listener halts the event on release, not on
    // press.
    auto keyListener = [&](const std::string& name, bool stops = false) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [&log, name](KeyCode k, Event*) {
            log.push_back(name + (k == KeyCode::BACK ? ":back-down" : ":other-down"));
        };
        l->onKeyReleased = [&log, name, stops](KeyCode k, Event* e) {
            log.push_back(name + (k == KeyCode::BACK ? ":back-up" : ":other-up"));
            if (stops) e->stopPropagation();
        };
        return l;
    };
    Node* screen = box(scene(), {}, {800, 1280}, 0);
    Node* popup = box(scene(), {}, {800, 1280}, 10000);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("screen"), screen);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("popup"), popup);
    dispatcher()->addEventListenerWithFixedPriority(keyListener("late"), 1);
    // Keys have no claim: each of the three listeners hears both press and release, the pop-up
    // before the screen below it and the fixed priority 1 last.
    dispatcher()->handleKey(KeyCode::BACK, true);
    dispatcher()->handleKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (std::vector<std::string>{"popup:back-down", "screen:back-down", "late:back-down",
                                             "popup:back-up", "screen:back-up", "late:back-up"}));
    log.clear();
    // Priority -1 puts this one ahead of the scene graph, so stopping the event there keeps the
    // release from the other three.
    dispatcher()->addEventListenerWithFixedPriority(keyListener("first", true), -1);
    dispatcher()->handleKey(KeyCode::A, false);
    EXPECT_EQ(log, (std::vector<std::string>{"first:other-up"}));
}

}  // namespace
}  // namespace qv::test
