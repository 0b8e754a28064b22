/*
 * Tests progress bars in three ways: the visible rectangle computed for a percentage, the
 * percentage as an action changes it over time, and the pixels that reach the screen. The midpoint
 * says which point of the picture stays put as the bar shrinks, and the change rate how strongly
 * each axis follows the percentage. The last test repeats the cut on a picture stored turned in
 * its atlas.
 */
#include "engine/render/ProgressTimer.h"

#include "RenderTestSupport.h"
#include "engine/actions/ProgressActions.h"

namespace qv::test {
namespace {

const Color4B RED(255, 0, 0, 255), BLUE(0, 0, 255, 255), BLACK(0, 0, 0, 255);

// Row 0 of the pixel data is the top of the picture, so y below h / 2 is the upper half, though y
// points up on screen.
Texture2D* twoTone(int w, int h, Color4B top, Color4B bottom) {
    return Texture2D::createWithPixels(w, h,
                                       pixels(w, h, [&](int, int y) { return y < h / 2 ? top : bottom; }));
}

using ProgressTimerTest = RenderTest;

TEST_F(ProgressTimerTest, BarGeometryFollowsMidpointAndRate) {
    // An axis with rate 1 shrinks with the percentage and one with rate 0 stays whole; the space
    // left over is split by the midpoint. For 40 × 10 at 25 % with rate (1, 0) the width is 10 and
    // 30 is left over, so midpoint x 1 puts the origin at 30 and 0 puts it at 0.
    struct Case {
        Vec2 mid, rate;
        float pct;
        Rect visible;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 25, {0, 0, 10, 10}},        // grows from the left
        {{1, 0.5f}, {1, 0}, 25, {30, 0, 10, 10}},       // from the right
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 40, 5}},         // from the bottom
        {{0.5f, 0.5f}, {1, 1}, 50, {10, 2.5f, 20, 5}},  // from the centre both ways
        {{0, 0}, {1, 0}, 100, {0, 0, 40, 10}},         {{0, 0}, {1, 0}, 0, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        auto* bar = ProgressTimer::create(Sprite::createWithTexture(twoTone(40, 10, RED, RED)));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.mid);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.pct);
        EXPECT_EQ(bar->getVisibleRect(), c.visible) << c.pct << "% mid " << c.mid.x << "," << c.mid.y;
    }
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(twoTone(4, 4, RED, RED)));
    // Values outside 0 to 100 are clamped when set, so the getter returns the limit and not what
    // was passed.
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, ProgressActionDrivesThePercentage) {
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(twoTone(4, 4, RED, RED)));
    bar->setType(ProgressTimer::Type::BAR);
    Scene* scene = Scene::create();
    scene->addChild(bar);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->applyPendingScene();
    bar->runAction(ProgressFromTo::create(1.0f, 20, 60));
    for (int i = 0; i < 20; ++i) Director::getInstance()->mainLoop(0.025f);  // half way
    // Half a second of 20 to 60 is 40. A frame is worth 1 point, so the tolerance of 0.5 still
    // catches an action that is one frame early or late.
    EXPECT_NEAR(bar->getPercentage(), 40, 0.5);
    // Another full second runs well past the end, and the value must stop at 60 without
    // overshooting.
    for (int i = 0; i < 40; ++i) Director::getInstance()->mainLoop(0.025f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
}

TEST_F(ProgressTimerTest, DrawsOnlyTheUncoveredPart) {
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(twoTone(40, 10, RED, RED)));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setPosition(50, 50);  // spans 30..70
    Image img = capture(bar);
    // A quarter of 40 is 10, so red covers 30..40 and the points at 41 and beyond show the
    // background.
    EXPECT_EQ(pixelAt(img, 31, 50), RED);
    EXPECT_EQ(pixelAt(img, 38, 50), RED);
    EXPECT_EQ(pixelAt(img, 41, 50), BLACK);
    EXPECT_EQ(pixelAt(img, 60, 50), BLACK);
}

TEST_F(ProgressTimerTest, CutsATurnedAtlasFrameInThePicturesOwnSpace) {
    // Upright 10 × 20 picture, red above and blue below, stored turned clockwise (red right).
    std::vector<uint8_t> px(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[(size_t(y) * 20 + size_t(x)) * 4];
            // Columns 0 to 9 get the blue byte and 10 to 19 the red one: turning clockwise brings
            // the upper half to the right.
            p[x < 10 ? 2 : 0] = 255;
            p[3] = 255;
        }
    Texture2D* atlas = Texture2D::createWithPixels(20, 10, std::move(px));
    // The rectangle is given as stored, 20 × 10, and the size as seen upright, 10 × 20.
    auto* frame = SpriteFrame::create(atlas, Rect(0, 0, 20, 10), true, {}, Size(10, 20));
    auto* bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(50);    // the bottom half: blue only
    bar->setPosition(50, 50);  // spans 45..55 × 40..60
    Image img = capture(bar);
    EXPECT_EQ(pixelAt(img, 50, 43), BLUE);
    EXPECT_EQ(pixelAt(img, 50, 55), BLACK);
    // The same point turns red at 100 %, which proves that it was black because of the cut and not
    // for want of a picture there.
    bar->setPercentage(100);
    img = capture(bar);
    EXPECT_EQ(pixelAt(img, 50, 55), RED);
}

}  // namespace
}  // namespace qv::test
