// Named notifications: delivery with and without an object, sender filters, observers
// keyed by target, and observers that come and go while a post is under way.
#include <string>
#include <vector>

#include "../CoreTest.h"

namespace qv::test {
namespace {

// Checks who hears a posted notification, and in which order, through one shared centre.
// Call-backs made by record() append their name to heard, with "+obj" when the post carried an
// object, and the tests compare that list with the sequence they expect. Delivery is synchronous,
// so heard can be read straight after postNotification. Because the centre is reached through
// getInstance, the observer counts near the end hold only if no other test has left an observer
// behind.
class Notifications : public CoreTest {
protected:
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    std::vector<std::string> heard;
    // The call-back holds a raw this, so it must not run once the fixture is gone; who is copied,
    // so the caller may pass a temporary.
    NotificationCenter::Callback record(const std::string& who) {
        return [this, who](Ref* obj) { heard.push_back(who + (obj ? "+obj" : "")); };
    }
    void SetUp() override {
        CoreTest::SetUp();
        for (auto* p : {&a_, &b_, &sender_, &stranger_}) *p = Node::create();
        a = a_.get();
        b = b_.get();
        sender = sender_.get();
        stranger = stranger_.get();
    }
    void TearDown() override {
        a_ = b_ = sender_ = stranger_ = nullptr;
        CoreTest::TearDown();
    }
    RefPtr<Node> a_, b_, sender_, stranger_;
    Node *a = nullptr, *b = nullptr, *sender = nullptr, *stranger = nullptr;
};

TEST_F(Notifications, PostsReachObserversOfTheNameInOrderWithTheirFilter) {
    nc()->addObserver(a, record("a"), "redpoint");
    nc()->addObserver(b, record("b"), "redpoint", sender);  // only from `sender`
    nc()->addObserver(a, record("a-task"), "reflashTask");
    struct Row {
        const char* name;
        Ref* object;
        std::vector<std::string> expected;
    };
    // A filter rejects a post only when the post carries a different object: b, bound to sender,
    // hears nullptr and sender but not stranger.
    const Row rows[] = {
        {"redpoint", nullptr, {"a", "b"}},  // no object: every observer of the name
        {"redpoint", sender, {"a+obj", "b+obj"}},
        {"redpoint", stranger, {"a+obj"}},
        {"reflashTask", nullptr, {"a-task"}},
        {"reflashScene", nullptr, {}},
        {"REDPOINT", nullptr, {}},  // names are exact
    };
    for (const Row& row : rows) {
        heard.clear();
        nc()->postNotification(row.name, row.object);
        EXPECT_EQ(heard, row.expected) << row.name;
    }
}

TEST_F(Notifications, ObserversAreKeyedByTargetAndName) {
    EXPECT_TRUE(nc()->addObserver(a, record("a1"), "x"));
    EXPECT_FALSE(nc()->addObserver(a, record("a2"), "x")) << "a target observes a name once";
    nc()->addObserver(a, record("ay"), "y");
    nc()->addObserver(b, record("b"), "x");
    // Takes away a's "x" entry alone. Its "y" entry still delivers "ay" below and is the single
    // entry that removeAllObservers(a) then counts.
    nc()->removeObserver(a, "x");
    nc()->postNotification("x");
    nc()->postNotification("y");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "ay"}));
    EXPECT_EQ(nc()->removeAllObservers(a), 1);
    EXPECT_EQ(nc()->removeAllObservers(a), 0);
    EXPECT_TRUE(nc()->hasObserver(b, "x"));
}

TEST_F(Notifications, RemovingObserversDuringAPostIsSafe) {
    // a removes itself and then b, who comes later; c was added during the post.
    Node* c = Node::create();
    nc()->addObserver(
        a,
        [&](Ref*) {
            heard.push_back("a");
            nc()->removeObserver(a, "n");  // its own call-back keeps running
            nc()->removeAllObservers(b);
            // c joins while the post is running, so this post passes it by; it is first heard in
            // the second post, when a and b are gone.
            nc()->addObserver(c, record("c"), "n");
            heard.push_back("a-done");
        },
        "n");
    nc()->addObserver(b, record("b"), "n");
    nc()->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a-done"}));
    heard.clear();
    nc()->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"c"}));
}

TEST_F(Notifications, PostingFromInsideAPostIsSafe) {
    nc()->addObserver(
        a,
        [&](Ref*) {
            heard.push_back("outer");
            nc()->postNotification("inner");
            heard.push_back("outer-done");
        },
        "outer");
    nc()->addObserver(
        b,
        [&](Ref*) {
            heard.push_back("inner");
            // Removes a's observer while that observer is still waiting for the inner post to
            // return. "outer-done" shows that it runs to its end, and b's entry is the one left to
            // count.
            nc()->removeAllObservers(a);
        },
        "inner");
    nc()->postNotification("outer");
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "outer-done"}));
    EXPECT_EQ(nc()->getObserverCount(), 1u);
}

TEST_F(Notifications, ADestroyedNodeTakesItsObserversWithIt) {
    Node* gone = Node::create();
    gone->retain();
    nc()->addObserver(
        gone, [gone](Ref*) { (void)gone->getTag(); }, "redpoint");
    // Without this frame the pool would still hold a reference, release() would not be the last
    // one, and the node would live on with its observer.
    frames(1);  // drains the pool: only our retain is left
    gone->release();
    EXPECT_EQ(nc()->getObserverCount(), 0u);
    nc()->postNotification("redpoint");  // must not touch the dead node
}

}  // namespace
}  // namespace qv::test
