#include "engine/render/FrameSignature.h"

#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

Texture2D* solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture2D::createWithPixels(w, h, std::move(px));
}

// Clips its subtree to a rectangle of its own content space (what a scroll view does).
class ClipNode : public Node {
public:
    static ClipNode* create(Rect r) {
        auto* n = createAndInit<ClipNode>();
        n->clip = r;
        return n;
    }
    void visit(RenderQueue& q, const AffineTransform& parentToWorld) override {
        q.pushClip(clip, getNodeToParentTransform().concat(parentToWorld));
        Node::visit(q, parentToWorld);
        q.popClip();
    }
    Rect clip;
};

// A small screen: a background, a clipped panel with a sprite, and a second sprite on top.
class FrameSkipTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = Scene::create();
        bg = LayerColor::create(Color4B(30, 30, 30, 255), 100, 100);
        scene->addChild(bg);
        panel = ClipNode::create(Rect(0, 0, 60, 60));
        panel->setPosition(10, 10);
        scene->addChild(panel);
        inner = Sprite::createWithTexture(solid(20, 20, Color4B(0, 200, 0, 255)));
        inner->setPosition(30, 30);
        panel->addChild(inner);
        top = Sprite::createWithTexture(solid(10, 10, Color4B(200, 0, 0, 255)));
        top->setPosition(70, 70);
        scene->addChild(top);
        renderer = SdlRenderer::createOffscreen(100, 100);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        scene = nullptr;
        RenderTest::TearDown();
    }
    // What the renderer shows now must be what a fresh drawing of the scene shows.
    void expectShowsTheScene(const std::string& what) {
        Image fresh;
        ASSERT_TRUE(renderSceneToImage(scene.get(), 100, 100, fresh));
        EXPECT_EQ(renderer->readPixels(), fresh.rgba) << what;
    }

    RefPtr<Scene> scene;
    LayerColor* bg = nullptr;
    ClipNode* panel = nullptr;
    Sprite* inner = nullptr;
    Sprite* top = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// Every kind of change that shows on screen makes the next frame draw, and the frame it
// draws is the scene's; a frame with no change is skipped and leaves the last one shown.
TEST_F(FrameSkipTest, AFrameIsDrawnExactlyWhenWhatItShowsChanged) {
    EXPECT_TRUE(renderer->drawFrameIfChanged(scene.get()));
    EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get()));
    EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get()));
    expectShowsTheScene("unchanged");

    Texture2D* other = solid(20, 20, Color4B(0, 0, 220, 255));
    RefPtr<Texture2D> keepOther(other);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { top->setPosition(60, 70); }},
        {"scaled", [&] { inner->setScale(1.5f); }},
        {"turned", [&] { inner->setRotation(30); }},
        {"faded", [&] { top->setOpacity(128); }},
        {"parent faded", [&] { panel->setOpacity(200); }},
        {"tinted",
         [&] {
             bg->setColor(Color3B{90, 40, 40});
         }},
        {"hidden", [&] { top->setVisible(false); }},
        {"shown", [&] { top->setVisible(true); }},
        {"reordered", [&] { top->setLocalZOrder(-1); }},
        {"pixels replaced", [&] { inner->getTexture()->setPixels(20, 20, std::vector<uint8_t>(1600, 255)); }},
        {"other texture", [&] { inner->setTexture(other); }},
        {"clip moved", [&] { panel->clip = Rect(0, 0, 30, 60); }},
        {"child added", [&] { scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255), 5, 5)); }},
        {"child removed", [&] { top->removeFromParent(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(renderer->drawFrameIfChanged(scene.get())) << what;
        expectShowsTheScene(what);
        EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get())) << what << ", once drawn";
    }
    // A change and its undoing before the next frame: nothing to draw.
    inner->setPosition(31, 30);
    inner->setPosition(30, 30);
    EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get()));
    // A window that lost its contents draws again; so does another scale or clear colour.
    renderer->invalidate();
    EXPECT_TRUE(renderer->drawFrameIfChanged(scene.get()));
    renderer->setContentScale(0.5f);
    EXPECT_TRUE(renderer->drawFrameIfChanged(scene.get()));
    EXPECT_TRUE(renderer->drawFrameIfChanged(scene.get(), Color4B(255, 255, 255, 255)));
    EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get(), Color4B(255, 255, 255, 255)));
    EXPECT_EQ(renderer->getFramesDrawn(), 2u + changes.size() + 3u - 1u);
}

// A whole frame drawn for a shot counts as the frame shown, and its pixels are read
// before it is presented.
TEST_F(FrameSkipTest, AShotFrameIsTheFrameShown) {
    std::vector<uint8_t> shot;
    renderer->drawFrame(scene.get(), Color4B(0, 0, 0, 255), &shot);
    Image fresh;
    ASSERT_TRUE(renderSceneToImage(scene.get(), 100, 100, fresh));
    EXPECT_EQ(shot, fresh.rgba);
    EXPECT_FALSE(renderer->drawFrameIfChanged(scene.get()));
}

using FrameSignatureOf = RenderTest;

TEST_F(FrameSignatureOf, SeparatesTreesThatDrawDifferentlyInTheSameOrder) {
    EXPECT_EQ(FrameSignature::of(nullptr), 0u);
    RefPtr<Node> a(Node::create()), b(Node::create());
    auto* ra = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    auto* rb = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    a->addChild(ra);
    b->addChild(rb);
    EXPECT_EQ(FrameSignature::of(a.get()), FrameSignature::of(b.get()));
    rb->setPosition(0, 0.25f);
    EXPECT_NE(FrameSignature::of(a.get()), FrameSignature::of(b.get()));
    rb->setPosition(0, 0);
    rb->setContentSize(Size(10, 11));
    EXPECT_NE(FrameSignature::of(a.get()), FrameSignature::of(b.get()));
}

}  // namespace
}  // namespace qv::test
