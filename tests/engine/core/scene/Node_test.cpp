// The parts of the node tree the core relies on: equal z keeps insertion order, drawing
// order, and what cleanup takes with it.
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/actions/MoveActions.h"

namespace qv::test {
namespace {

// Builds small node trees and checks what parents and children do to each other: sorting by z,
// cleanup on removal, coordinate conversion, cascaded opacity and colour, and lookup by name or
// tag. Most checks read the tree straight after a change, without running a frame. Frames are run
// where actions or schedules must be shown to have stopped, waited or gone on.
class NodeTree : public CoreTest {};

std::string names(const std::vector<Node*>& v) {
    std::string s;
    for (Node* n : v) s += n->getName();
    return s;
}

TEST_F(NodeTree, SortingByZKeepsInsertionOrderForEqualZ) {
    Node* p = box(scene(), {}, {1, 1});
    const std::pair<const char*, int> kids[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}, {"f", 1}};
    for (auto& [name, z] : kids) box(p, {}, {1, 1}, z, name);
    // Sorting is asked for explicitly. Grouped by z the children are d (-1), b and e (0), then a,
    // c and f (1), which gives "dbeacf".
    p->sortAllChildren();
    EXPECT_EQ(names(p->getChildren()), "dbeacf");
    // b joins the z = 1 group between a and c, because it was added second, and not at the end as
    // a newly added child would be.
    p->getChildByName("b")->setLocalZOrder(1);
    p->sortAllChildren();
    EXPECT_EQ(names(p->getChildren()), "deabcf") << "a reordered node keeps its arrival rank";
}

TEST_F(NodeTree, CleanupStopsActionsSchedulesAndListenersOfTheWholeSubtree) {
    Node* p = box(scene(), {}, {1, 1});
    Node* c = box(p, {}, {1, 1});
    int ticks = 0;
    c->runAction(MoveBy::create(10, {1, 0}));
    c->schedule([&](float) { ++ticks; }, "tick");
    p->removeFromParent();
    // c is two levels below the scene, so this shows that cleanup goes down the tree. c is read
    // before any frame runs, as nothing here keeps it alive after that.
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(c->isScheduled("tick"));
    frames(2);
    EXPECT_EQ(ticks, 0);
}

TEST_F(NodeTree, RemovingWithoutCleanupKeepsWorkForLater) {
    Node* n = box(scene(), {0, 0}, {1, 1});
    n->retain();
    n->runAction(MoveBy::create(0.1f, {10, 0}));
    n->removeFromParentAndCleanup(false);
    // 8 frames are 0.2 s, twice the length of the action, so any progress off stage would show.
    // Back in the scene, the 4 frames of 0.1 s finish it.
    frames(8);
    EXPECT_EQ(n->getPositionX(), 0) << "off stage, its action waits";
    scene()->addChild(n);
    n->release();
    frames(4);
    EXPECT_EQ(n->getPositionX(), 10);
}

// Points through a parent scaled (2, 3) and a child turned 90 degrees about its centre.
TEST_F(NodeTree, ConversionsFollowScaleRotationAndAnchor) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2, 3);
    scene()->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    struct Case {
        Vec2 local, world;
    };
    // The child's centre sits on its position; its lower-left corner turns to upper-left.
    for (Case c : {Case{{10, 5}, {120, 80}}, Case{{0, 0}, {110, 110}}, Case{{20, 0}, {110, 50}}}) {
        // For local (0, 0) the offset from the centre is (-10, -5). Turned 90 degrees clockwise it
        // is (-5, 10), so the point lies at (5, 20) in the parent and at (100 + 2 * 5, 50 + 3 *
        // 20) = (110, 110) in the world.
        Vec2 w = child->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.local.x << "," << c.local.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.local.x << "," << c.local.y;
        Vec2 back = child->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
    EXPECT_NEAR(child->convertToNodeSpaceAR({120, 80}).x, 0, 1e-3);
    // The bounding box in the parent: the turned 20 x 10 rectangle is 10 x 20.
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 10, 1e-3);
    EXPECT_NEAR(bb.size.height, 20, 1e-3);
    EXPECT_NEAR(bb.getMidX(), 10, 1e-3);
    EXPECT_NEAR(bb.getMidY(), 10, 1e-3);
}

TEST_F(NodeTree, ALayerPlacesItsLowerLeftCornerAtItsPosition) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    // With the anchor obeyed, the lower-left corner would land at (100 - 20, 100 - 10) = (80, 90).
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(100, 100);
    scene()->addChild(n);
    Vec2 w = n->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(w.x, 100);
    EXPECT_FLOAT_EQ(w.y, 100);
}

TEST_F(NodeTree, OpacityAndTintCascadeUnlessTurnedOff) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene()->addChild(a);
    a->addChild(b);
    b->addChild(c);
    a->setOpacity(128);
    b->setOpacity(128);
    a->setColor({255, 128, 0});
    // Opacity multiplies down the tree: 128 * 128 / 255 is about 64 at b, and c, fully opaque
    // itself, takes that over.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{255, 128, 0}));
    // The flag governs what b hands to its children, not what it receives: c returns to 255 while
    // b still shows a's share, 64.
    b->setCascadeOpacityEnabled(false);
    EXPECT_EQ(c->getDisplayedOpacity(), 255);
    EXPECT_EQ(b->getDisplayedOpacity(), 64);
}

TEST_F(NodeTree, LookupsByNameAndTagGoDirectOrDeep) {
    Node* p = box(scene(), {}, {1, 1}, 0, "p");
    Node* q = box(p, {}, {1, 1}, 0, "q");
    Node* r = box(q, {}, {1, 1}, 0, "r");
    r->setTag(7);
    EXPECT_EQ(p->getChildByName("r"), nullptr);
    EXPECT_EQ(p->getChildByNameRecursive("r"), r);
    EXPECT_EQ(p->getChildByTag(7), nullptr);
    EXPECT_EQ(p->getChildByTagRecursive(7), r);
    EXPECT_EQ(p->getChildByName("q"), q);
}

}  // namespace
}  // namespace qv::test
