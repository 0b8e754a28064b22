#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include "RenderTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

// Every channel is 0 or 255, so plain draws can be compared exactly; only the blended results need
// the tolerance of near.
const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), BLACK(0, 0, 0, 255),
    WHITE(255, 255, 255, 255);

// A test that keeps this texture over several frames wraps the pointer in a RefPtr; the others use
// it within one capture or frame.
Texture2D* solid(int w, int h, Color4B c) {
    return Texture2D::createWithPixels(w, h, pixels(w, h, c));
}

// Left half `left`, right half `right`.
Texture2D* halves(int w, int h, Color4B left, Color4B right) {
    // The fill ignores y, so a flip from top to bottom changes nothing a probe could see. For a
    // width of 20, columns 0 to 9 take the left colour and 10 to 19 the right one.
    return Texture2D::createWithPixels(w, h,
                                       pixels(w, h, [&](int x, int) { return x < w / 2 ? left : right; }));
}

// Clips its subtree to a rectangle of its own content space (what a scroll view does).
class ClipNode : public Node {
public:
    // The rectangle is stored only after createAndInit returns, so initialisation must not depend
    // on it.
    static ClipNode* create(Rect r) {
        auto* n = createAndInit<ClipNode>();
        n->clip = r;
        return n;
    }
    // The rectangle is in this node's content space, so the node's own transform is joined to the
    // parent's before the push, while Node::visit gets the parent's alone. The pop has to come
    // after the whole subtree and match the push, or the clip would also cut nodes drawn later.
    void visit(RenderQueue& q, const AffineTransform& parentToWorld) override {
        q.pushClip(clip, getNodeToParentTransform().concat(parentToWorld));
        Node::visit(q, parentToWorld);
        q.popClip();
    }
    Rect clip;
};

using SdlRendererTest = RenderTest;

TEST_F(SdlRendererTest, SolidRectangleLandsWhereTheDesignPutsIt) {
    // y up in design units: the rectangle spans x 30..50 and y 40..50.
    auto* rect = LayerColor::create(RED, 20, 10);
    rect->setPosition(30, 40);
    Image img = capture(rect);
    EXPECT_EQ(pixelAt(img, 35, 45), RED);
    // The last column and row inside: the rectangle ends at 30 + 20 = 50 and 40 + 10 = 50, both
    // exclusive.
    EXPECT_EQ(pixelAt(img, 49, 49), RED);
    // The four misses lie to the left, above, below and to the right, so an error on one side
    // alone is noticed.
    EXPECT_EQ(pixelAt(img, 25, 45), BLACK);
    EXPECT_EQ(pixelAt(img, 35, 55), BLACK);
    EXPECT_EQ(pixelAt(img, 35, 35), BLACK);
    EXPECT_EQ(pixelAt(img, 55, 45), BLACK);
}

