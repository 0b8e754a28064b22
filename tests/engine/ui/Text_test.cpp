// Text widgets: sizes that follow the text or the text area, fonts found or missing.
#include "engine/ui/Text.h"
#include "UITest.h"
#include "engine/ui/TextBMFont.h"

namespace qv::test {
namespace {

using TextWidgets = UITest;

// The font is whichever system font this machine offers, so the first checks only compare sizes.
// Exact sizes are tested once an area is set, because from then on the content size is the area
// and no longer depends on glyph widths.
TEST_F(TextWidgets, TtfTextFollowsItsStringUnlessGivenAnArea) {
    if (!installFont("fonts/tahoma.ttf")) GTEST_SKIP() << "no system font to stand in";
    auto* t = ui::Text::create("Level", "fonts/tahoma.ttf", 30);
    scene()->addChild(t);
    // Asserted rather than expected, since the width comparisons below mean nothing for a text
    // that has no font to measure with.
    ASSERT_TRUE(t->getVirtualRenderer()->hasFont());
    Size one = t->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    t->setString("Level 12 of 50");
    EXPECT_GT(t->getContentSize().width, one.width);

    t->setTextAreaSize(Size(320, 50));
    t->setTextHorizontalAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(t->getContentSize(), Size(320, 50));
    EXPECT_EQ(t->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    t->setTextColor(Color4B(10, 20, 30, 255));
    EXPECT_EQ(t->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(t->getFontName(), "fonts/tahoma.ttf");
    EXPECT_FLOAT_EQ(t->getFontSize(), 30);
}

// The resource root is a fresh temporary folder and nothing is written under this name, so the
// font cannot be found. The fixture's log drops Info lines, so the report must come at another
// level to be seen.
TEST_F(TextWidgets, AMissingFontKeepsTheTextAndIsLogged) {
    auto* t = ui::Text::create("Hello", "fonts/none.ttf", 20);
    EXPECT_EQ(t->getString(), "Hello");
    EXPECT_FALSE(t->getVirtualRenderer()->hasFont());
    EXPECT_TRUE(logged("none.ttf"));
}

TEST_F(TextWidgets, BitmapFontTextFollowsItsString) {
    writePng("fonts/digits.png", 16, 16, kYellow);
    // Characters 49 and 50 are '1' and '2', each 5 wide with an advance of 6. The page picture is
    // yellow all over, so whatever part of it a glyph cuts out is yellow too.
    writeFile("fonts/digits.fnt",
              "info face=\"d\" size=10\n"
              "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
              "page id=0 file=\"digits.png\"\n"
              "chars count=2\n"
              "char id=49 x=0 y=0 width=5 height=8 xoffset=0 yoffset=1 xadvance=6 page=0\n"
              "char id=50 x=6 y=0 width=5 height=8 xoffset=0 yoffset=1 xadvance=6 page=0\n");
    auto* t = ui::TextBMFont::create("1", "fonts/digits.fnt");
    t->setPosition(Vec2(400, 600));
    scene()->addChild(t);
    ASSERT_TRUE(t->getVirtualRenderer()->hasFont());
    float w1 = t->getContentSize().width;
    EXPECT_GT(w1, 0);
    t->setString("1212");
    EXPECT_EQ(t->getString(), "1212");
    // Four glyphs advance 4 × 6 = 24, or 23 if the last counts only its own width. Either exceeds
    // three times the single glyph, at most 3 × 6 = 18, so the check holds for both ways of
    // measuring.
    EXPECT_GT(t->getContentSize().width, 3 * w1);
    // The text is centred on x = 400, so its left edge is half its width to the left. At a width
    // of 24 that edge is 388, and two pixels further in, 390, still lies on the first glyph, which
    // is 5 wide.
    EXPECT_TRUE(near(pixelAt(capture(), 400 - t->getContentSize().width / 2 + 2, 600), kYellow));
}

}  // namespace
}  // namespace qv::test
