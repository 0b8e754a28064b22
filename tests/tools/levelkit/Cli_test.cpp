// The levelkit command line: the tree a command reports on is the one it was given, and
// arguments it does not know are refused with the usage, verifying nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A status of -1 marks a run that gave no exit code, because the pipe did not open or the shell
// did not exit normally. The tests expect 0, 1 or 2, so such a run fails them.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// args goes into the shell line unquoted, so the shell splits it at spaces and an empty string
// passes no argument. A path with a space in it would arrive as two arguments.
Outcome levelkit(const std::string& args) {
    Outcome r;
    // Run from the build tree, so that a command that wrongly writes lands there.
    const std::string command = std::string("cd '") + QV_BINARY_DIR + "' && " + LEVELKIT_RUNNER + " '" +
                                LEVELKIT_BINARY + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // The pipe is read to its end before pclose: closing it early could stop a command that is
    // still writing and change its status.
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int raw = ::pclose(p);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked before it
    // can be compared with 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A verdict of verify ("verify: DIR: ...") at the start of a line.
bool hasVerdict(const std::string& text) {
    // rfind with position 0 can match only at the very start, and the second test needs a line
    // break in front. The words in the middle of a line do not count.
    return text.rfind("verify: ", 0) == 0 || has(text, "\nverify: ");
}

// Two copies of the committed levels: one intact, one with a scene file spoiled.
class LevelTrees : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(QV_BINARY_DIR) / "levelkit-cli-test";
        // A run that stopped before TearDown leaves its folder behind, and fs::copy with only the
        // recursive option fails on files that already exist.
        fs::remove_all(root);
        fs::create_directories(root);
        good = (root / "good").string();
        broken = (root / "broken").string();
        fs::copy(std::string(QV_SOURCE_DIR) + "/assets/xml", good, fs::copy_options::recursive);
        fs::copy(good, broken, fs::copy_options::recursive);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a command reads the file.
        std::ofstream(broken + "/Hard/level3.xml", std::ios::trunc) << "not a level file";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string good, broken;
};

TEST_F(LevelTrees, VerifyReportsOnTheTreeItIsGivenInEitherForm) {
    for (const std::string& form : {std::string(""), std::string("--dir ")}) {
        SCOPED_TRACE("verify " + form + "DIR");
        Outcome r = levelkit("verify --quiet " + form + broken);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(has(r.output, broken + "/Hard/level3.xml")) << r.output;
        EXPECT_TRUE(has(r.output, "verify: " + broken + ": ")) << r.output;
        EXPECT_FALSE(has(r.output, "no faults")) << r.output;

        r = levelkit("verify --quiet " + form + good);
        EXPECT_EQ(r.status, 0) << r.output;
        // The intact copy shows that the status 1 above comes from the spoiled file. The count is
        // 4 modes x 5 scenes x 50 levels.
        EXPECT_TRUE(has(r.output, "verify: " + good + ": 1000 levels, no faults")) << r.output;
    }
    // The statistics read the named tree too.
    Outcome r = levelkit("stats --quiet " + broken);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has(r.output, "level3.xml")) << r.output;
}

TEST(LevelkitArguments, WhatItCannotTakeIsRefusedAndNothingIsReported) {
    const std::string missing = std::string(QV_BINARY_DIR) + "/no-such-level-tree";
    // Status 2 means the command line itself was refused; status 1 means it was understood but the
    // tree could not be used. `said` is a fragment that the output must contain.
    struct Case {
        std::string args;
        int status;
        const char* said;
    } cases[] = {
        {"verify " + missing, 1, "is not a folder"},
        {"verify --dir " + missing, 1, "is not a folder"},
        {"stats " + missing, 1, "is not a folder"},
        {"verify /tmp --dir /tmp", 2, "name the level tree once"},
        {"verify a.xml b.xml --dir /tmp", 2, "--dir does not apply"},
        {"verify --strict", 2, "unknown option --strict"},
        {"verify --dir", 2, "--dir needs a value"},
        {"verify --dir --quiet", 2, "--dir needs a value"},
        {"verify a b c", 2, "unexpected argument \"c\""},
        {"stats --dir /tmp --dir /tmp", 2, "--dir is given twice"},
        {"solve Easy 1", 2, "not enough arguments"},
        {"solve Easy 1 51", 2, "LEVEL is a number from 1 to 50"},
        {"solve Easy one 1", 2, "SCENE is a number from 1 to 5"},
        {"solve Medium 1 1", 2, "unknown mode \"Medium\""},
        {"solve Easy 1 1 --limit 10x", 2, "--limit is a positive number"},
        {"render Easy 1", 2, "--out FILE.png is needed"},
        {"generate --mode Easy --check", 2, "--mode MODE and --scene N"},
        {"generate --out", 2, "--out needs a value"},
        {"check", 2, "unknown command \"check\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = levelkit(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_TRUE(has(r.output, c.said)) << r.output;
        // Compares two truth values, so the usage must appear with status 2 and must be absent
        // with status 1.
        EXPECT_EQ(has(r.output, "usage:"), c.status == 2) << r.output;
        EXPECT_FALSE(hasVerdict(r.output)) << r.output;
    }
    // Asked for, the usage is the answer.
    const Outcome help = levelkit("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.output, "levelkit verify [DIR | --dir DIR]")) << help.output;
}

}  // namespace
