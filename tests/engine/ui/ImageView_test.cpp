// Picture widgets: from a file or a frame, replaced, stretched, or missing.
#include "engine/ui/ImageView.h"
#include "UITest.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

using Picture = UITest;

TEST_F(Picture, FileOrFrameReplacedAndStretched) {
    writePng("taskPic/icon.png", 40, 40, kBlue);
    auto* v = ui::ImageView::create("taskPic/icon.png");
    v->setPosition(Vec2(400, 600));
    scene()->addChild(v);
    EXPECT_TRUE(v->hasImage());
    EXPECT_EQ(v->getContentSize(), Size(40, 40));
    // The icon covers x 380..420 and y 580..620, so this is 5 units inside its corner.
    EXPECT_TRUE(near(pixelAt(capture(), 415, 615), kBlue));

    EXPECT_TRUE(v->loadTexture("red", ui::TextureResType::PLIST));
    EXPECT_EQ(v->getContentSize(), Size(100, 50));
    // Outside the old icon but inside the 100 × 50 frame, so red here needs the new size as well
    // as the new picture.
    EXPECT_TRUE(near(pixelAt(capture(), 445, 620), kRed));

    v->ignoreContentAdaptWithSize(false);
    v->setContentSize(Size(200, 200));
    Image shot = capture();
    // 200 × 200 ends at x 500: 495 is just inside, 505 just outside.
    EXPECT_TRUE(near(pixelAt(shot, 495, 695), kRed));
    EXPECT_TRUE(near(pixelAt(shot, 505, 600), kBlack));
}

TEST_F(Picture, AMissingPictureIsLoggedAndDrawsNothing) {
    auto* v = ui::ImageView::create("red", ui::TextureResType::PLIST);
    v->setName("Image_1");
    v->setPosition(Vec2(400, 600));
    scene()->addChild(v);
    // A failed load also drops the picture shown before: the red frame is gone and black is left.
    EXPECT_FALSE(v->loadTexture("taskPic/none.png"));
    EXPECT_FALSE(v->hasImage());
    EXPECT_TRUE(logged("Image_1"));
    EXPECT_TRUE(near(pixelAt(capture(), 400, 600), kBlack));
}

}  // namespace
}  // namespace qv::test
