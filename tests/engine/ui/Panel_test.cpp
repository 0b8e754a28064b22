// What a panel draws (colour, opacity, gradient, picture) and what its clipping hides
// from the eye and the finger.
#include "engine/ui/Panel.h"
#include "UITest.h"
#include "engine/ui/Button.h"

namespace qv::test {
namespace {

class PanelLook : public UITest {
protected:
    // The rectangle's origin becomes the panel's lower left corner, unlike the buttons, which are
    // placed by their centre. Rectangles in the tests can therefore be read as screen areas.
    ui::Panel* panel(Rect r) {
        auto* p = ui::Panel::create();
        p->setPosition(r.origin);
        p->setContentSize(r.size);
        scene()->addChild(p);
        return p;
    }
};

TEST_F(PanelLook, BackgroundColourOpacityGradientAndPicture) {
    ui::Panel* solid = panel(Rect(0, 0, 200, 200));
    solid->setBackGroundColor(Color3B{255, 0, 0});
    solid->setBackGroundColorOpacity(128);
    ui::Panel* gradient = panel(Rect(300, 0, 200, 320));
    gradient->setBackGroundColor(Color3B{0, 0, 255}, Color3B{0, 255, 0});
    ui::Panel* none = panel(Rect(600, 0, 200, 200));
    // Opacity alone draws nothing; a colour has to be set too.
    none->setBackGroundColorOpacity(255);
    ui::Panel* pictured = panel(Rect(0, 400, 300, 100));
    pictured->setBackGroundImage("yellow", ui::TextureResType::PLIST);  // 100 × 50, stretched

    Image shot = capture();
    // Red at opacity 128 over black gives 255 × 128 / 255 = 128.
    EXPECT_TRUE(near(pixelAt(shot, 100, 100), Color4B(128, 0, 0, 255), 4));
    // 5 units below the top of 320 the blend has moved about 4 of 255 towards green, within the
    // tolerance of 12.
    EXPECT_TRUE(near(pixelAt(shot, 400, 315), kBlue, 12)) << "start colour at the top";
    EXPECT_TRUE(near(pixelAt(shot, 400, 4), kGreen, 12)) << "end colour at the bottom";
    EXPECT_TRUE(near(pixelAt(shot, 700, 100), kBlack)) << "no colour type: nothing drawn";
    EXPECT_TRUE(near(pixelAt(shot, 5, 405), kYellow));
    // With the point near the opposite corner, this shows the stretch: a 100 × 50 picture could
    // not reach both.
    EXPECT_TRUE(near(pixelAt(shot, 295, 495), kYellow));

    // The panel's own opacity dims its background too (fades of whole layouts).
    solid->setBackGroundColorOpacity(255);
    solid->setOpacity(0);
    EXPECT_TRUE(near(pixelAt(capture(), 100, 100), kBlack));
}

TEST_F(PanelLook, ClippingHidesChildrenOutsideFromEyeAndFinger) {
    ui::Panel* p = panel(Rect(100, 100, 200, 200));
    auto* b = ui::Button::create("red", "", "", ui::TextureResType::PLIST);
    // In the panel's coordinates; on screen the button covers x 250..350 while the panel ends at
    // 300. So 340 is on the outer half and 280 on the inner.
    b->setPosition(Vec2(200, 100));  // centred on the right edge: half outside
    p->addChild(b);
    TouchLog log;
    log.attach(b);

    Image shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 340, 200), kRed)) << "no clipping yet";
    tap({340, 200});
    EXPECT_EQ(log.clicks, 1);

    p->setClippingEnabled(true);
    shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 280, 200), kRed));
    EXPECT_TRUE(near(pixelAt(shot, 340, 200), kBlack));
    // Clears the click from before clipping; the button goes on reporting to this same object.
    log = {};
    tap({340, 200});
    EXPECT_TRUE(log.heardNothing()) << "the clipped part is not there for the finger";
    tap({280, 200});
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(PanelLook, AMissingBackgroundPictureIsLoggedAndLeavesNone) {
    ui::Panel* p = panel(Rect(0, 0, 100, 100));
    p->setName("Panel_1");
    p->setBackGroundImage("missing.png");
    EXPECT_EQ(p->getBackGroundImageRenderer(), nullptr);
    // The name of a picture that failed to load is not kept.
    EXPECT_TRUE(p->getBackGroundImageFile().empty());
    EXPECT_TRUE(logged("Panel_1"));
}

}  // namespace
}  // namespace qv::test
