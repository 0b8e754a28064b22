/*
 * Parses level XML from memory, checks the elements and error texts that come out, and then checks
 * the paths built from mode and scene. A result holds either a file or an error, and the error
 * begins with the name given to the parser, so a log line shows which file was at fault.
 */
#include "Classes/block/puzzle/rules/LevelFile.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

TEST(LevelFile, ReadsElementsRowsAndLines) {
    // The tag names differ on purpose: elements and rows are recognised by nesting, not by name.
    const char* text =
        "<?xml version=\"1.0\"?>\n<any>\n"
        "  <a level=\"17\" color=\"2\"><r>abbc</r><x>acca</x></a>\n"
        "  <b level=\"17\" color=\"1\"><r>ab</r></b>\n"
        "  <c color=\"1\"><r/></c>\n"
        "</any>\n";
    LevelFileResult r = parseLevelFile(text, "level1.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.file->elements.size(), 3u);
    EXPECT_EQ(r.file->elements[0].rows, (std::vector<std::string>{"abbc", "acca"}));
    EXPECT_EQ(r.file->elements[0].line, 3);
    EXPECT_FALSE(r.file->elements[2].levelText.has_value());
    // An empty row tag still yields an empty string, so the rows after one would keep their
    // numbers.
    EXPECT_EQ(r.file->elements[2].rows, (std::vector<std::string>{""}));
    // The later of two elements with the same level wins, as in the game.
    ASSERT_NE(r.file->find(17), nullptr);
    EXPECT_EQ(r.file->find(17)->rows.front(), "ab");
    EXPECT_EQ(r.file->find(3), nullptr);
}

TEST(LevelFile, BrokenInputGivesReadableErrors) {
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"<levels><level level=\"1\">", "broken.xml: not a well-formed XML document"},
        {"", "broken.xml: "},
        {"<!-- only a comment -->", "broken.xml: "},
    };
    for (const auto& c : cases) {
        LevelFileResult r = parseLevelFile(c.text, "broken.xml");
        EXPECT_FALSE(r.ok()) << c.text;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(r.error.rfind(c.expect, 0), 0u) << r.error;
    }
    LevelFileResult missing = readLevelFile("/nonexistent/level9.xml");
    EXPECT_EQ(missing.error, "/nonexistent/level9.xml: cannot open the file");
}

TEST(LevelFile, GamePaths) {
    // The mode counts from 0 but the scene number goes into the file name as it is.
    EXPECT_EQ(boardFilePath(2, 1), "xml/Hard/level1.xml");
    EXPECT_EQ(trayFilePath(2, 1), "xml/Hard/level1_all.xml");
    EXPECT_EQ(boardFilePath(3, 5), "xml/VeryHard/level5.xml");
    EXPECT_STREQ(modeFolderName(0), "Easy");
    EXPECT_STREQ(modeFolderName(1), "Normal");
}

}  // namespace
}  // namespace rules
