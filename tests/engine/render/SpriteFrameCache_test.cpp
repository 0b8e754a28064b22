/*
 * Writes small plist atlases and PNGs into the test's folder, loads them through the sprite frame
 * cache and checks the frames that come out or the refusal. The plist text is put together by
 * plist and modernFrame, so a case can spoil a single value and leave the rest well formed. The
 * cache is one shared object, so the expected counts of 0 rely on RenderTest emptying the caches
 * between tests.
 */
#include "engine/render/SpriteFrameCache.h"

#include "RenderTestSupport.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

// The first argument lands inside the frames dictionary; extra lands after it in the top
// dictionary, where metadata belongs.
std::string plist(const std::string& framesBody, const std::string& extra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           framesBody + "</dict>\n" + extra + "</dict></plist>\n";
}

// The values are pasted in as they are, with no check or escaping, which lets the bad cases pass
// garbled numbers through the same helper.
std::string modernFrame(const std::string& name, const std::string& rect, const std::string& offset,
                        bool rotated, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source +
           "</string></dict>\n";
}

class SpriteFrameCacheTest : public RenderTest {
protected:
    // The base set-up has to run first, since it creates the folder the PNG is written to. The 64
    // × 32 size sets the bounds that the frames in these tests must fit or exceed.
    void SetUp() override {
        RenderTest::SetUp();
        writePng("GameHex.png", 64, 32, Color4B(10, 20, 30, 255));
    }
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, ReadsModernAndOldKeys) {
    // Three ways to describe a frame in one atlas: text keys, text keys with rotation, and
    // separate number keys. The last has an original height of -8, which must be read as 8.
    writeFile(
        "GameHex.plist",
        plist(modernFrame("Hexagonal.png", "{{2,3},{20,18}}", "{1,-2}", false, "{24,22}") +
              modernFrame("HexColor1.png", "{{30,0},{10,16}}", "{0,0}", true, "{10,16}") +
              "<key>Hexagonal_Bottom.png</key><dict><key>x</key><integer>40</integer><key>y</key>"
              "<integer>20</integer><key>width</key><integer>8</integer><key>height</key><integer>6</integer>"
              "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>1</real><key>originalWidth</key>"
              "<integer>10</integer><key>originalHeight</key><integer>-8</integer></dict>\n"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("GameHex.plist", "GameHex.png"));
    // Neither the old keys nor the negative original height may cause a warning.
    EXPECT_TRUE(logLines.empty());

    SpriteFrame* hex = cache.getSpriteFrameByName("Hexagonal.png");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->getRect(), Rect(2, 3, 20, 18));
    EXPECT_EQ(hex->getOffset(), Vec2(1, -2));
    EXPECT_EQ(hex->getOriginalSize(), Size(24, 22));
    EXPECT_FALSE(hex->isRotated());

    // A rotated frame covers h × w pixels of the PNG.
    SpriteFrame* c1 = cache.getSpriteFrameByName("HexColor1.png");
    ASSERT_NE(c1, nullptr);
    EXPECT_TRUE(c1->isRotated());
    // The plist gives the upright 10 × 16, and the frame's rectangle has the sides swapped to 16 ×
    // 10, while the original size stays upright.
    EXPECT_EQ(c1->getRect(), Rect(30, 0, 16, 10));
    EXPECT_EQ(c1->getOriginalSize(), Size(10, 16));

    SpriteFrame* bottom = cache.getSpriteFrameByName("Hexagonal_Bottom.png");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->getRect(), Rect(40, 20, 8, 6));
    EXPECT_EQ(bottom->getOffset(), Vec2(0.5f, 1));
    EXPECT_EQ(bottom->getOriginalSize(), Size(10, 8));

    // Sprites by frame name take the original size as their content size.
    Sprite* s = Sprite::createWithSpriteFrameName("Hexagonal.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(24, 22));
    // An unknown frame name gives null and not an empty sprite.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("HexColor99.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, PngNamedInMetadataOrAfterThePlist) {
    writeFile("atlas/Pieces.plist", plist(modernFrame("a.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}")));
    writePng("atlas/Pieces.png", 8, 8, Color4B(0, 0, 0, 255));
    // With no PNG named in the call or in the plist, the plist's own path with .png in place of
    // .plist is used, folder included.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("atlas/Pieces.plist"));
    writeFile(
        "Other.plist",
        plist(modernFrame("b.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"),
              "<key>metadata</key><dict><key>textureFileName</key><string>GameHex.png</string></dict>"));
    // There is no Other.png, so loading can succeed only through the name in the metadata.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("Other.plist"));
    ASSERT_NE(cache.getSpriteFrameByName("b.png"), nullptr);
    // A width of 64 identifies GameHex.png; the other atlas picture is 8 wide.
    EXPECT_EQ(cache.getSpriteFrameByName("b.png")->getTexture()->getPixelsWide(), 64);

    // Removal goes by the plist that brought the frames in, so the frame from the first atlas has
    // to survive.
    cache.removeSpriteFramesFromFile("Other.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("b.png"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
}

// A broken atlas text with the fragment that its log line must contain, so a refusal for the wrong
// reason also fails the test.
struct BadAtlas {
    const char* name;
    std::string text;
    const char* mentions;  // part of the one log line
};

class BadAtlasTest : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BadAtlas> {};

TEST_P(BadAtlasTest, IsRefusedWithOneLineAndRegistersNothing) {
    const BadAtlas& bad = GetParam();
    writeFile("GameHex.plist", bad.text);
    EXPECT_FALSE(cache.addSpriteFramesWithFile("GameHex.plist", "GameHex.png"));
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    // Ends the test here if there is no line, before logLines[0] is read.
    ASSERT_EQ(logLines.size(), 1u) << bad.name;
    EXPECT_NE(logLines[0].find("GameHex.plist"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(bad.mentions), std::string::npos) << logLines[0];
}

// Stands beside the bad entry in many cases, so a frame count of 0 shows that one bad frame
// rejects the whole atlas and not just itself.
const std::string kGood = modernFrame("good.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}");

// The truncated text is cut at 120 characters, inside the first frame's entry. In outside_png the
// frame ends at 60 + 10 = 70, past the width of 64. In rotated_outside_png the 50 × 20 frame would
// fit upright to 50 across and 20 down, but turned it needs 50 rows and the PNG has 32.
INSTANTIATE_TEST_SUITE_P(
    Atlases, BadAtlasTest,
    ::testing::Values(
        BadAtlas{"not_xml", "frames: {Hexagonal.png}", "XML"},
        BadAtlas{"truncated", plist(kGood).substr(0, 120), "XML"},
        BadAtlas{"no_frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "\"frames\""},
        BadAtlas{"frames_not_dict", "<plist><dict><key>frames</key><array/></dict></plist>", "\"frames\""},
        BadAtlas{"rect_garbled",
                 plist(kGood + modernFrame("bad.png", "{{0,0},{4}}", "{0,0}", false, "{4,4}")), "bad.png"},
        BadAtlas{"offset_garbled",
                 plist(kGood + modernFrame("bad.png", "{{0,0},{4,4}}", "left", false, "{4,4}")), "offset"},
        BadAtlas{"negative_size",
                 plist(kGood + modernFrame("bad.png", "{{0,0},{-4,4}}", "{0,0}", false, "{4,4}")),
                 "negative"},
        BadAtlas{"not_finite",
                 plist(kGood + modernFrame("bad.png", "{{0,0},{nan,4}}", "{0,0}", false, "{4,4}")),
                 "bad.png"},
        BadAtlas{"outside_png",
                 plist(kGood + modernFrame("bad.png", "{{60,0},{10,4}}", "{0,0}", false, "{10,4}")),
                 "outside"},
        BadAtlas{"rotated_outside_png",
                 plist(kGood + modernFrame("bad.png", "{{0,0},{50,20}}", "{0,0}", true, "{50,20}")),
                 "outside"},
        BadAtlas{"frame_not_dict", plist(kGood + "<key>bad.png</key><string>{{0,0},{4,4}}</string>"),
                 "bad.png"},
        BadAtlas{"old_keys_missing",
                 plist(kGood + "<key>bad.png</key><dict><key>x</key><integer>0</integer></dict>"), "\"y\""},
        BadAtlas{"rotated_not_bool",
                 plist(kGood + "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                               "<key>rotated</key><string>yes</string></dict>"),
                 "rotated"}),
    [](const auto& info) { return std::string(info.param.name); });

// First the plist is missing and the PNG present, then the reverse; the log has to name the file
// that was not found in each case.
TEST_F(SpriteFrameCacheTest, MissingFilesAreRefusedWithOneLine) {
    EXPECT_FALSE(cache.addSpriteFramesWithFile("Nope.plist", "GameHex.png"));
    writeFile("GameHex.plist", plist(kGood));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("GameHex.plist", "Nope.png"));
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    EXPECT_TRUE(logged("Nope.plist"));
    EXPECT_TRUE(logged("Nope.png"));
}

}  // namespace
}  // namespace qv::test
