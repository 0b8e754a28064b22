/*
 * Tests labels drawn from a TrueType font by their content size, line count, texture and captured
 * pixels. Glyph shapes depend on the installed font, so text is measured with loose bounds and
 * comparisons, and exact values are kept for boxes the test itself sets. The fixture installs the
 * font under the name the tests ask for and skips them when it can't.
 */
#include "engine/render/Label.h"

#include "RenderTestSupport.h"

namespace qv::test {
namespace {

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        haveFont = installFont("fonts/tahoma.ttf");
        // Skipping in SetUp keeps the test body from running, so the tests need not look at
        // haveFont themselves.
        if (!haveFont) GTEST_SKIP() << "DejaVuSans (fonts-dejavu-core) is not installed";
    }
    // Lit pixels of a capture inside and outside a design rectangle.
    struct Lit {
        int inside = 0, outside = 0;
        float meanX = 0, meanY = 0;
    };
    // Counts the lit pixels on either side of the box's edge and averages the positions of those
    // inside, which shows where the text sits within the box.
    static Lit lit(const Image& img, Rect box) {
        Lit l;
        for (int py = 0; py < img.height; ++py)
            for (int px = 0; px < img.width; ++px) {
                const uint8_t* p = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
                // The three channels add up to 765 at most; a sum below 96 counts as background,
                // which leaves out faint edge pixels.
                if (p[0] + p[1] + p[2] < 96) continue;
                // Takes the pixel's centre and turns y upwards, as image rows run from the top: in
                // a 100 high image row 0 becomes 99.5 and row 99 becomes 0.5.
                Vec2 d(float(px) + 0.5f, float(img.height - py) - 0.5f);
                if (box.containsPoint(d)) {
                    ++l.inside;
                    l.meanX += d.x;
                    l.meanY += d.y;
                } else {
                    ++l.outside;
                }
            }
        // With nothing lit inside, the means stay 0 instead of dividing by zero.
        if (l.inside) {
            l.meanX /= float(l.inside);
            l.meanY /= float(l.inside);
        }
        return l;
    }
    bool haveFont = false;
};

TEST_F(LabelTest, ContentSizeIsTheTextsOrTheDimensions) {
    Label* l = Label::createWithTTF("Hi", "tahoma.ttf", 20);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->hasFont());
    Size small = l->getContentSize();
    EXPECT_GT(small.width, 10);
    EXPECT_GT(small.height, 18);
    EXPECT_LT(small.height, 30);
    ASSERT_NE(l->getTexture(), nullptr);

    l->setString("Hi there");
    EXPECT_GT(l->getContentSize().width, small.width);
    EXPECT_EQ(l->getString(), "Hi there");
    Texture2D* before = l->getTexture();
    l->setString("Hi there");  // unchanged text: not rasterised again
    EXPECT_EQ(l->getTexture(), before);
    l->setFontSize(40);
    EXPECT_GT(l->getContentSize().height, 40);

    // With both dimensions given the box decides the size, however small the text. The path with
    // its folder must find the same font as the bare name.
    Label* boxed = Label::createWithTTF("Hi", "fonts/tahoma.ttf", 20, Size(120, 60));
    EXPECT_EQ(boxed->getContentSize(), Size(120, 60));
}

TEST_F(LabelTest, LongTextWrapsInsideTheWidth) {
    // A height of 0 leaves the height to the text, while the width of 70 is fixed and forces the
    // wrapping.
    Label* l = Label::createWithTTF("tap and drag the piece onto the board", "tahoma.ttf", 12, Size(70, 0));
    EXPECT_GT(l->getLineCount(), 2);
    EXPECT_EQ(l->getContentSize().width, 70);
    EXPECT_GT(l->getContentSize().height, 12.0f * float(l->getLineCount()));
    Label* one = Label::createWithTTF("tap and drag", "tahoma.ttf", 12);
    EXPECT_EQ(one->getLineCount(), 1);
}

TEST_F(LabelTest, PixelsLieInsideTheBoxAndFollowTheAlignment) {
    // The two cases are opposite corners, so each alignment is seen to move the text both ways on
    // its axis.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool left, bottom;
    } cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP, true, false},
                 {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, false, true}};
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF("HHH", "tahoma.ttf", 14, Size(80, 60), c.h, c.v);
        l->setPosition(50, 50);  // the box spans 10..90 × 20..80
        Image img = capture(l);
        Lit px = lit(img, Rect(10, 20, 80, 60));
        EXPECT_GT(px.inside, 30);
        EXPECT_EQ(px.outside, 0);
        // 50 is the centre of the box on both axes, so the side the mean falls on shows the
        // alignment.
        EXPECT_EQ(c.left, px.meanX < 50) << px.meanX;
        EXPECT_EQ(c.bottom, px.meanY < 50) << px.meanY;
    }
}

TEST_F(LabelTest, NodeColourTintsAndTextColourColours) {
    Label* l = Label::createWithTTF("HH", "tahoma.ttf", 30);
    l->setPosition(50, 50);
    l->setTextColor(Color4B(255, 255, 0, 255));  // yellow text
    // Yellow times magenta is (255, 0, 0): green is removed by the node's colour and blue by the
    // text's.
    l->setColor({255, 0, 255});                  // tinted by magenta: red remains
    Image img = capture(l);
    int red = 0, other = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // Partly covered edge pixels are a darker red and fall into neither count; only green or
        // blue above 30 counts as a wrong colour.
        if (img.rgba[i] > 200 && img.rgba[i + 1] < 30 && img.rgba[i + 2] < 30)
            ++red;
        else if (img.rgba[i + 1] > 30 || img.rgba[i + 2] > 30)
            ++other;
    }
    EXPECT_GT(red, 30);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, MissingFontLogsAndDrawsNothing) {
    Label* l = Label::createWithTTF("Hello", "fonts/nothere.ttf", 20, Size(80, 30));
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasFont());
    EXPECT_TRUE(logged("fonts/nothere.ttf"));
    // The given dimensions hold even without a font, so a layout around the label keeps its shape.
    EXPECT_EQ(l->getContentSize(), Size(80, 30));
    l->setPosition(50, 50);
    l->setString("still fine");
    Image img = capture(l);
    EXPECT_EQ(lit(img, Rect(0, 0, 100, 100)).inside, 0);
    // Given a real font later, it draws.
    l->setTTFFont("tahoma.ttf");
    EXPECT_TRUE(l->hasFont());
    EXPECT_NE(l->getTexture(), nullptr);
}

}  // namespace
}  // namespace qv::test
