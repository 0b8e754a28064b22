/*
 * Tests the reader of text bitmap fonts on its own, then the labels that lay out and draw with
 * such a font. Before each label test the fixture writes a two-page font and its pictures to disk,
 * so labels load them by file name. Placement is checked by giving the label a queue that records
 * its draw calls, which yields exact rectangles; only the last test renders pixels. The expected
 * sizes and positions follow from the numbers in kFont, so changing a glyph there means working
 * them out again.
 */
#include "engine/render/BMFont.h"

#include "RenderTestSupport.h"
#include "engine/render/Label.h"

namespace qv::test {
namespace {

// Page 0 holds A and B, page 1 holds C; space has no picture.
const char* kFont =
    "info face=\"Quorvane Digits\" size=12 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 "
    "spacing=1,1\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=2 packed=0\n"
    "page id=0 file=\"digits_0.png\"\n"
    "page id=1 file=\"digits_1.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9 page=0 chnl=15\n"
    "char id=67 x=0 y=0 width=6 height=8 xoffset=0 yoffset=4 xadvance=7 page=1 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Keeps what a label asks to draw.
struct Recorder : RenderQueue {
    // The texture is kept by address to tell pages apart, so a quad may outlive neither it nor the
    // label's use of it.
    struct Quad {
        const Texture2D* texture;
        Rect tex, dest;
        Color4B tint;
    };
    std::vector<Quad> quads;
    // The transform is dropped, so dest stays in the coordinates the label hands over, before any
    // placement on screen.
    void drawTexture(const Texture2D& t, const Rect& tex, bool, const Rect& dest, const AffineTransform&,
                     Color4B tint) override {
        quads.push_back({&t, tex, dest, tint});
    }
    // Rectangles and clips leave no trace, so the number of quads is the number of glyph pictures
    // drawn.
    void drawRect(const Rect&, const AffineTransform&, Color4B) override {}
    void pushClip(const Rect&, const AffineTransform&) override {}
    void popClip() override {}
};

class BMFontTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeFile("fonts/digits.fnt", kFont);
        writePng("fonts/digits_0.png", 32, 16, Color4B(255, 255, 255, 255));
        // Half as wide as page 0, so the width of a texture tells which page a glyph was taken
        // from.
        writePng("fonts/digits_1.png", 16, 16, Color4B(255, 255, 255, 255));
    }
    // Calls the label's draw directly, with no scene or parent; the identity transform keeps
    // positions relative to the label's own box.
    static std::vector<Recorder::Quad> draw(Label* l) {
        Recorder r;
        l->draw(r, AffineTransform::IDENTITY);
        return r.quads;
    }
};

