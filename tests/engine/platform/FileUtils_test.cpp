/*
 * Checks the lookup, reading and writing of files under two folders, a resource root and a
 * writable folder. Each test starts from a small file tree on disk; relative names are looked up
 * through the search paths and then the root, while writes may go to the writable folder only. A
 * refused path gives an empty optional or false and one log line, whereas a plain miss logs
 * nothing, so the tests check the captured lines as well as the results.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// SetUp builds the tree anew before each test. MainScene.csb and click.ogg exist in two places,
// which makes the lookup order visible. The writable folder is only named, not created, so the
// first write has to make it. tmp is declared first and therefore destroyed last, after the
// objects that use its paths.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp / "Resources";
        writable = tmp / "data";
        writeFile(root + "/CSBs/MainScene.csb", "csbs");
        writeFile(root + "/MainScene.csb", "root copy");
        writeFile(root + "/CSBs/click.ogg", "csbs click");
        writeFile(root + "/sounds/click.ogg", "sounds click");
        writeFile(root + "/fonts/tahoma.ttf", "font");
        writeFile(root + "/languages/en.plist", "table");
        // The length is given because the content holds a zero byte: built from the literal alone,
        // the string would end after 4 of its 7 bytes.
        writeFile(root + "/GameHex.png", std::string("\x89PNG\0\x01\xff", 7));
        // Beside the root, so that an unchecked "../secret.txt" would find it.
        writeFile(tmp / "secret.txt", "secret");
        files.setResourceRoot(root);
        // Animations has no folder on disk, and the lookup must pass over it quietly.
        files.setSearchPaths({"CSBs", "fonts", "sounds", "Animations"});
        files.setWritablePath(writable);
    }

    test::TempDir tmp;
    std::string root, writable;
    FileUtils files;
    test::LogCapture log;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenRoot) {
    struct Case {
        const char* name;
        const char* found;  // relative to the root, nullptr when not found
    } cases[] = {
        {"MainScene.csb", "CSBs/MainScene.csb"},  // a search path wins over the root
        {"click.ogg", "CSBs/click.ogg"},          // the earlier search path wins
        {"tahoma.ttf", "fonts/tahoma.ttf"},
        {"fonts/tahoma.ttf", "fonts/tahoma.ttf"},  // a path under the root
        {"languages/en.plist", "languages/en.plist"},
        {"GameHex.png", "GameHex.png"},
        {"missing.png", nullptr},
        {"CSBs", nullptr},  // folders are not files
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> p = files.fullPathForFilename(c.name);
        if (c.found) {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(*p, root + "/" + c.found);
            EXPECT_TRUE(files.isFileExist(c.name));
        } else {
            EXPECT_FALSE(p.has_value());
            EXPECT_FALSE(files.isFileExist(c.name));
        }
    }
    // Misses are normal, so none of the names above, the empty one included, may log a line.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, CachesFoundFilesUntilPurgedOrPathsChange) {
    ASSERT_EQ(files.fullPathForFilename("MainScene.csb"), root + "/CSBs/MainScene.csb");
    fs::remove(root + "/CSBs/MainScene.csb");
    // The file is gone, but the remembered path still comes back. Only the purge brings the copy
    // in the root to light.
    EXPECT_EQ(files.fullPathForFilename("MainScene.csb"), root + "/CSBs/MainScene.csb");
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("MainScene.csb"), root + "/MainScene.csb");

    // Changing the search paths re-resolves: "click.ogg" now comes from sounds/.
    ASSERT_EQ(files.fullPathForFilename("click.ogg"), root + "/CSBs/click.ogg");
    // No purge is needed here, because setting the paths has to drop the remembered results
    // itself.
    files.setSearchPaths({"sounds", "CSBs"});
    EXPECT_EQ(files.fullPathForFilename("click.ogg"), root + "/sounds/click.ogg");

    // A miss is not cached: a file that appears later is found.
    EXPECT_FALSE(files.isFileExist("late.png"));
    writeFile(root + "/late.png", "x");
    EXPECT_TRUE(files.isFileExist("late.png"));
}

TEST_F(FileUtilsTest, ReadsTextAndBytes) {
    EXPECT_EQ(files.getStringFromFile("tahoma.ttf"), "font");
    std::optional<std::vector<uint8_t>> bytes = files.getDataFromFile("GameHex.png");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 0xff}));
    EXPECT_FALSE(files.getStringFromFile("missing.txt").has_value());
    EXPECT_FALSE(files.getDataFromFile("missing.bin").has_value());
    writeFile(root + "/empty.txt", "");
    // An empty file gives an empty string, not the nullopt of a missing one.
    EXPECT_EQ(files.getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, RefusesPathsThatLeaveTheRootWithALogLineNamingThem) {
    const std::string outside = tmp / "secret.txt";
    // secret.txt exists, so it is refused for where it lies and not because nothing is there.
    // "CSBs/../../secret.txt" starts inside the root and climbs out of it, while "fonts/.." ends
    // at the root folder itself.
    for (const std::string& name : {std::string("../secret.txt"), std::string("CSBs/../../secret.txt"),
                                    std::string("fonts/.."), std::string("/etc/passwd"), outside}) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_FALSE(files.fullPathForFilename(name).has_value());
        EXPECT_FALSE(files.getStringFromFile(name).has_value()) << "read " << name;
        // The second call must log again, so a refusal is not silenced after the first time. The
        // ASSERT also guards the access to the first line below.
        ASSERT_EQ(log.lines().size(), 2u);  // one per call
        EXPECT_NE(log.lines()[0].find("\"" + name + "\""), std::string::npos) << log.lines()[0];
    }
}

TEST_F(FileUtilsTest, AcceptsAbsolutePathsInsideTheRootOrTheWritableFolder) {
    writeFile(writable + "/1234.jpg", "avatar");
    EXPECT_EQ(files.getStringFromFile(root + "/fonts/tahoma.ttf"), "font");
    EXPECT_EQ(files.getStringFromFile(files.getWritablePath() + "1234.jpg"), "avatar");
    EXPECT_FALSE(files.isFileExist(files.getWritablePath() + "5678.jpg"));
    // A sibling folder whose name merely starts like the root is outside it.
    writeFile(root + "2/x.txt", "x");
    EXPECT_FALSE(files.isFileExist(root + "2/x.txt"));
    // The one line comes from the sibling folder; the missing 5678.jpg lies in an allowed place
    // and logs nothing.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, WritesAtomicallyIntoTheWritableFolder) {
    // The path was set without a final slash and comes back with one, so file names can be
    // appended directly.
    EXPECT_EQ(files.getWritablePath(), writable + "/");
    ASSERT_TRUE(files.writeStringToFile("first", "facebook/share01.png"));
    EXPECT_EQ(readFile(writable + "/facebook/share01.png"), "first");
    // Replaces the five bytes of "first" with three, the middle one zero: neither leftover old
    // bytes nor a cut at the zero may show in the result.
    ASSERT_TRUE(files.writeDataToFile({'a', 0, 'b'}, "facebook/share01.png"));
    EXPECT_EQ(readFile(writable + "/facebook/share01.png"), std::string("a\0b", 3));
    ASSERT_TRUE(files.writeStringToFile("avatar", files.getWritablePath() + "1234.jpg"));
    EXPECT_EQ(readFile(writable + "/1234.jpg"), "avatar");

    // Nothing but the targets is left behind (no temporary files).
    std::vector<std::string> names;
    // The walk lists folders too, hence facebook among the names, and its order is unspecified,
    // hence the sort.
    for (const auto& e : fs::recursive_directory_iterator(writable)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1234.jpg", "facebook", "share01.png"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, RefusesWritesOutsideTheWritableFolder) {
    // The first three names lead to the same escape.txt beside the writable folder, which is
    // looked for after the loop. The last one can be read as a resource but must not be
    // overwritten.
    for (const std::string& name : {std::string("../escape.txt"), std::string("a/../../escape.txt"),
                                    tmp / "escape.txt", root + "/CSBs/MainScene.csb"}) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_FALSE(files.writeStringToFile("x", name));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
    EXPECT_FALSE(fs::exists(tmp / "escape.txt"));
    EXPECT_EQ(readFile(root + "/CSBs/MainScene.csb"), "csbs");

    // Without a writable path even a plain relative name is refused.
    FileUtils unset;
    log.clear();
    EXPECT_FALSE(unset.writeStringToFile("x", "a.txt"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no writable directory"), std::string::npos);
}

TEST_F(FileUtilsTest, FailedWriteLeavesNoTemporaryFileBehind) {
    // The rename cannot replace a folder that has files in it.
    writeFile(writable + "/taken/inside.txt", "keep");
    EXPECT_FALSE(files.writeStringToFile("new", "taken"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("taken"), std::string::npos);
    EXPECT_EQ(readFile(writable + "/taken/inside.txt"), "keep");
    std::vector<std::string> names;
    // A leftover temporary file in this folder would be listed beside taken.
    for (const auto& e : fs::directory_iterator(writable)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace qv
