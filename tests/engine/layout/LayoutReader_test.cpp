// Layout documents as the game uses them: nodes found by name with the document's
// properties, widgets that answer touches at their on-screen places, nested files with
// their own timelines, and broken documents that are reported and never crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"

namespace qv::test {
namespace {

// Adds the pictures that example.csb and its gift box name, so that a line in the log points to
// the document or the reader and not to an absent file.
class LayoutReaderTest : public LayoutTest {
protected:
    void SetUp() override {
        // The base set-up goes first: it makes the temporary folder and sets the path that
        // writeExamplePictures writes into.
        LayoutTest::SetUp();
        writeExamplePictures();
    }
    // A tap at the node's on-screen centre.
    static void tap(Node* n) {
        // The centre is worked out at the moment of the tap, so the node must already hang where
        // the test wants it; a later move needs a new tap. Both calls carry touch id 1, which
        // makes them one finger going down and up again.
        Vec2 p = ui::worldCenter(n);
        auto* d = Director::getInstance()->getEventDispatcher();
        d->handleTouchBegan(1, p);
        d->handleTouchEnded(1, p);
    }
};

TEST_F(LayoutReaderTest, ExampleBuildsEveryNodeWithItsProperties) {
    // In the test bodies this local `root` is the node tree and hides the fixture's `root`, the
    // path of the resource folder.
    Node* root = LayoutReader::createNode("CSBs/example.csb");
    ASSERT_NE(root, nullptr);
    // The count covers the layout reader's own lines. The message looks at front() behind an
    // empty() check, because front() on an empty vector is undefined.
    EXPECT_EQ(layoutLines(), 0u) << (logLines.empty() ? "" : logLines.front());
    EXPECT_EQ(root->getName(), "Scene");
    EXPECT_EQ(root->getContentSize(), Size(800, 1280));

    // dynamic_cast gives null for an absent node and for a node of another class, so the one
    // ASSERT below covers both. The same pattern serves for the other typed look-ups here.
    auto* panel = dynamic_cast<ui::Panel*>(LayoutNodePath::find(root, "Panel_4"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(800, 200));
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{30, 60, 120}));

    // A path is followed name by name from the root, here Panel_4 and then its child Button_7.
    auto* menu = dynamic_cast<ui::Button*>(LayoutNodePath::find(root, "Panel_4/Button_7"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), Vec2(100, 80));
    EXPECT_EQ(menu->getLocalZOrder(), 2);
    EXPECT_TRUE(menu->hasNormalImage() && menu->hasPressedImage() && menu->hasDisabledImage());
    EXPECT_EQ(menu->getContentSize(), Size(100, 80));
    // The recursive search needs just the name, so it finds the button without stating which
    // parent holds it.
    auto* skip = dynamic_cast<ui::Button*>(root->getChildByNameRecursive("Button_7_0"));
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->isEnabled());
    EXPECT_EQ(skip->getContentSize(), Size(64, 64));  // an atlas frame, its plist registered on the way

