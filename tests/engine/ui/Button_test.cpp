// What a button shows: its pictures from files or atlas frames, swapped at run time, the
// pressed and disabled looks, its size, and its title.
#include "engine/ui/Button.h"
#include "UITest.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

// Picks of colour and place work together here: a test draws the scene, then reads single pixels
// at points that only the expected picture or size could cover.
class ButtonLook : public UITest {
protected:
    // The position is the button's centre, so by default a 120 × 60 picture covers x 340..460 and
    // y 570..630. The same pointer comes back, which lets a test create and place a button in one
    // line.
    ui::Button* place(ui::Button* b, Vec2 centre = {400, 600}) {
        b->setPosition(centre);
        scene()->addChild(b);
        return b;
    }
};

TEST_F(ButtonLook, PicturesFromFilesAndFramesAndReplacedAtRunTime) {
    writePng("pics/normal.png", 120, 60, kRed);
    writePng("pics/pressed.png", 120, 60, kGreen);
    ui::Button* b = place(ui::Button::create("pics/normal.png", "pics/pressed.png"));
    EXPECT_EQ(b->getContentSize(), Size(120, 60));
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kRed));

    // A language change gives the button other pictures (here atlas frames).
    b->loadTextureNormal("yellow", ui::TextureResType::PLIST);
    EXPECT_EQ(b->getNormalFile(), "yellow");
    EXPECT_EQ(b->getContentSize(), Size(100, 50)) << "the size follows the new picture";
    Image shot = capture();
    EXPECT_TRUE(near(pixelAt(shot, 400, 600), kYellow));
    // x 455 lies inside the old picture (340..460) but outside the new one (350..450), so black
    // here shows that nothing of the wider one is left.
    EXPECT_TRUE(near(pixelAt(shot, 455, 600), kBlack)) << "the old, wider picture is gone";

    // Pressed: the pressed picture while the finger is on it.
    down({400, 600});
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererClicked());
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kGreen));
    // The finger is still down, so the new picture has to appear without another touch event.
    b->loadTexturePressed("blue", ui::TextureResType::PLIST);
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kBlue)) << "replaced while pressed";
    up({400, 600});
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kYellow));

    // One resource type covers all three names. Pressed becomes red here, so the blue seen after
    // disabling can come only from the third name.
    b->loadTextures("green", "red", "blue", ui::TextureResType::PLIST);
    b->setEnabled(false);
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kBlue));
}

TEST_F(ButtonLook, WithoutAPressedPictureThePressedLookIsASlightZoom) {
    ui::Button* b = place(ui::Button::create("red", "", "", ui::TextureResType::PLIST));
    down({400, 600});
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererNormal());
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.1f);
    Image shot = capture();
    // At rest the right edge is at 450, so red at 453 needs the picture itself to be drawn larger.
    EXPECT_TRUE(near(pixelAt(shot, 453, 600), kRed)) << "50 × 1.1 = 55 units from the centre";
    up({400, 600});
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.0f);
    EXPECT_EQ(b->getContentSize(), Size(100, 50)) << "the touch area does not grow";

    // With a zoom of 0 the pressed scale stays at 1.0, so a touch no longer changes the look.
    b->setZoomScale(0);
    down({400, 600});
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.0f);
    up({400, 600});
}

TEST_F(ButtonLook, WithoutADisabledPictureADisabledButtonShowsItsNormalOne) {
    // The reset button of the game screen: normal and pressed, no disabled picture.
    ui::Button* b = place(ui::Button::create("red", "red", "", ui::TextureResType::PLIST));
    b->setEnabled(false);
    EXPECT_FALSE(b->hasDisabledImage());
    // Both pictures are red, so a pixel cannot tell them apart; comparing renderers can.
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererNormal());
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kRed));
}

TEST_F(ButtonLook, AFixedSizeStretchesThePicturesAndIsTheTouchArea) {
    ui::Button* b = place(ui::Button::create("red", "green", "", ui::TextureResType::PLIST));
    // While the button adapts, its size is the picture's, so adapting goes off before a size is
    // set.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(300, 100));
    Image shot = capture();
    // 300 × 100 covers x 250..550 and y 550..650, which puts this point 10 units inside the
    // corner. At 100 × 50 the picture would end at 450 and 625.
    EXPECT_TRUE(near(pixelAt(shot, 540, 640), kRed));
    TouchLog log;
    log.attach(b);
    tap({540, 640});
    EXPECT_EQ(log.clicks, 1);

    // Adapting again: back to the picture's size.
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    // The same point is now outside the button. The log is not cleared, so a count still at 1
    // means this tap was not heard.
    tap({540, 640});
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(ButtonLook, AMissingPictureIsLoggedAndDrawsNothing) {
    ui::Button* b = place(ui::Button::create("nope.png"));
    b->setName("Button_7");
    // The load inside create ran before the button had a name; this second one lets the log
    // mention Button_7.
    b->loadTextureNormal("nope.png");
    EXPECT_FALSE(b->hasNormalImage());
    // Code that uses the current renderer must expect null when no picture could be loaded.
    EXPECT_EQ(b->getCurrentRenderer(), nullptr);
    EXPECT_TRUE(logged("nope.png"));
    EXPECT_TRUE(logged("Button_7"));
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kBlack));
}

TEST_F(ButtonLook, TitleInATtfFontCentredOnTheButton) {
    if (!installFont("fonts/tahoma.ttf")) GTEST_SKIP() << "no system font to stand in";
    ui::Button* b = place(ui::Button::create("blue", "", "", ui::TextureResType::PLIST));
    b->setTitleFontName("fonts/tahoma.ttf");
    b->setTitleFontSize(30);
    b->setTitleColor(Color3B{255, 255, 0});
    b->setTitleText("Go");
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_TRUE(b->getTitleRenderer()->hasFont());
    EXPECT_EQ(b->getTitleText(), "Go");
    // Half of 100 × 50, in the button's own coordinates rather than the scene's.
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(50, 25));
    // Some pixel of the button's middle is the title's yellow.
    Image shot = capture();
    bool yellow = false;
    // Which pixels the letters cover depends on the font, so the 40 × 20 area around the centre is
    // searched, and both loops stop at the first match.
    for (int x = 380; x < 420 && !yellow; ++x) {
        for (int y = 590; y < 610 && !yellow; ++y) {
            Color4B c = pixelAt(shot, float(x), float(y));
            yellow = c.r > 200 && c.g > 200 && c.b < 60;
        }
    }
    EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace qv::test
