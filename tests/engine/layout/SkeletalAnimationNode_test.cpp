// The reward pop-up's skeletal animation: register its three files, make the node by name,
// play animation number 1 looped and watch its parts move and change pictures.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/layout/SkeletalAnimationNode.h"
#include "engine/scene/Sprite.h"

namespace qv::test {
namespace {

class SkeletalAnimationTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Needs the folder that the base set-up has just made, since the atlas picture goes into
        // its Animations directory.
        writeRewardAtlas();
    }
    // Turns a part's current picture back into its name: "" when the part is null, no Sprite or
    // without a frame, and "?" for a frame that is none of the three listed.
    static std::string frameOf(Node* part) {
        auto* s = dynamic_cast<Sprite*>(part);
        if (!s || !s->getSpriteFrame()) return "";
        // Frames are compared by address, which works as long as the sprite and the cache share
        // one frame object per name.
        for (const char* name : {"jiangli_ray.png", "jiangli_star1.png", "jiangli_star2.png"})
            if (SpriteFrameCache::getInstance().getSpriteFrameByName(name) == s->getSpriteFrame())
                return name;
        return "?";
    }
};

TEST_F(SkeletalAnimationTest, RegisteredOneFileACallThenPlaysAnimationOneLooped) {
    auto& anims = SkeletalAnimationManager::getInstance();
    // The bare file names are found through the "Animations" search path.
    EXPECT_TRUE(anims.addAnimationFile("jiangli0.png"));
    EXPECT_TRUE(anims.addAnimationFile("jiangli0.plist"));
    EXPECT_TRUE(anims.addAnimationFile("jiangli.ExportJson"));
    auto* node = SkeletalAnimationNode::create("jiangli");
    ASSERT_NE(node, nullptr);
    // front() is evaluated only when the check fails, and then there is at least one line.
    EXPECT_EQ(logLines.size(), 0u) << logLines.front();
    EXPECT_EQ(node->getAnimationCount(), 2);
    node->setPosition(400, 640);
    scene->addChild(node, 0);

    Node* ray = node->getPart("ray");
    Node* star = node->getPart("star");
    Node* sparkle = node->getPart("sparkle");
    ASSERT_TRUE(ray && star && sparkle);
    // sparkle is a child of star, so its place and scale are relative to star and it moves along
    // with it.
    EXPECT_EQ(sparkle->getParent(), star);
    EXPECT_EQ(sparkle->getScaleX(), 0.5f);
    // Nothing has been played yet: these values are the rest pose that create() gives the parts.
    EXPECT_EQ(star->getPosition(), Vec2(0, 40));
    EXPECT_EQ(frameOf(star), "jiangli_star1.png");
    EXPECT_EQ(ray->getContentSize(), Size(32, 32));

    int passes = 0;
    // The call-back gets the number of the animation that ended; adding the comparison counts the
    // passes of animation 1 alone.
    node->setAnimationEndCallback([&](int index) { passes += index == 1; });
    ASSERT_TRUE(node->playWithIndex(1));  // its own 60 frames, its own looping
    EXPECT_EQ(node->getCurrentAnimationIndex(), 1);
    tick(10);
    // 10 ticks are 0.25 s, or 15 frames at 60 a second. That is a quarter of the 60-frame pass,
    // and the ray has made a quarter turn.
    EXPECT_EQ(node->getCurrentFrame(), 15);
    EXPECT_FLOAT_EQ(ray->getRotation(), 90.0f);
    EXPECT_EQ(frameOf(star), "jiangli_star1.png");
    EXPECT_EQ(sparkle->getOpacity(), 128);
    tick(10);  // frame 30: the star's second picture
    EXPECT_EQ(frameOf(star), "jiangli_star2.png");
    EXPECT_EQ(sparkle->getOpacity(), 0);
    tick(20);  // frame 60 = frame 0 of the next pass
    // The count wraps at the duration, so frame 60 is reported as 0 and the star is back on its
    // first picture.
    EXPECT_EQ(node->getCurrentFrame(), 0);
    EXPECT_EQ(frameOf(star), "jiangli_star1.png");
    EXPECT_EQ(passes, 1);
    tick(40 * 25);
    // 40 ticks make a pass: 1000 ticks add 25 to the one already counted. A rounding error that
    // built up, or an end reported twice, would show in this number.
    EXPECT_EQ(passes, 26);
    EXPECT_TRUE(node->isPlaying());

    // Animation 0 plays once and rests on its last frame; a stretched duration slows it.
    ASSERT_TRUE(node->playWithIndex(0, 40, 0));
    EXPECT_EQ(ray->getRotation(), 0.0f);  // the pose is reset between animations
    EXPECT_EQ(ray->getScaleX(), 0.0f);
    tick(14);  // 21 of 40 stretched frames: half way
    // 14 ticks are 21 frames, and the scale grows evenly from 0 to 1 over the stretched 40: 21 /
    // 40 = 0.525.
    EXPECT_NEAR(ray->getScaleX(), 0.525f, 1e-4);
    tick(20);
    // 20 more ticks bring the total to 51 frames, past the 40, so the animation has stopped and
    // the ray stays at its final scale.
    EXPECT_FALSE(node->isPlaying());
    EXPECT_EQ(ray->getScaleX(), 1.0f);
}