    auto* coin = dynamic_cast<Sprite*>(root->getChildByNameRecursive("jingbi"));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getTag(), 77);
    EXPECT_EQ(coin->getContentSize(), Size(64, 64));
    auto* coins =
        dynamic_cast<ui::TextBMFont*>(LayoutNodePath::find(root, "Panel_4/jingbi/BitmapFontLabel_1_0"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "120");
    auto* title = dynamic_cast<ui::Text*>(root->getChildByNameRecursive("Text_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Level 1-1");
    EXPECT_EQ(title->getFontSize(), 36.0f);
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::CENTER);

    auto* bar = dynamic_cast<ui::LoadingBar*>(root->getChildByName("LoadingBar_2"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.0f);

    auto* list = dynamic_cast<ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(list->getInnerContainerSize(), Size(600, 1000));
    EXPECT_TRUE(list->isBounceEnabled());
    // The search starts at the list and still has to reach the row, although the row hangs one
    // level further down, in the inner container.
    auto* row = dynamic_cast<ui::Button*>(list->getChildByNameRecursive("Button_row"));
    ASSERT_NE(row, nullptr);
    // Children of a ScrollView in the document belong to its inner container, the part that moves
    // when the list scrolls; hung on the list itself, the row would stay put.
    EXPECT_EQ(row->getParent(), list->getInnerContainer());
    // A row that swallowed touches would keep them from the list, and a drag begun on a row could
    // not scroll it.
    EXPECT_FALSE(row->isSwallowTouches());
    EXPECT_EQ(row->getContentSize(), Size(500, 80));  // the picture stretched to the document's size
    EXPECT_EQ(row->getTitleText(), "Row 1");
    EXPECT_EQ(row->getTitleFontSize(), 30.0f);
    EXPECT_EQ(row->getTitleColor(), (Color3B{20, 20, 20}));

    // The nested file's root takes the File node's name and place; its own nodes are below.
    Node* gift = root->getChildByName("FileNode_1");
    // The node is looked up by the File node's name; the nested document's own root name plays no
    // part here.
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getPosition(), Vec2(400, 600));
    EXPECT_EQ(gift->getScaleX(), 1.5f);
    EXPECT_EQ(gift->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_NE(gift->getChildByName("lid"), nullptr);
    EXPECT_NE(gift->getChildByName("box"), nullptr);

    // Each call builds a fresh tree from the one parsed document.
    Node* again = LayoutReader::createNode("example.csb");
    // The short name reaches the same file through the "CSBs" search path that the fixture sets.
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, root);
    // Comparing a child as well catches a fresh root that was handed the first tree's children.
    EXPECT_NE(again->getChildByName("Panel_4"), panel);
}

// Button_7 shows that a tap arrives at the right place; Button_7_0, which the document disables,
// shows that the state is respected. Tapping the latter again after enabling it proves that its
// silence came from the state and not from a wrong position.
TEST_F(LayoutReaderTest, ButtonsAnswerTouchesAtTheirOnScreenPlaceUnlessDisabled) {
    Node* root = LayoutReader::createNode("CSBs/example.csb");
    ASSERT_NE(root, nullptr);
    // The tree must be in the running scene before the taps, since the touches go through the
    // Director's event dispatcher.
    scene->addChild(root);
    tick();
    std::vector<ui::Widget::TouchEventType> menuPhases, skipPhases;
    auto* menu = dynamic_cast<ui::Button*>(root->getChildByNameRecursive("Button_7"));
    auto* skip = dynamic_cast<ui::Button*>(root->getChildByNameRecursive("Button_7_0"));
    ASSERT_TRUE(menu && skip);
    // Both listeners hold references to vectors local to this test, so no touch may be sent to
    // these buttons once the body has returned.
    menu->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) { menuPhases.push_back(t); });
    skip->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) { skipPhases.push_back(t); });

    tap(menu);
    // The whole list is compared, so a doubled phase, a stray move or a cancel would fail too.
    EXPECT_EQ(menuPhases,
              (std::vector{ui::Widget::TouchEventType::BEGAN, ui::Widget::TouchEventType::ENDED}));
    // Button_7 sits at (100, 80) in its panel: 0 + 100 = 100 and 1080 + 80 = 1160.
    EXPECT_EQ(ui::worldCenter(menu), Vec2(100, 1160));  // inside the panel at (0, 1080)
    tap(skip);
    EXPECT_TRUE(skipPhases.empty());
    skip->setEnabled(true);
    tap(skip);
    EXPECT_EQ(skipPhases.size(), 2u);
}

