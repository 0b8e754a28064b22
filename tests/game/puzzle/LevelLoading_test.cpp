// Level files that are missing, broken or outside the format never build a board; the
// player is sent back with one clear line in the log.
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/puzzle/LevelLoader.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/game/sdk/RecordingSdk.h"
#include "tests/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// A resource root of its own: the real atlas and Easy scene 1, with level 7 of one of the
// two files replaced by `element` (or the whole file by `wholeFile`).
class BrokenLevels : public ::testing::Test {
protected:
    // Copies the few files a level needs into the harness's data directory and makes that the
    // resource root. The tests can then edit or delete level files without touching the real
    // resources.
    void SetUp() override {
        root_ = h.dataDir() / "res";
        // The folders must exist before the copies, as copy_file does not create them.
        fs::create_directories(root_ / "xml/Easy");
        for (const char* f : {"GameHex.plist", "GameHex.png", "xiaoyuanshudiban.png"})
            fs::copy_file(fs::path(QV_RESOURCES_DIR) / f, root_ / f);
        for (const char* f : {"xml/Easy/level1.xml", "xml/Easy/level1_all.xml"})
            fs::copy_file(fs::path(QV_RESOURCES_DIR) / f, root_ / f);
        qv::FileUtils::getInstance().setResourceRoot(root_.string());
    }
    // FileUtils is a shared instance that outlives the fixture, so the real root is put back for
    // the tests that follow.
    void TearDown() override { qv::FileUtils::getInstance().setResourceRoot(QV_RESOURCES_DIR); }

    // Replaces the element of level 7 in `file` with `element` (empty: removes it).
    void replaceLevel7(const std::string& file, const std::string& element) {
        fs::path p = root_ / file;
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The closing quote is part of the search text, so level 70 would not match. The file must
        // still contain a level 7.
        size_t a = text.find("<level level=\"7\"");
        // 8 is the length of "</level>", which puts b just past the closing tag, so the whole
        // element is cut out.
        size_t b = text.find("</level>", a) + 8;
        text.replace(a, b - a, element);
        // The unnamed stream closes at the end of this statement, so the new text is on disk
        // before the cache is purged.
        std::ofstream(p) << text;
        // Without this, FileUtils could go on using what it cached before the file changed.
        qv::FileUtils::getInstance().purgeCachedEntries();
    }
    // Overwrites the whole file, then purges the cache for the same reason as replaceLevel7.
    void writeFile(const std::string& file, const std::string& text) {
        std::ofstream(root_ / file) << text;
        qv::FileUtils::getInstance().purgeCachedEntries();
    }

    GameHarness h;
    // Lies inside the harness's data directory and is filled in by SetUp.
    fs::path root_;
};

// One way to spoil a level file. A non-null element takes precedence over whole; with both null
// the file is deleted.
struct Fault {
    const char* name;
    const char* file;     // which file is changed
    const char* element;  // its level-7 element; nullptr: the file is replaced by `whole`
    const char* whole;
    const char* expect;  // part of the log line
};

class LoaderFaults : public BrokenLevels, public ::testing::WithParamInterface<Fault> {};

TEST_P(LoaderFaults, AreRefusedWithOneLineNamingFileLevelAndFault) {
    const Fault& f = GetParam();
    if (f.element)
        replaceLevel7(f.file, f.element);
    else if (f.whole)
        writeFile(f.file, f.whole);
    else
        fs::remove(root_ / f.file);
    // Mode and scene count from 0, so 0, 0 selects the level1 files in xml/Easy.
    LevelLoadResult r = loadLevel(0, 0, 7);
    EXPECT_FALSE(r.level.has_value());
    // File, level and fault are searched for separately, so the wording between them may change
    // without breaking the test.
    EXPECT_NE(r.error.find(f.file), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("7"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(f.expect), std::string::npos) << r.error;
}

// The limits differ between the two files. The letter n, colour 13 when a counts as 0, marks a
// fixed cell on a board but is refused in a tray. The truncated file must still be reported under
// the level that was asked for. The last argument turns each case's name into its test name, so
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoaderFaults,
    ::testing::Values(
        Fault{"missing_file", "xml/Easy/level1_all.xml", nullptr, nullptr, "missing"},
        Fault{"not_xml", "xml/Easy/level1.xml", nullptr, "<boards><level level=\"7\"", "level 7"},
        Fault{"no_such_level", "xml/Easy/level1.xml", "", nullptr, "no element"},
        Fault{"eight_board_rows", "xml/Easy/level1.xml",
              "<level level=\"7\" color=\"1\"><row>b</row><row>b</row><row>b</row><row>b</row><row>b</row>"
              "<row>b</row><row>b</row><row>b</row></level>",
              nullptr, "rows"},
        Fault{"long_board_row", "xml/Easy/level1.xml",
              "<level level=\"7\" color=\"1\"><row>bbbbbbbbbbb</row></level>", nullptr, "letters"},
        Fault{"tray_colour_13", "xml/Easy/level1_all.xml",
              "<level level=\"7\" color=\"1\"><row>n</row></level>", nullptr, "letter"},
        Fault{"tray_row_of_20", "xml/Easy/level1_all.xml",
              "<level level=\"7\" color=\"1\"><row>bbbbbbbbbbbbbbbbbbbb</row></level>", nullptr, "letters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrokenLevels, TheGameScreenBuildsNoBoardAndGoesBackToTheFirstLevel) {
    replaceLevel7("xml/Easy/level1_all.xml",
                  "<level level=\"7\" color=\"1\"><row>bbbbbbbbbbbbbbbbbbbbbbbbb</row></level>");
    // The scene is created directly here instead of through h.openLevel, so the engine is
    // configured by hand first.
    AppDelegate::configureEngine();
    qv::Scene* scene = GameScene::createSceneWithHard(Easy, 0, 7, "");
    // The GameScene is the first child of the scene that wraps it.
    auto* bad = dynamic_cast<GameScene*>(scene->getChildren().at(0));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->board(), nullptr);
    EXPECT_EQ(bad->getChildByTag(gametag::kBoard), nullptr);
    // The log line is already there before the scene has run a single frame: the load fails while
    // the scene is being created.
    EXPECT_TRUE(h.logged("cannot load level: xml/Easy/level1_all.xml: level 7"));
    // The way back is only taken once the scene runs; two frames are enough for it.
    qv::Director::getInstance()->runWithScene(scene);
    h.frames(2);
    // Asks for the current screen again, since bad is the one being replaced. Level 1 was left
    // intact in the copied files, so this screen gets its board.
    GameScene* back = h.gameScene();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->levelNumber(), 1);
    EXPECT_NE(back->board(), nullptr);
}

