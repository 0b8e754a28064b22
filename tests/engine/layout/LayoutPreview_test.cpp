// The layout preview draws a document at a timeline frame into a PNG file.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/layout/LayoutPreview.h"

namespace qv::test {
namespace {

using LayoutPreviewTest = LayoutTest;

Color4B pixel(const Image& img, int x, int yUp) {
    const uint8_t* p = &img.rgba[(size_t(img.height - 1 - yUp) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(LayoutPreviewTest, DrawsTheDocumentAtTheAskedFrame) {
    writeExamplePictures();
    const std::string open = (root / "open.png").string();
    const std::string closed = (root / "closed.png").string();
    ASSERT_TRUE(renderLayoutPreview("CSBs/example.csb", 40, open));
    ASSERT_TRUE(renderLayoutPreview("CSBs/example.csb", 0, closed));
    auto a = decodeImageFile(open);
    auto b = decodeImageFile(closed);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, 800);
    EXPECT_EQ(a->height, 1280);
    // Frame 40: the top panel is in; frame 0: it waits above the screen.
    EXPECT_EQ(pixel(*a, 400, 1270), Color4B(30, 60, 120, 255));
    EXPECT_EQ(pixel(*b, 400, 1270), Color4B(40, 40, 48, 255));
    // The menu button's picture at (100, 1160) when the panel is in.
    EXPECT_EQ(pixel(*a, 100, 1160), Color4B(200, 40, 40, 255));
    // The loading bar shows from frame 20: its left 40 % is drawn.
    EXPECT_EQ(pixel(*a, 300, 900), Color4B(250, 200, 0, 255));
    EXPECT_EQ(pixel(*a, 500, 900), Color4B(40, 40, 48, 255));
    EXPECT_EQ(pixel(*b, 300, 900), Color4B(40, 40, 48, 255));

    LayoutPreviewOptions half;
    half.widthPx = 400;
    ASSERT_TRUE(renderLayoutPreview("CSBs/example.csb", 40, open, half));
    auto c = decodeImageFile(open);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->height, 640);
    EXPECT_EQ(pixel(*c, 50, 580), Color4B(200, 40, 40, 255));
}

TEST_F(LayoutPreviewTest, RefusesWhatItCannotDraw) {
    const std::string out = (root / "x.png").string();
    EXPECT_FALSE(renderLayoutPreview("CSBs/nothere.csb", 0, out));
    EXPECT_TRUE(logged("layout 'CSBs/nothere.csb': file not found"));
    EXPECT_FALSE(renderLayoutPreview("CSBs/example.csb", -1, out));
    EXPECT_TRUE(logged("frame -1 is before the first"));
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace qv::test