TEST_F(LayoutReaderTest, TimelineOfTheDocumentDrivesItsNodes) {
    Node* root = LayoutReader::createNode("CSBs/example.csb");
    // The timeline is made apart from the tree and drives nothing until runAction binds it to a
    // root node.
    ActionTimeline* timeline = LayoutReader::createTimeline("CSBs/example.csb");
    ASSERT_TRUE(root && timeline);
    scene->addChild(root);
    EXPECT_EQ(timeline->getDuration(), 100);
    Node* panel = root->getChildByName("Panel_4");
    Node* bar = root->getChildByName("LoadingBar_2");
    root->runAction(timeline);
    // No frame has run yet: runAction itself puts the nodes into the pose of frame 0. Without
    // that, the panel would show at its document position until the first tick.
    EXPECT_EQ(panel->getPosition(), Vec2(0, 1280));  // frame 0, not started
    EXPECT_FALSE(bar->isVisible());
    tick(10);
    // Ten frames of game time change nothing, because a timeline that was started as an action
    // still waits for a play call.
    EXPECT_EQ(panel->getPosition(), Vec2(0, 1280));

    int opened = 0;
    // The call-back is set before play so that the end of the range cannot be missed. It refers to
    // a local counter, which has to live for as long as the timeline may still run.
    timeline->setLastFrameCallFunc([&] { ++opened; });
    ASSERT_TRUE(timeline->play("open", false));
    // 27 ticks are 0.675 s of game time, enough for "open" to run out. A count of exactly 1 shows
    // that it neither looped nor reported its end again on a later tick.
    tick(27);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 1080));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(root->getChildByName("FileNode_1")->getOpacity(), 255);
    // Jumping to a frame applies its pose at once, with no tick in between. The expected 1180 lies
    // half way between 1080, where the panel is in, and 1280, where it waits.
    timeline->gotoFrameAndPause(80);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 1180));
}