TEST_F(SkeletalAnimationTest, ThreeFilesInOneCallAndFaultsThatMakeNoNode) {
    auto& anims = SkeletalAnimationManager::getInstance();
    // Nothing is registered yet, not even from an earlier test, because TearDown removes all
    // animations from the shared manager.
    EXPECT_EQ(SkeletalAnimationNode::create("jiangli"), nullptr);
    EXPECT_TRUE(logged("skeletal animation 'jiangli' is not registered"));
    EXPECT_TRUE(anims.addAnimationFileInfo("jiangli0.png", "jiangli0.plist", "jiangli.ExportJson"));
    auto* node = SkeletalAnimationNode::create("jiangli");
    ASSERT_NE(node, nullptr);
    logLines.clear();
    // Numbers start at 0, so with two animations 2 is the first invalid one; the call returns
    // false and logs.
    EXPECT_FALSE(node->playWithIndex(2));
    EXPECT_TRUE(logged("has no animation number 2 (it has 2)"));

    struct Case {
        const char* text;
        const char* expect;
    };
    // Each text has one fault that stops registration. Parents must come before their children in
    // the list, so 'b', which isn't listed at all, gets the same message as one listed too late.
    const Case cases[] = {
        {"{\"version\": 1, \"parts\": [", "not valid JSON (line 1"},
        {R"({"version": 1, "parts": [], "animations": []})", "no animations"},
        {R"({"version": 2, "animations": []})", "version 2 is newer"},
        {R"({"version": 1, "parts": [{"name": "a", "parent": "b"}], "animations": [{"duration": 5}]})",
         "parent 'b' must be listed before it"},
        {R"({"version": 1, "parts": [{"name": "a"}], "animations": [{"duration": 5, "tracks": [
            {"node": "z", "property": "scale", "keys": [{"frame": 0, "value": 1}]}]}]})",
         "names no part ('z')"},
        {R"({"version": 1, "parts": [{"name": "a", "opacity": -1}], "animations": [{"duration": 5}]})",
         "part 0: \"opacity\""},
        {R"({"version": 1, "animations": [{"name": "x"}]})", "no \"duration\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        logLines.clear();
        writeFile("Animations/bad.ExportJson", c.text);
        EXPECT_FALSE(anims.addAnimationFile("bad.ExportJson"));
        // One line per fault; the ASSERT also guards the index used below.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("skeletal animation 'bad.ExportJson'"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(c.expect), std::string::npos) << logLines[0];
        // Animations are kept under the file name without its extension. A refused file must leave
        // no half-read entry there.
        EXPECT_EQ(anims.find("bad"), nullptr);
    }
    logLines.clear();
    EXPECT_FALSE(anims.addAnimationFile("missing.ExportJson"));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SkeletalAnimationTest, RemovingTheNodeWhileItPlaysIsSafe) {
    SkeletalAnimationManager::getInstance().addAnimationFileInfo("jiangli0.png", "jiangli0.plist",
                                                                 "jiangli.ExportJson");
    auto* node = SkeletalAnimationNode::create("jiangli");
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    // The call-back takes the node out of the scene while the node's own update is still running,
    // so that update must cope with losing its parent, and perhaps its last owner, half way
    // through.
    node->setAnimationEndCallback([node](int) { node->removeFromParent(); });
    node->playWithIndex(1);
    // 45 ticks are 67.5 frames, which takes the animation past the end of its first pass at 60.
    tick(45);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Further frames would reach the removed node if it were still scheduled.
    tick(10);
}

}  // namespace
}  // namespace qv::test