TEST_F(BMFontTest, ParsesTheTextFormat) {
    Result<BMFontData> f = parseBMFont(kFont);
    ASSERT_TRUE(f) << f.error();
    EXPECT_EQ(f->face, "Quorvane Digits");
    EXPECT_EQ(f->lineHeight, 12);
    EXPECT_EQ(f->base, 10);
    ASSERT_EQ(f->pages.size(), 2u);
    EXPECT_EQ(f->pages[1], "digits_1.png");
    // Checked first because at() throws for a missing key.
    ASSERT_EQ(f->glyphs.count(U'B'), 1u);
    const BMGlyph& b = f->glyphs.at(U'B');
    EXPECT_EQ(b.x, 8);
    EXPECT_EQ(b.xoffset, 1);
    EXPECT_EQ(b.xadvance, 9);
    EXPECT_EQ(f->glyphs.at(U'C').page, 1);
    // Kerning belongs to an ordered pair: A then B is listed with -2, while B then A is not listed
    // and gives 0.
    EXPECT_EQ(f->kerning(U'A', U'B'), -2);
    EXPECT_EQ(f->kerning(U'B', U'A'), 0);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The text is a std::string because one case contains zero bytes.
struct BadFont {
    const char* name;
    std::string text;
    const char* mentions;
};

class BadFontTest : public ::testing::TestWithParam<BadFont> {};

TEST_P(BadFontTest, GivesAReadableError) {
    Result<BMFontData> f = parseBMFont(GetParam().text);
    ASSERT_FALSE(f);
    // Only a fragment is looked for, so the rest of the message can be reworded without breaking
    // the test.
    EXPECT_NE(f.error().find(GetParam().mentions), std::string::npos) << f.error();
}

const std::string kHead = "common lineHeight=12 base=10 pages=1\npage id=0 file=\"a.png\"\n";

INSTANTIATE_TEST_SUITE_P(
    Fonts, BadFontTest,
    ::testing::Values(BadFont{"empty", "", "common"},
                      BadFont{"binary", std::string("BMF\x03\x01\x00\x00", 8), "common"},
                      BadFont{"no_page", "common lineHeight=12\nchar id=65 x=0\n", "page"},
                      BadFont{"not_a_number", kHead + "char id=65 x=abc\n", "line 3: char: \"x=abc\""},
                      BadFont{"open_quote", "info face=\"Arial size=12\n" + kHead, "line 1"},
                      BadFont{"glyph_on_missing_page", kHead + "char id=65 page=3\n", "page 3"},
                      BadFont{"page_without_file", "common lineHeight=12\npage id=0\n", "file"},
                      BadFont{"negative_size", kHead + "char id=65 width=-4\n", "negative"},
                      BadFont{"zero_line_height", "common lineHeight=0\n", "lineHeight"},
                      BadFont{"page_gap", "common lineHeight=12\npage id=1 file=\"b.png\"\n", "page 0"},
                      BadFont{"huge_number", kHead + "char id=99999999999\n", "id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BMFontTest, LabelPlacesGlyphsWithOffsetsAdvancesAndKerning) {
    // The file was written under fonts/ but is asked for by its bare name, so this also covers the
    // lookup in that folder.
    Label* l = Label::createWithBMFont("digits.fnt", "AB");
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->hasFont());
    // A at pen 0, B at 9 - 2 (kerning) plus its xoffset 1; y up from the box bottom.
    EXPECT_EQ(l->getContentSize(), Size(16, 12));
    auto q = draw(l);
    ASSERT_EQ(q.size(), 2u);
    // yoffset counts down from the top of the line while dest starts at its bottom edge: 12 - 2 -
    // 10 = 0.
    EXPECT_EQ(q[0].dest, Rect(0, 0, 8, 10));
    EXPECT_EQ(q[0].tex, Rect(0, 0, 8, 10));
    EXPECT_EQ(q[1].dest, Rect(8, 0, 8, 10));
    EXPECT_EQ(q[1].tex, Rect(8, 0, 8, 10));
    EXPECT_EQ(l->getString(), "AB");
}

TEST_F(BMFontTest, LinesAlignAndSeveralPagesAreUsed) {
    Label* l = Label::createWithBMFont("digits.fnt", "AB\nC", TextHAlignment::CENTER);
    ASSERT_NE(l, nullptr);
    // The wider line sets the width, 16, and two lines of 12 make the height.
    EXPECT_EQ(l->getContentSize(), Size(16, 24));
    EXPECT_EQ(l->getLineCount(), 2);
    auto q = draw(l);
    ASSERT_EQ(q.size(), 3u);
    // The first line's top is at 24, so A starts at 24 - 2 - 10 = 12. Quads come in text order,
    // which makes q[2] the C.
    EXPECT_EQ(q[0].dest.origin.y, 12);                // first line on top
    EXPECT_EQ(q[2].dest, Rect(4, 12 - 4 - 8, 6, 8));  // "C" (7 wide) centred in 16: floor(4.5)
    EXPECT_NE(q[2].texture, q[0].texture);
    EXPECT_EQ(q[2].texture->getPixelsWide(), 16);

    // A new alignment must move the glyphs without the text being set again: C now starts at 16 -
    // 7 = 9.
    l->setHorizontalAlignment(TextHAlignment::RIGHT);
    q = draw(l);
    EXPECT_EQ(q[2].dest.origin.x, 9);
}

TEST_F(BMFontTest, MissingGlyphsAreSkippedWithOneWarning) {
    Label* l = Label::createWithBMFont("digits.fnt", "AxB");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(draw(l).size(), 2u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("U+0078"), std::string::npos) << logLines[0];
    // Further texts with the same missing character, even twice in one string, must add no
    // warning.
    l->setString("xAx");
    l->setString("AAx");
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(BMFontTest, TintIsNodeColourTimesTextColour) {
    Label* l = Label::createWithBMFont("digits.fnt", "A");
    l->setColor({255, 128, 0});
    l->setTextColor(Color4B(128, 255, 255, 255));
    l->setOpacity(128);
    auto q = draw(l);
    ASSERT_EQ(q.size(), 1u);
    // Channels multiply as fractions of 255: red 255 × 128 / 255 = 128, green 128 × 255 / 255 =
    // 128, blue 0. The opacity of 128 scales the text's alpha of 255 in the same way.
    EXPECT_EQ(q[0].tint, Color4B(128, 128, 0, 128));
}

TEST_F(BMFontTest, BrokenOrMissingFontsLeaveAnEmptyLabel) {
    // The glyph would end at x = 38 on a picture 32 wide. The text gives no scaleW, so this shows
    // only once the page picture is loaded.
    writeFile("fonts/bad.fnt",
              "common lineHeight=12\npage id=0 file=\"digits_0.png\"\nchar id=65 x=30 width=8\n");
    writeFile("fonts/nopage.fnt", "common lineHeight=12\npage id=0 file=\"gone.png\"\n");
    for (const char* file : {"bad.fnt", "nopage.fnt", "absent.fnt"}) {
        // Cleared so that the message found below was logged for this file.
        logLines.clear();
        Label* l = Label::createWithBMFont(file, "A");
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->hasFont());
        EXPECT_TRUE(draw(l).empty());
        EXPECT_TRUE(logged(file)) << file;
        EXPECT_EQ(l->getString(), "A");
    }
}

TEST_F(BMFontTest, LabelDrawsItsGlyphsOnScreen) {
    Label* l = Label::createWithBMFont("digits.fnt", "AB");
    l->setPosition(50, 50);  // centred: the box spans 42..58 × 44..56
    Image img = capture(l);
    // Inside A, which covers 42..50 × 44..54; the two points after it lie left of the box and
    // above it.
    EXPECT_EQ(pixelAt(img, 45, 48), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(img, 40, 50), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixelAt(img, 50, 57), Color4B(0, 0, 0, 255));
}

}  // namespace
}  // namespace qv::test