TEST_F(LayoutReaderTest, NestedFileNodeRunsItsOwnTimeline) {
    Node* root = LayoutReader::createNode("CSBs/example.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    Node* gift = root->getChildByName("FileNode_1");
    ActionTimeline* box = LayoutReader::createTimeline("CSBs/giftbox.csb");
    ASSERT_NE(box, nullptr);
    // The timeline runs on the nested root, not on the scene's, because the nodes it moves are
    // those inside the gift box.
    gift->runAction(box);
    Node* lid = gift->getChildByName("lid");
    EXPECT_EQ(lid->getRotation(), 0.0f);
    // Frames 0 to 30 without looping: 20 ticks are 0.5 s, which is 30 frames at 60 a second, so
    // the range has just ended when isPlaying is read.
    box->play(0, 30, false);
    tick(20);
    EXPECT_FALSE(box->isPlaying());
    // The lid keeps the pose of the last frame after the timeline stops; it doesn't spring back to
    // 0.
    EXPECT_EQ(lid->getRotation(), -60.0f);
    EXPECT_EQ(lid->getPosition(), Vec2(60, 180));
    EXPECT_EQ(gift->getPosition(), Vec2(400, 600));  // the nested timeline has no track on its root
}

TEST_F(LayoutReaderTest, PicturesOfADocumentIncludeItsNestedFilesButNoAtlasFrames) {
    // The order is left open, but the matcher pairs elements one to one, so a picture listed twice
    // would fail. box.png and lid.png come from the nested gift box; the atlas picture buttons.png
    // must not appear.
    EXPECT_THAT(
        LayoutReader::picturesOf("CSBs/example.csb"),
        ::testing::UnorderedElementsAre("example/menu.png", "example/menu_on.png", "example/menu_off.png",
                                        "example/bar.png", "example/box.png", "example/lid.png"));
    // An absent document gives an empty list, so callers can loop over the result without a check.
    EXPECT_TRUE(LayoutReader::picturesOf("CSBs/missing.csb").empty());
}

// Each case puts one faulty document at the same path and expects a null node plus a log line that
// names both the file and the fault.
TEST_F(LayoutReaderTest, BrokenDocumentsAreRefusedWithOneLine) {
    struct Case {
        std::optional<std::string> text;  // none: no file at all
        const char* expect;
    };
    const Case cases[] = {
        {std::nullopt, "layout 'CSBs/broken.csb': file not found in the search paths"},
        {"{\"version\": 1,\n \"root\": {\"type\": \"Node\",\n \"children\": [", "not valid JSON (line 3"},
        {"[1, 2, 3]", "the document must be a JSON object"},
        {"{\"version\": 1, \"root\": {\"type\": \"Node\", \"children\": [\"\\\"[\", " + std::string(300, '['),
         "nested more than 128 levels deep (line 1, column"},
        {R"({"root": {"type": "Node"}})", "no \"version\""},
        {R"({"version": 7, "root": {"type": "Node"}})", "version 7 is newer than this reader (1)"},
        {R"({"version": "one", "root": {"type": "Node"}})", "\"version\": expected an integer"},
        {R"({"version": 1})", "no \"root\" node"},
        {R"({"version": 1, "root": []})", "\"root\" must be a node object"},
        {R"({"version": 1, "root": {"name": "x"}})", "the root node has no \"type\""},
        {R"({"version": 1, "root": {"type": "Hexagon"}})", "unknown type 'Hexagon'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        // The checks below read logLines[0], so lines of the previous case must be gone.
        logLines.clear();
        std::error_code ec;
        // The error_code form doesn't throw, which matters on the first round, when there is no
        // file to remove.
        fs::remove(root / "CSBs/broken.csb", ec);
        // The path is the same in all cases; without this the reader could answer from the
        // document it parsed before.
        LayoutReader::purgeCache();
        // writeFile empties the file look-up cache itself. The case with no file writes nothing
        // and has to do it by hand, or a remembered look-up could outlive the removed file.
        if (c.text)
            writeFile("CSBs/broken.csb", *c.text);
        else
            FileUtils::getInstance().purgeCachedEntries();
        EXPECT_EQ(LayoutReader::createNode("CSBs/broken.csb"), nullptr);
        // This must be an ASSERT, since the next lines index logLines[0].
        ASSERT_GE(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.expect), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("CSBs/broken.csb"), std::string::npos) << logLines[0];
        // A document with an unknown root type is well formed and fails only when its node is
        // built, so the single line and the null timeline are not demanded of it. For the others
        // the count is checked first, because createTimeline may add lines of its own.
        if (std::string(c.expect).find("unknown type") == std::string::npos) {
            EXPECT_EQ(logLines.size(), 1u);
            EXPECT_EQ(LayoutReader::createTimeline("CSBs/broken.csb"), nullptr);
        }
    }
}

// A fault inside a document costs as little as possible: a node that can't be built is dropped, a
// bad value or key is skipped while its node stays, and the siblings load either way.
TEST_F(LayoutReaderTest, BadNodesAndValuesAreLeftOutAndTheRestLoads) {
    struct Case {
        const char* child;
        const char* expect;
        bool kept;  // the child named "bad" is still there
    };
    // In the first four cases there is no usable type or file, so no node can be made. In the rest
    // the type is known and only one property, key or picture is wrong.
    const Case cases[] = {
        {R"({"type": "Blob", "name": "bad"})", "node 'bad': unknown type 'Blob'; left out", false},
        {R"({"name": "bad"})", "node 'bad': no \"type\" string; left out", false},
        {R"({"type": "File", "name": "bad", "file": "CSBs/none.csb"})",
         "nested file 'CSBs/none.csb' not found in the search paths; left out", false},
        {R"({"type": "File", "name": "bad"})", "a File node needs \"file\"", false},
        {R"({"type": "Node", "name": "bad", "position": "left"})", "\"position\" ignored: expected [x, y]",
         true},
        {R"({"type": "Node", "name": "bad", "opacity": 300})", "\"opacity\" ignored: 300 is outside 0..255",
         true},
        {R"({"type": "Node", "name": "bad", "scale": [1, 2, 3]})", "\"scale\" ignored", true},
        {R"({"type": "Node", "name": "bad", "visible": "no"})", "\"visible\" ignored: expected true or false",
         true},
        {R"({"type": "Node", "name": "bad", "tag": 1.5})", "\"tag\" ignored: expected an integer", true},
        {R"({"type": "Node", "name": "bad", "colour": [1, 2, 3]})", "unknown key 'colour' ignored", true},
        {R"({"type": "Node", "name": "bad", "enabled": false})",
         "\"enabled\" ignored: a Node is not a widget", true},
        {R"({"type": "Node", "name": "bad", "children": {}})", "\"children\" ignored", true},
        {R"({"type": "Button", "name": "bad", "normal": 5})", "\"normal\" ignored: expected an image", true},
        {R"({"type": "Sprite", "name": "bad", "image": "nowhere.png"})", "picture 'nowhere.png' not found",
         true},
        {R"({"type": "ImageView", "name": "bad", "image": {"frame": "ghost.png"}})",
         "picture frame 'ghost.png' not found", true},
        {R"({"type": "Text", "name": "bad", "hAlign": "middle"})", "'middle' is not left, center or right",
         true},
        {R"({"type": "Panel", "name": "bad", "backgroundColor": [0, 0, 256]})", "colour channel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        logLines.clear();
        // one.csb is rewritten on every round, so the parsed copy of the last round has to go
        // first.
        LayoutReader::purgeCache();
        // The faulty child is spliced between two good ones. "before" shows that what was already
        // built is kept, and "after", with its position, that reading goes on past the fault.
        writeFile("CSBs/one.csb",
                  std::string(R"({"version": 1, "root": {"type": "Node", "name": "top", "children": [)") +
                      R"({"type": "Node", "name": "before"}, )" + c.child +
                      R"(, {"type": "Node", "name": "after", "position": [5, 6]}]}})");
        Node* top = LayoutReader::createNode("CSBs/one.csb");
        ASSERT_NE(top, nullptr);
        EXPECT_NE(top->getChildByName("before"), nullptr);
        ASSERT_NE(top->getChildByName("after"), nullptr);
        EXPECT_EQ(top->getChildByName("after")->getPosition(), Vec2(5, 6));
        // Compares presence with `kept`, so a node that stays when it should be dropped fails as
        // well.
        EXPECT_EQ(top->getChildByName("bad") != nullptr, c.kept);
        // Only the layout reader's lines are counted, because a picture that isn't found may be
        // logged by its cache too.
        EXPECT_EQ(layoutLines(), 1u);
        EXPECT_TRUE(logged(c.expect)) << (logLines.empty() ? "(no line)" : logLines.back());
    }
}

TEST_F(LayoutReaderTest, CyclesOfNestedFilesAreCut) {
    // a nests b and b nests a again. b writes "a.csb" without the folder, so the cycle shows only
    // if files are compared after the search paths are applied, not by the text in the document.
    writeFile("CSBs/a.csb", R"({"version": 1, "root": {"type": "Node", "name": "A", "children": [
        {"type": "File", "name": "toB", "file": "CSBs/b.csb"}]}})");
    writeFile("CSBs/b.csb", R"({"version": 1, "root": {"type": "Node", "name": "B", "children": [
        {"type": "Sprite", "name": "leaf"},
        {"type": "File", "name": "backToA", "file": "a.csb"}]}})");
    writeFile("CSBs/self.csb", R"({"version": 1, "root": {"type": "Node", "children": [
        {"type": "File", "name": "me", "file": "CSBs/self.csb"}]}})");
    Node* a = LayoutReader::createNode("CSBs/a.csb");
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("toB");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getChildByName("leaf"), nullptr);
    // Only the link that closes the circle is dropped: "leaf", its sibling in b, is still there.
    EXPECT_EQ(b->getChildByName("backToA"), nullptr);
    EXPECT_EQ(countLogged("node 'backToA': nested file 'a.csb' would load itself again"), 1u);
    EXPECT_EQ(layoutLines(), 1u);

    logLines.clear();
    Node* self = LayoutReader::createNode("CSBs/self.csb");
    ASSERT_NE(self, nullptr);
    // The root of a document that nests itself is built as usual and just lacks the File child.
    EXPECT_EQ(self->getChildrenCount(), 0u);
    EXPECT_EQ(layoutLines(), 1u);
    // Loading b on its own nests a once, which stops at b.
    logLines.clear();
    Node* b2 = LayoutReader::createNode("CSBs/b.csb");
    ASSERT_NE(b2, nullptr);
    ASSERT_NE(b2->getChildByName("backToA"), nullptr);
    // The cut depends on which files are open on the way down. Here the chain is b, a, b, so it
    // falls on toB, whereas from a it fell on backToA; the earlier loads leave no mark on the
    // documents.
    EXPECT_EQ(b2->getChildByName("backToA")->getChildByName("toB"), nullptr);
}