TEST_F(BrokenLevels, OnlyTheLevelThatIsShownCountsAsStarted) {
    std::vector<std::string> calls;
    sdktest::RecordingSdk::Answers answers;
    // The recorder is handed pointers to the two locals above, so they must outlive its use as the
    // backend.
    SDKInterface::setBackend(std::make_unique<sdktest::RecordingSdk>(&calls, &answers));
    // This time the board file lacks the level; the tray file still has it.
    replaceLevel7("xml/Easy/level1.xml", "");
    AppDelegate::configureEngine();
    qv::Director::getInstance()->runWithScene(GameScene::createSceneWithHard(Easy, 0, 7, ""));
    h.frames(2);
    ASSERT_NE(h.gameScene(), nullptr);
    EXPECT_EQ(h.gameScene()->levelNumber(), 1);
    std::vector<std::string> starts;
    // Keeps only the level-start data points out of all the recorded calls.
    for (const std::string& c : calls)
        if (c.find("guanqiandadian") != std::string::npos) starts.push_back(c);
    // Exactly one: the failed attempt at level 7 must send nothing. It is an ASSERT because the
    // next line reads starts[0].
    ASSERT_EQ(starts.size(), 1u);
    // Mode, scene and level are all sent counting from 1, so Easy, scene 0, level 1 reads "1-1-1".
    EXPECT_NE(starts[0].find("\"1-1-1\""), std::string::npos) << starts[0];
    // Takes the recorder out of use while calls and answers still exist.
    SDKInterface::useMode(SdkMode::Jni);
}

TEST_F(BrokenLevels, ABoardWithoutAColorAttributeStillLoadsButGivesNoHints) {
    // The tray holds the pieces bb and c, which exactly fill the row bbc, so the missing attribute
    // is the only thing unusual about this level.
    replaceLevel7("xml/Easy/level1.xml", "<level level=\"7\"><row>bbc</row></level>");
    replaceLevel7("xml/Easy/level1_all.xml", "<level level=\"7\" color=\"2\"><row>bbac</row></level>");
    GameScene* g = h.openLevel(Easy, 0, 7);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->board(), nullptr);
    // No piece has been placed yet, so the refusal comes from the missing colour count and not
    // from a finished board.
    EXPECT_FALSE(g->board()->doPodintOut());
    EXPECT_NE(g->board()->touchBar()->getChildByTag(501), nullptr);
}

TEST_F(BrokenLevels, WhenTheFirstLevelFailsTheGameEndsWithTheReason) {
    // With level 1 itself gone there is no earlier level to go back to, so the usual retreat
    // cannot help.
    fs::remove(root_ / "xml/Easy/level1.xml");
    h.openLevel(Easy, 0, 1);
    // The loader's own message comes first, followed by the decision to quit, all in one line.
    EXPECT_TRUE(
        h.logged("cannot load level: xml/Easy/level1.xml: level 1: the file is missing or unreadable; it is "
                 "the first level, quitting"));
    // Quitting only sets a request on the director, so the test process keeps running and can
    // check it.
    EXPECT_TRUE(qv::Director::getInstance()->isEndRequested());
}

}  // namespace
