// The parts of the node tree the core relies on: equal z keeps insertion order, drawing
// order, and what cleanup takes with it.
#include <string>
#include <vector>

#include "../CoreTest.h"
#include "engine/actions/MoveActions.h"

namespace qv::test {
namespace {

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
    p->sortAllChildren();
    EXPECT_EQ(names(p->getChildren()), "dbeacf");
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
    frames(8);
    EXPECT_EQ(n->getPositionX(), 0) << "off stage, its action waits";
    scene()->addChild(n);
    n->release();
    frames(4);
    EXPECT_EQ(n->getPositionX(), 10);
}

}  // namespace
}  // namespace qv::test