TEST_F(LayoutReaderTest, MissingPictureKeepsTheNodeByName) {
    // One picture is a plain file and the other an atlas frame whose plist is absent as well, so
    // both ways of naming a picture are covered.
    writeFile("CSBs/pics.csb", R"({"version": 1, "root": {"type": "Node", "children": [
        {"type": "Button", "name": "Button_1", "position": [50, 50], "size": [80, 40], "normal": "gone.png"},
        {"type": "Sprite", "name": "Sprite_1", "image": {"frame": "gone.png", "plist": "gone.plist"}}]}})");
    Node* top = LayoutReader::createNode("CSBs/pics.csb");
    ASSERT_NE(top, nullptr);
    scene->addChild(top);
    tick();
    auto* b = dynamic_cast<ui::Button*>(top->getChildByName("Button_1"));
    ASSERT_NE(b, nullptr);
    // The button is there without a picture, so game code that finds it by name gets a node and
    // not null.
    EXPECT_FALSE(b->hasNormalImage());
    EXPECT_NE(top->getChildByName("Sprite_1"), nullptr);
    // It still takes touches on its rectangle.
    int ended = 0;
    // The comparison yields 0 or 1, so only ENDED raises the count.
    b->addTouchEventListener(
        [&](Ref*, ui::Widget::TouchEventType t) { ended += t == ui::Widget::TouchEventType::ENDED; });
    tap(b);
    // With no picture to measure, the touch area can only be the document's size of 80 by 40.
    EXPECT_EQ(ended, 1);
}

