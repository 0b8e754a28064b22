/*
 * Checks the level generator against the level files committed in the source tree, and its
 * settings parser and random source on small inputs. One test regenerates levels from the
 * committed settings and compares the text with the files; another measures the committed files
 * themselves, without generating anything. A change to the generator, the settings or the random
 * sequence therefore has to go together with regenerated level files.
 */
#include "tools/levelkit/Generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/block/puzzle/rules/LevelFile.h"
#include "tools/levelkit/Stats.h"

namespace levelkit {
namespace {

const std::string kSource = QV_SOURCE_DIR;

// Binary mode keeps line endings as they are, which the byte comparison relies on. A file that
// cannot be opened reads as empty text, so the comparison fails and names the path.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Settings committedSettings() {
    std::string error;
    auto s = readSettings(kSource + "/tools/levelkit/levels.settings", error);
    EXPECT_TRUE(s.has_value()) << error;
    // ASSERT macros cannot be used in a function that returns a value, so a failed read is
    // recorded above and default settings are returned instead of reading an empty optional.
    return s.value_or(Settings{});
}

TEST(Generator, RegeneratesTheFirstScenesByteForByte) {
    Generator gen(committedSettings());
    for (int mode = 0; mode < kModes; ++mode) {
        std::vector<Level> levels;
        for (const GeneratedLevel& g : gen.scene(mode, 1)) levels.push_back(g.level);
        const std::string base = kSource + "/assets/xml/" + rules::modeFolderName(mode) + "/level1";
        // The board file and the tray file are both written from the same generated levels, so a
        // mismatch in just one of them points at the writing rather than the generation.
        EXPECT_EQ(levelFileText(levels, rules::ElementKind::Board, rules::modeFolderName(mode), 1),
                  readAll(base + ".xml"))
            << base << ".xml";
        EXPECT_EQ(levelFileText(levels, rules::ElementKind::Tray, rules::modeFolderName(mode), 1),
                  readAll(base + "_all.xml"))
            << base << "_all.xml";
    }
    EXPECT_TRUE(gen.compromises().empty());
}

TEST(Generator, CommittedCurveHolds) {
    std::string error;
    auto table = collectStats(kSource + "/assets/xml", error);
    ASSERT_TRUE(table) << error;
    std::string faults;
    // Joined into one string so that a failure prints every fault at once.
    for (const std::string& f : curveFaults(*table)) faults += f + "\n";
    EXPECT_EQ(faults, "");
    // Indexed by mode, scene and level, each from 0: t[3][4][49] is level 50 of scene 5 in the
    // last mode.
    const auto& t = table->levels;
    // Easy starts small with a few large pieces; VeryHard ends large, with fixed cells and
    // 12 pieces at most, every level with a single solution.
    EXPECT_LE(t[0][0][0].pieces, 3);
    EXPECT_LE(t[0][0][0].openCells, 14);
    EXPECT_GE(t[0][0][0].smallestPiece, 3);
    const LevelStats& last = t[3][4][49];
    EXPECT_LE(last.pieces, 12);
    EXPECT_GE(last.pieces, 11);
    EXPECT_GE(last.fixedCells, 1);
    for (const auto& scene : t[3]) {
        for (const LevelStats& s : scene) EXPECT_EQ(s.solutions, 1u);
    }
    // The effort rises from scene to scene of each mode and from mode to mode.
    for (int m = 0; m < kModes; ++m) {
        uint64_t previous = 0;
        for (int s = 0; s < kScenes; ++s) {
            // Whole scenes are compared by their summed effort, so a single level may be easier
            // than the one before it as long as the scene's total grows.
            uint64_t sum = 0;
            for (const LevelStats& x : t[static_cast<size_t>(m)][static_cast<size_t>(s)]) sum += x.effort;
            EXPECT_GT(sum, previous) << rules::modeFolderName(m) << " scene " << s + 1;
            previous = sum;
        }
    }
}

TEST(Generator, SettingsErrorsNameTheLine) {
    std::string error;
    // The second line lacks its last value, which shows that lines are counted from 1.
    EXPECT_FALSE(parseSettings("seed 1\nEasy pieces 3\n", error));
    EXPECT_EQ(error, "settings line 2: expected: <mode> <figure> <first> <last>");
    EXPECT_FALSE(parseSettings("Medium pieces 3 4\n", error));
    EXPECT_NE(error.find("unknown word \"Medium\""), std::string::npos);
    // Digits followed by a letter must be refused as a whole, not read as 12.
    EXPECT_FALSE(parseSettings("seed 12x\n", error));
    EXPECT_EQ(error, "settings line 1: seed \"12x\" is not a number");
    EXPECT_FALSE(parseSettings("Easy colour 3 4\n", error));
    EXPECT_NE(error.find("unknown figure \"colour\""), std::string::npos);
}

TEST(Generator, RandomSourceIsFixedAndInRange) {
    Random a(42), b(42);
    // Equal seeds must give equal sequences, or the levels could not be regenerated.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
    Random r(1);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = r.range(3, 7);
        // These must be ASSERTs: they leave the test before a value out of range is used as an
        // array index below.
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        ++seen[v - 3];
    }
    // 5000 draws over 5 values average 1000 each, so more than 850 allows a shortfall of just
    // under 15 percent. The seed is fixed, so the counts do not vary between runs.
    for (int n : seen) EXPECT_GT(n, 850);
    EXPECT_EQ(log2x16(1), 0);
    EXPECT_EQ(log2x16(2), 16);
    // Sixteen times the base-2 logarithm, in whole numbers. The exact figure for 3 is about 25.4;
    // 24 is the straight-line value halfway between 16 for 2 and 32 for 4.
    EXPECT_EQ(log2x16(3), 24);
    EXPECT_EQ(log2x16(1024), 160);
}

}  // namespace
}  // namespace levelkit
