/*
 * Runs the verifier over the committed levels, which must give no faults, and then over damaged
 * copies, where the fault text that fits the damage must appear. The fixture gives each test its
 * own copy under the build directory, so the committed files are only read. The tests change that
 * copy by plain text replacement, verify either the whole directory or one pair of board and tray
 * files, and search the joined fault list for the file, line and level they expect.
 */
#include "tools/levelkit/Verifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace levelkit {
namespace {

namespace fs = std::filesystem;

const std::string kCommitted = std::string(QV_SOURCE_DIR) + "/assets/xml";

std::string readAll(const std::string& path) {
    // Binary mode keeps line endings as they are, so a file that is read, edited and written back
    // differs only in the edit.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

TEST(Verifier, EveryCommittedLevelPasses) {
    const VerifyResult r = verifyDirectory(kCommitted);
    // 4 modes x 5 scenes x 50 levels.
    EXPECT_EQ(r.levels, 1000);
    EXPECT_EQ(joined(r.faults), "");
}

// A copy of the committed levels in which one thing was changed.
class BrokenCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not share a directory.
        dir_ = fs::path(QV_BINARY_DIR) / "levelkit-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run that ended before TearDown may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(kCommitted, dir_ / "xml", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& rel) const { return (dir_ / "xml" / rel).string(); }
    std::string xmlDir() const { return (dir_ / "xml").string(); }

    // Replaces the first occurrence of `from` after the element of `level` with `to`;
    // returns the element's line for the expected message.
    int edit(const std::string& rel, int level, const std::string& from, const std::string& to) {
        std::string text = readAll(path(rel));
        const size_t at = text.find("level=\"" + std::to_string(level) + "\"");
        EXPECT_NE(at, std::string::npos);
        const size_t hit = text.find(from, at);
        EXPECT_NE(hit, std::string::npos);
        text.replace(hit, from.size(), to);
        writeAll(path(rel), text);
        // The count runs on the edited text, which is fine because the replacement starts at or
        // after `at`: the newlines before the element are unchanged.
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }

    fs::path dir_;
};

// The first row of a level that holds a piece letter, and that row with its first piece
// letter replaced by `to`.
std::pair<std::string, std::string> oneLetterChanged(const std::string& text, int level, char to) {
    // The level must hold a letter other than 'a'; otherwise the search runs on into the levels
    // after it.
    size_t at = text.find("level=\"" + std::to_string(level) + "\"");
    for (;;) {
        const size_t row = text.find("<row>", at) + 5;
        const size_t end = text.find("</row>", row);
        std::string before = text.substr(row, end - row);
        const size_t c = before.find_first_not_of('a');
        if (c != std::string::npos) {
            std::string after = before;
            after[c] = to;
            return {before, after};
        }
        at = end;
    }
}

TEST_F(BrokenCopy, ABoardLetterChangedIsNamedWithFileLevelAndFault) {
    const std::string rel = "Hard/level3.xml";
    auto [before, after] = oneLetterChanged(readAll(path(rel)), 17, 'z');
    // The rows before this one hold nothing but 'a', so the first match that edit() finds in the
    // level is this very row.
    const int line = edit(rel, 17, "<row>" + before + "</row>", "<row>" + after + "</row>");
    const VerifyResult r = verifyDirectory(xmlDir());
    ASSERT_FALSE(r.ok());
    const std::string prefix = path(rel) + ":" + std::to_string(line) + ": level 17: ";
    EXPECT_NE(joined(r.faults).find(prefix + "row 0 column"), std::string::npos) << joined(r.faults);
    EXPECT_NE(joined(r.faults).find("letter 'z' is not one of a to n"), std::string::npos);
    for (const std::string& f : r.faults)
        EXPECT_EQ(f.rfind(path(rel), 0), 0u) << "only the edited file: " << f;
}

TEST_F(BrokenCopy, APieceLetterChangedToAnotherPieceBreaksTheLevel) {
    // In the tray, one cell of a piece becomes "a": the piece no longer matches its board area.
    const std::string rel = "Easy/level2_all.xml";
    auto [before, after] = oneLetterChanged(readAll(path(rel)), 30, 'a');
    const int line = edit(rel, 30, "<row>" + before + "</row>", "<row>" + after + "</row>");
    // The boards file goes first and the trays file second. Only the trays were edited, so the
    // fault must carry the line of the tray element.
    const VerifyResult r = verifyScene(path("Easy/level2.xml"), path(rel));
    ASSERT_FALSE(r.ok());
    const std::string all = joined(r.faults);
    EXPECT_NE(all.find(": level 30: "), std::string::npos) << all;
    EXPECT_NE(all.find("cells in the tray but"), std::string::npos) << all;
    EXPECT_NE(all.find(path(rel) + ":" + std::to_string(line)), std::string::npos) << all;
}

TEST_F(BrokenCopy, LevelNumbersMustEachAppearOnce) {
    const std::string rel = "VeryHard/level5.xml";
    // One edit causes two faults: number 42 is gone and 41 is there twice.
    edit(rel, 42, "level=\"42\"", "level=\"41\"");
    const VerifyResult r = verifyScene(path(rel), path("VeryHard/level5_all.xml"));
    const std::string all = joined(r.faults);
    EXPECT_NE(all.find(path(rel) + ": level 42 is missing"), std::string::npos) << all;
    EXPECT_NE(all.find(path(rel) + ": level 41 appears 2 times"), std::string::npos) << all;
}

TEST_F(BrokenCopy, UnreadableFilesAreNamed) {
    writeAll(path("Normal/level4_all.xml"), "<trays><level level=\"1\"");
    fs::remove(path("Normal/level1.xml"));
    const VerifyResult r = verifyDirectory(xmlDir());
    const std::string all = joined(r.faults);
    EXPECT_NE(all.find(path("Normal/level4_all.xml") + ": not a well-formed XML document"), std::string::npos)
        << all;
    EXPECT_NE(all.find(path("Normal/level1.xml") + ": cannot open the file"), std::string::npos) << all;
    // The two damaged files belong to different scenes, and a scene with one unreadable file adds
    // none of its 50 levels: 1000 - 2 x 50 = 900.
    EXPECT_EQ(r.levels, 900);
}

TEST_F(BrokenCopy, SwappedBoardLettersBreakTheShapes) {
    // Two cells of different pieces trade letters: the sizes stay, the shapes do not.
    const std::string rel = "Normal/level1.xml";
    std::string text = readAll(path(rel));
    const size_t at = text.find("level=\"5\"");
    const size_t stop = text.find("</level>", at);
    size_t first = std::string::npos, second = std::string::npos;
    // The scan takes only 'b' to 'm'. The letters of the row tags, r, o and w, all come after 'm',
    // and the scan stops before the closing level tag, so what it finds are board letters.
    for (size_t i = text.find("<row>", at); i < stop; ++i) {
        const char ch = text[i];
        if (ch < 'b' || ch > 'm' || text.compare(i - 1, 1, "<") == 0 || text.compare(i - 2, 2, "</") == 0)
            continue;
        if (text.compare(i, 3, "row") == 0) {
            i += 2;
            continue;
        }
        if (first == std::string::npos) {
            // Trading two equal letters would change nothing, so the second must differ from the
            // first.
            first = i;
        } else if (ch != text[first]) {
            second = i;
            break;
        }
    }
    ASSERT_NE(second, std::string::npos);
    // A swap keeps the text length and the number of cells per letter, so a check of sizes alone
    // would not notice it.
    std::swap(text[first], text[second]);
    writeAll(path(rel), text);
    const VerifyResult r = verifyScene(path(rel), path("Normal/level1_all.xml"));
    const std::string all = joined(r.faults);
    EXPECT_NE(all.find(path(rel) + ":"), std::string::npos) << all;
    EXPECT_NE(all.find(": level 5: "), std::string::npos) << all;
    EXPECT_NE(all.find("does not fit its board area"), std::string::npos) << all;
}

}  // namespace
}  // namespace levelkit
