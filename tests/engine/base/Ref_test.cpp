/*
 * Checks that reference counts, the autorelease pool and RefPtr free objects at the right moment,
 * using a live-instance counter, and that affine transforms invert and combine in the stated
 * order.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Types.h"

namespace qv {
namespace {

struct Probe : Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    Probe* kept = createAndInit<Probe>(true);
    Probe* dropped = createAndInit<Probe>(true);
    ASSERT_NE(kept, nullptr);
    // With this extra reference the drain takes the count from 2 to 1, while the other object
    // drops to 0 and is deleted.
    kept->retain();
    EXPECT_EQ(Probe::alive, 2);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, FailedInitReturnsNullAndKeepsNothing) {
    EXPECT_EQ(createAndInit<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(Ref, RefPtrRetainsAndReleases) {
    // adopt takes over the reference the new object starts with; adding another would leave the
    // count at 2 here.
    RefPtr<Probe> a = RefPtr<Probe>::adopt(new Probe());
    {
        RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Types, AffineTransformInvertsAndConcats) {
    AffineTransform t{2, 0, 0, 3, 10, 20};
    Vec2 p = t.apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    Vec2 back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    AffineTransform move{1, 0, 0, 1, 5, 0};
    // The origin goes to (10, 20) and then to x = 15; the opposite order would give 2 × 5 + 10 =
    // 20.
    Vec2 q = t.concat(move).apply({0, 0});  // t first, then move
    EXPECT_FLOAT_EQ(q.x, 15);
}

}  // namespace
}  // namespace qv