TEST_F(SdlRendererTest, ContentScaleMapsTheDesignWidthToThePictureWidth) {
    auto* rect = LayerColor::create(RED, 20, 10);
    rect->setPosition(30, 40);
    Image img = capture(rect, BLACK, 200, 200);  // two pixels a design unit
    // The rectangle fills columns 60 to 99 and, counted from the top, rows 200 - 100 = 100 to 119.
    // Pixel (61, 101) starts at byte (101 × 200 + 61) × 4 = 81044.
    auto px = [&img](int x, int yFromTop) {
        const uint8_t* p = &img.rgba[(size_t(yFromTop) * 200 + size_t(x)) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(px(61, 101), RED);  // design (30.5, 49.5)
    EXPECT_EQ(px(98, 118), RED);
    EXPECT_EQ(px(58, 110), BLACK);
    EXPECT_EQ(px(70, 98), BLACK);
    EXPECT_EQ(px(70, 122), BLACK);
}

// One sprite transform with the design points that must show the sprite and those that must stay
// background. Rotation is in degrees, clockwise.
struct Pose {
    const char* name;
    float rotation, sx, sy;
    std::vector<Vec2> covered, uncovered;
};

class SpritePoseTest : public RenderTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(SpritePoseTest, TransformedSpriteCoversExactlyItsOutline) {
    const Pose& pose = GetParam();
    auto* s = Sprite::createWithTexture(solid(10, 10, GREEN));
    s->setPosition(50, 50);
    // Scale acts before rotation whatever the order of these calls: in the quarter turn the 40
    // unit side ends up vertical, so the sprite covers x 45..55 and y 30..70.
    s->setScale(pose.sx, pose.sy);
    s->setRotation(pose.rotation);
    Image img = capture(s);
    // In the diagonal case (62, 38) is about 17 units from the centre along the long axis, inside
    // the half length of 20, while (50, 58) is about 5.7 off that axis, outside the half width of
    // 5.
    for (Vec2 p : pose.covered)
        EXPECT_EQ(pixelAt(img, p.x, p.y), GREEN) << pose.name << " at " << p.x << "," << p.y;
    // The covered points alone would also pass for a sprite drawn too large, so near misses are
    // checked as well.
    for (Vec2 p : pose.uncovered)
        EXPECT_EQ(pixelAt(img, p.x, p.y), BLACK) << pose.name << " at " << p.x << "," << p.y;
}

// The sprite is 10 × 10 at (50, 50), scaled 4 across and 1 up, then turned.
INSTANTIATE_TEST_SUITE_P(
    Poses, SpritePoseTest,
    ::testing::Values(
        Pose{"flat", 0, 4, 1, {{50, 50}, {68, 50}, {32, 53}}, {{50, 57}, {72, 50}, {50, 43}}},
        Pose{"quarter turn", 90, 4, 1, {{50, 50}, {50, 68}, {53, 32}}, {{68, 50}, {32, 50}, {57, 50}}},
        // 45 degrees clockwise: the long axis runs from top left to bottom right.
        Pose{"diagonal", 45, 4, 1, {{50, 50}, {62, 38}, {38, 62}}, {{62, 62}, {38, 38}, {50, 58}}},
        Pose{"mirrored", 0, -4, 2, {{50, 50}, {31, 59}, {69, 41}}, {{50, 62}, {72, 50}}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so the space in
        // "quarter turn" has to become an underscore.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(SdlRendererTest, RotationAndFlipsTurnThePictureTheRightWay) {
    // Left half red, right half blue. A quarter turn clockwise puts the left end on top;
    // the other turns and the mirrors follow.
    struct Case {
        // Mirroring comes first, then the turn. With 90 degrees and -1 across, red moves to the
        // right end and from there to the bottom, hence red at (50, 44).
        float rotation, sx, sy;
        // One point in each half. At 30 degrees the left end, 10 units from the centre, moves to
        // about (41.3, 55), so (42, 54) is still within the red half.
        Vec2 red, blue;
    } cases[] = {
        {0, 1, 1, {45, 50}, {55, 50}},   {90, 1, 1, {50, 56}, {50, 44}},  {180, 1, 1, {55, 50}, {45, 50}},
        {270, 1, 1, {50, 44}, {50, 56}}, {-90, 1, 1, {50, 44}, {50, 56}}, {0, -1, 1, {55, 50}, {45, 50}},
        {90, -1, 1, {50, 44}, {50, 56}}, {90, 1, -1, {50, 56}, {50, 44}}, {30, 1, 1, {42, 54}, {58, 46}},
    };
    for (const Case& c : cases) {
        auto* s = Sprite::createWithTexture(halves(20, 10, RED, BLUE));
        s->setPosition(50, 50);
        s->setRotation(c.rotation);
        s->setScale(c.sx, c.sy);
        Image img = capture(s);
        EXPECT_EQ(pixelAt(img, c.red.x, c.red.y), RED) << c.rotation << " " << c.sx << " " << c.sy;
        EXPECT_EQ(pixelAt(img, c.blue.x, c.blue.y), BLUE) << c.rotation << " " << c.sx << " " << c.sy;
    }
}

TEST_F(SdlRendererTest, AtlasFrameStoredTurnedIsDrawnUpright) {
    // The upright picture is 10 wide, 20 tall: red above, blue below. In the texture it is
    // stored turned clockwise, so it covers 20 × 10 pixels with red on the right.
    Texture2D* atlas = halves(20, 10, BLUE, RED);
    // The rectangle gives the pixels as stored, 20 × 10, and the last argument the upright size,
    // 10 × 20; true marks the stored picture as turned.
    auto* frame = SpriteFrame::create(atlas, Rect(0, 0, 20, 10), true, {}, Size(10, 20));
    auto* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_EQ(s->getContentSize(), Size(10, 20));
    s->setPosition(50, 50);
    Image img = capture(s);
    // Undoing the turn brings the red right half of the texture to the top. The sprite covers x
    // 45..55 and y 40..60.
    EXPECT_EQ(pixelAt(img, 50, 56), RED);
    EXPECT_EQ(pixelAt(img, 50, 44), BLUE);
    EXPECT_EQ(pixelAt(img, 53, 58), RED);
    EXPECT_EQ(pixelAt(img, 57, 50), BLACK);  // 10 wide, not 20
    EXPECT_EQ(pixelAt(img, 50, 62), BLACK);
}

// One blending case. The texture colour is multiplied by the tint, then weighted by texture alpha,
// own opacity and parent opacity multiplied together, each as a share of 255.
struct Mix {
    const char* name;
    Color4B texture;
    Color3B tint;
    uint8_t opacity;
    uint8_t parentOpacity;
    Color4B expected;  // over a white background
};

class TintTest : public RenderTest, public ::testing::WithParamInterface<Mix> {};

TEST_P(TintTest, OpacityAndTintMixWithWhatIsBelow) {
    const Mix& m = GetParam();
    auto* root = Node::create();
    auto* bg = LayerColor::create(WHITE, 100, 100);
    root->addChild(bg);
    auto* parent = Node::create();
    parent->setOpacity(m.parentOpacity);
    root->addChild(parent);
    auto* s = Sprite::createWithTexture(solid(20, 20, m.texture));
    s->setPosition(50, 50);
    s->setColor(m.tint);
    s->setOpacity(m.opacity);
    parent->addChild(s);
    for (float scale : {1.0f, 1.5f, 0.75f}) {  // copied as it is, and scaled both ways
        s->setScale(scale);
        Image img = capture(root);
        EXPECT_TRUE(near(pixelAt(img, 50, 50), m.expected, 3))
            << m.name << " at " << scale << ": " << pixelAt(img, 50, 50);
        EXPECT_EQ(pixelAt(img, 5, 5), WHITE);
    }
}

// The tinted green is 200 × 128 / 255 = 100. Half opacity leaves 127 of the white in green and
// blue. Alpha 128 times opacity 128 covers about a quarter, so black leaves about 191 of 255.
INSTANTIATE_TEST_SUITE_P(
    Mixes, TintTest,
    ::testing::Values(
        Mix{"opaque", {0, 0, 255, 255}, {255, 255, 255}, 255, 255, {0, 0, 255, 255}},
        Mix{"tinted", {200, 200, 200, 255}, {255, 128, 0}, 255, 255, {200, 100, 0, 255}},
        Mix{"half_opacity", {255, 255, 255, 255}, {255, 0, 0}, 128, 255, {255, 127, 127, 255}},
        Mix{"parent_fades_child", {0, 0, 0, 255}, {255, 255, 255}, 255, 128, {127, 127, 127, 255}},
        Mix{"texture_alpha_times_opacity", {0, 0, 0, 128}, {255, 255, 255}, 128, 255, {191, 191, 191, 255}},
        Mix{"invisible", {0, 0, 0, 255}, {255, 255, 255}, 0, 255, {255, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, ClipsIntersectAndEndWithTheirNode) {
    auto* root = Node::create();
    auto* outer = ClipNode::create(Rect(20, 20, 40, 40));  // 20..60
    root->addChild(outer);
    auto* fill = LayerColor::create(RED, 100, 100);
    outer->addChild(fill);
    auto* inner = ClipNode::create(Rect(50, 50, 40, 40));  // 50..90, cut to 50..60
    outer->addChild(inner);
    inner->addChild(LayerColor::create(GREEN, 100, 100));
    auto* after = LayerColor::create(BLUE, 10, 10);  // outside every clip
    after->setPosition(80, 5);
    root->addChild(after);

    Image img = capture(root);
    EXPECT_EQ(pixelAt(img, 30, 30), RED);
    EXPECT_EQ(pixelAt(img, 55, 55), GREEN);
    EXPECT_EQ(pixelAt(img, 10, 10), BLACK);
    EXPECT_EQ(pixelAt(img, 65, 65), BLACK);  // inside inner, outside outer
    // Inside outer but left of inner, so the red fill must remain visible beside the green.
    EXPECT_EQ(pixelAt(img, 45, 58), RED);
    // Drawn after both clip nodes, so it is blue only if each of them removed its clip.
    EXPECT_EQ(pixelAt(img, 85, 10), BLUE);
}

TEST_F(SdlRendererTest, ClipOfAScaledNodeFollowsItsTransform) {
    auto* holder = Node::create();
    holder->setPosition(10, 10);
    holder->setScale(2);
    auto* clip = ClipNode::create(Rect(0, 0, 10, 10));  // 10..30 on screen
    holder->addChild(clip);
    clip->addChild(LayerColor::create(RED, 100, 100));
    Image img = capture(holder);
    EXPECT_EQ(pixelAt(img, 29, 29), RED);
    // The clip ends at 10 + 10 × 2 = 30 while the fill would reach 210, so black at x 31 comes
    // from the clip and not from the edge of the fill.
    EXPECT_EQ(pixelAt(img, 31, 20), BLACK);
    EXPECT_EQ(pixelAt(img, 20, 8), BLACK);
}

// In software an upright picture is blitted from its own pixels: nothing is copied or
// uploaded, and changed pixels show at once. A turned one needs a copy, made again when the
// pixels change.
TEST_F(SdlRendererTest, ChangedTexturePixelsShowAtOnceWithoutACopyUprightOrTurned) {
    auto r = SdlRenderer::createOffscreen(100, 100);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isHardware());
    RefPtr<Texture2D> tex = solid(10, 10, RED);
    RefPtr<Sprite> s = Sprite::createWithTexture(tex.get());
    s->setPosition(50, 50);
    auto probe = [&] {
        r->beginFrame();
        r->drawScene(s.get());
        auto px = r->readPixels();
        r->endFrame();
        const uint8_t* p = &px[(49 * 100 + 50) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    auto paint = [&](Color4B c) {
        tex->setPixels(10, 10, pixels(10, 10, c));
        return probe();
    };
    EXPECT_EQ(probe(), RED);
    EXPECT_EQ(paint(BLUE), BLUE);
    EXPECT_EQ(paint(GREEN), GREEN);
    EXPECT_EQ(r->getStats().uploads, 0);
    EXPECT_EQ(r->getCachedTextureCount(), 0u);

    // Turned, and turned with a tint: still sampled from the texture's own pixels.
    s->setRotation(30);
    EXPECT_EQ(paint(RED), RED);
    EXPECT_EQ(paint(BLUE), BLUE);
    s->setColor({255, 0, 0});
    EXPECT_EQ(paint(Color4B(255, 255, 255, 255)), RED);
    EXPECT_EQ(r->getStats().uploads, 0);
    EXPECT_EQ(r->getCachedTextureCount(), 0u);
}

TEST_F(SdlRendererTest, QuadsOfOneTextureGoOutTogether) {
    auto r = SdlRenderer::createOffscreen(100, 100);
    ASSERT_TRUE(r);
    auto* root = Node::create();
    Texture2D* tex = solid(4, 4, RED);
    for (int i = 0; i < 10; ++i) {
        auto* s = Sprite::createWithTexture(tex);
        s->setPosition(float(5 + 9 * i), 50);
        // The angles run 5, 15 and so on to 95, so none is a multiple of 90.
        s->setRotation(float(5 + 10 * i));
        s->setScaleX(-1);  // turned and mirrored: no copy fits, all go through the triangle batch
        root->addChild(s);
    }
    root->addChild(LayerColor::create(GREEN, 5, 5));  // a second batch
    r->beginFrame();
    r->drawScene(root);
    r->endFrame();
    // Ten sprites and one rectangle make 11 quads. The sprites share a texture and follow one
    // another in drawing order, so they need one call and the rectangle a second.
    EXPECT_EQ(r->getStats().quads, 11);
    EXPECT_EQ(r->getStats().drawCalls, 2);
}

TEST_F(SdlRendererTest, PictureReachingPastTheFrameOrClipIsCutWhereItShows) {
    // Left half red, right half blue, 160 x 80 centred at (30, 50): x -50..110, y 10..90.
    auto make = [] {
        auto* s = Sprite::createWithTexture(halves(20, 10, RED, BLUE));
        s->setPosition(30, 50);
        s->setScale(8);
        return s;
    };
    Image img = capture(make());
    EXPECT_EQ(pixelAt(img, 1, 50), RED);
    EXPECT_EQ(pixelAt(img, 29, 89), RED);
    EXPECT_EQ(pixelAt(img, 31, 11), BLUE);
    EXPECT_EQ(pixelAt(img, 99, 50), BLUE);
    EXPECT_EQ(pixelAt(img, 50, 92), BLACK);
    EXPECT_EQ(pixelAt(img, 50, 8), BLACK);
    // Inside a clip of x 20..40, y 40..60 only that part shows, split where the picture splits.
    ClipNode* clip = ClipNode::create(Rect(20, 40, 20, 20));
    clip->addChild(make());
    Image clipped = capture(clip);
    EXPECT_EQ(pixelAt(clipped, 21, 50), RED);
    EXPECT_EQ(pixelAt(clipped, 29, 59), RED);
    EXPECT_EQ(pixelAt(clipped, 31, 41), BLUE);
    EXPECT_EQ(pixelAt(clipped, 39, 50), BLUE);
    EXPECT_EQ(pixelAt(clipped, 18, 50), BLACK);
    EXPECT_EQ(pixelAt(clipped, 42, 50), BLACK);
    EXPECT_EQ(pixelAt(clipped, 30, 62), BLACK);
    // What SDL draws after a picture blitted inside a clip is still cut by that clip.
    auto* strip = LayerColor::create(GREEN, 100, 4);
    strip->setPosition(0, 48);
    clip->addChild(strip);
    Image striped = capture(clip);
    EXPECT_EQ(pixelAt(striped, 30, 50), GREEN);
    EXPECT_EQ(pixelAt(striped, 10, 50), BLACK);
    EXPECT_EQ(pixelAt(striped, 50, 50), BLACK);
}

// A scaled picture is sampled from its own pixels each frame: every frame the same, no copy
// of it kept, and a new size drawn as such at once.
TEST_F(SdlRendererTest, ScaledPictureLooksTheSameEveryFrameWithoutACopy) {
    auto r = SdlRenderer::createOffscreen(400, 400);
    ASSERT_TRUE(r);
    Director::getInstance()->setDesignResolutionSize(400, 400, ResolutionPolicy::FixedWidth);
    RefPtr<Node> root(Node::create());
    auto* s = Sprite::createWithTexture(halves(200, 100, RED, BLUE));
    s->setPosition(200, 200);
    s->setScale(1.5f, 1.25f);  // 300 x 125 pixels
    root->addChild(s);
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 4; ++i) {
        r->beginFrame();
        r->drawScene(root.get());
        frames.push_back(r->readPixels());
        r->endFrame();
    }
    auto at = [](const std::vector<uint8_t>& px, int x, int yFromTop) {
        const uint8_t* p = &px[(size_t(yFromTop) * 400 + size_t(x)) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(frames[0], 60, 200), RED);
    EXPECT_EQ(at(frames[0], 340, 200), BLUE);
    EXPECT_EQ(at(frames[0], 40, 200), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(frames[0], 250, 136), Color4B(0, 0, 0, 255));  // 125 rows: 138..262
    EXPECT_EQ(at(frames[0], 250, 140), BLUE);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[0]) << "frame " << i;
    EXPECT_EQ(r->getCachedTextureCount(), 0u);
    // A new size is scaled as it is drawn again, and looks as such.
    s->setScale(1.0f);
    r->beginFrame();
    r->drawScene(root.get());
    std::vector<uint8_t> plain = r->readPixels();
    r->endFrame();
    EXPECT_EQ(at(plain, 110, 200), RED);
    EXPECT_EQ(at(plain, 290, 200), BLUE);
    EXPECT_EQ(at(plain, 90, 200), Color4B(0, 0, 0, 255));
}

TEST_F(SdlRendererTest, SceneIsSavedAsAPngThatReadsBack) {
    auto* rect = LayerColor::create(RED, 20, 10);
    rect->setPosition(30, 40);
    Scene* scene = Scene::create();
    scene->addChild(rect);
    Director::getInstance()->runWithScene(scene);
    // No main loop runs in this test, so the pending scene is made current by hand before the
    // capture asks for it.
    Director::getInstance()->applyPendingScene();
    std::string path = (root / "shot.png").string();
    ASSERT_TRUE(renderSceneToPNG(nullptr, 100, 100, path));  // the running scene
    Result<Image> back = decodeImageFile(path);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width, 100);
    EXPECT_EQ(pixelAt(back.value(), 35, 45), RED);
    EXPECT_EQ(pixelAt(back.value(), 60, 60), BLACK);
}

TEST_F(SdlRendererTest, NothingToCaptureIsAnErrorNotACrash) {
    Image img;
    EXPECT_FALSE(renderSceneToImage(nullptr, 100, 100, img));
    EXPECT_FALSE(renderSceneToImage(Node::create(), 0, 100, img));
    EXPECT_FALSE(renderSceneToPNG(Node::create(), 10, 10, (root / "no/such/dir/x.png").string()));
    // One line from each failed call, as the fixture collects everything but Info. The third call
    // has a scene and a valid size and fails on the folder that does not exist.
    EXPECT_EQ(logLines.size(), 3u);
}

TEST_F(SdlRendererTest, NullRendererCountsWithoutDrawing) {
    auto* root = Node::create();
    root->addChild(Sprite::createWithTexture(solid(4, 4, RED)));
    root->addChild(LayerColor::create(GREEN, 5, 5));
    auto* hidden = Sprite::createWithTexture(solid(4, 4, RED));
    // It carries a texture, so a renderer that ignored visibility would count 2 textures.
    hidden->setVisible(false);
    root->addChild(hidden);
    NullRenderer n;
    n.drawScene(root);
    EXPECT_EQ(n.texturesDrawn(), 1);
    EXPECT_EQ(n.rectsDrawn(), 1);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The window path, on SDL's dummy video driver: no GPU there, so the renderer falls back
// to software on the window's surface and still draws.
TEST_F(SdlRendererTest, WindowWithoutGpuFallsBackToSoftware) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Quorvane", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto r = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->isOffscreen());
        EXPECT_EQ(r->getWidth(), 100);
        // A filled rectangle (SDL draws it) and a picture (blitted on the window's surface).
        auto* root = Node::create();
        auto* rect = LayerColor::create(RED, 20, 10);
        rect->setPosition(30, 40);
        root->addChild(rect);
        auto* sprite = Sprite::createWithTexture(solid(10, 10, BLUE));
        sprite->setPosition(70, 20);
        root->addChild(sprite);
        r->beginFrame();
        EXPECT_FLOAT_EQ(r->getContentScale(), 1);  // the director's: 100 px for 100 units
        r->drawScene(root);
        std::vector<uint8_t> px = r->readPixels();
        r->endFrame();
        ASSERT_EQ(px.size(), 100u * 100u * 4u);
        auto at = [&](int x, int yUp) {
            const uint8_t* p = &px[(size_t(100 - yUp) * 100 + size_t(x)) * 4];
            return Color4B(p[0], p[1], p[2], p[3]);
        };
        EXPECT_EQ(at(35, 46), RED);
        EXPECT_EQ(at(70, 20), BLUE);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qv::test
