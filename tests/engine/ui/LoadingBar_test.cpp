// The loading bar's percentage: clamped, drawn from the chosen side, driven by actions.
#include "engine/ui/LoadingBar.h"
#include "UITest.h"
#include "engine/actions/ProgressActions.h"

namespace qv::test {
namespace {

class Bar : public UITest {
protected:
    // The picture is 200 units wide, so each percent shows 2 units of it.
    ui::LoadingBar* bar(float percent) {
        writePng("bar.png", 200, 20, kGreen);
        auto* b = ui::LoadingBar::create("bar.png", percent);
        b->setPosition(Vec2(400, 600));  // spans x 300..500, y 590..610
        scene()->addChild(b);
        return b;
    }
};

TEST_F(Bar, PercentIsClampedAndDecidesTheVisiblePart) {
    ui::LoadingBar* b = bar(40);
    EXPECT_EQ(b->getContentSize(), Size(200, 20));
    struct Case {
        float set, expect;
    };
    // Values outside 0..100 are clamped before the width is worked out: 250 becomes 100 and shows
    // 200 units, -5 becomes 0 and shows none, while 37.5 keeps its fraction and shows 75.
    for (Case c : {Case{-5, 0}, Case{0, 0}, Case{37.5f, 37.5f}, Case{100, 100}, Case{250, 100}}) {
        b->setPercent(c.set);
        EXPECT_FLOAT_EQ(b->getPercent(), c.expect) << c.set;
        EXPECT_FLOAT_EQ(b->getVisibleRect().size.width, 2 * c.expect) << c.set;
    }
}

TEST_F(Bar, LeftToRightAndRightToLeftAsDrawn) {
    ui::LoadingBar* b = bar(40);
    Image shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 310, 600), kGreen));
    // 40 percent is 80 units, x 300..380, so 375 and 385 lie on either side of the edge.
    EXPECT_TRUE(near(pixelAt(shot, 375, 600), kGreen));
    EXPECT_TRUE(near(pixelAt(shot, 385, 600), kBlack));

    b->setDirection(ui::LoadingBar::Direction::RIGHT);
    shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 310, 600), kBlack));
    EXPECT_TRUE(near(pixelAt(shot, 425, 600), kGreen));
    EXPECT_TRUE(near(pixelAt(shot, 495, 600), kGreen));
    // In the bar's own coordinates the visible part starts at 200 - 80 = 120, which is x 420 on
    // screen.
    EXPECT_EQ(b->getVisibleRect(), Rect(120, 0, 80, 20));

    b->setPercent(0);
    EXPECT_TRUE(near(pixelAt(capture(), 495, 600), kBlack));
}

TEST_F(Bar, ProgressActionsDriveIt) {
    ui::LoadingBar* b = bar(0);
    b->runAction(ProgressTo::create(1.0f, 80));
    frames(20);  // half the time
    // 80 percent over 40 frames is 2 a frame, so the tolerance allows one frame either way.
    EXPECT_NEAR(b->getPercent(), 40, 2);
    // This runs 10 frames past the end; the value must stop at 80.
    frames(30);
    EXPECT_FLOAT_EQ(b->getPercent(), 80);
}

}  // namespace
}  // namespace qv::test