TEST_F(LayoutReaderTest, DocumentWithoutTimelineGivesAnEmptyOne) {
    writeFile("CSBs/still.csb", R"({"version": 1, "root": {"type": "Node", "name": "still"}})");
    // Here the timeline object exists but has no duration. It is treated like an absent one, with
    // a log line to tell the two apart.
    writeFile("CSBs/badtl.csb", R"({"version": 1, "root": {"type": "Node"}, "timeline": {"tracks": []}})");
    for (const char* path : {"CSBs/still.csb", "CSBs/badtl.csb"}) {
        SCOPED_TRACE(path);
        Node* n = LayoutReader::createNode(path);
        ActionTimeline* t = LayoutReader::createTimeline(path);
        ASSERT_TRUE(n && t);
        // Callers get a real object of length 0 instead of null, so they can run it and wait for
        // its end as with any other.
        EXPECT_EQ(t->getDuration(), 0);
        scene->addChild(n);
        n->runAction(t);
        int ends = 0;
        t->setLastFrameCallFunc([&] { ++ends; });
        t->gotoFrameAndPlay(0, false);
        tick(3);
        // A pass of no length still reports its end, and does so once over three ticks. Code that
        // waits for the call-back would otherwise hang on a document without a timeline.
        EXPECT_EQ(ends, 1);
    }
    // The log isn't cleared inside the loop, so the line written in its second round can still be
    // found here.
    EXPECT_TRUE(logged("timeline of 'CSBs/badtl.csb': no \"duration\""));
}

}  // namespace
}  // namespace qv::test
