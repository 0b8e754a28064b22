// The session's input written as a replay script: what the recorder writes reads back as
// the same events (the same floats, frames and fingers), and its ring, as a crash record
// takes it, keeps the header and the newest whole lines.
#include "engine/record/InputRecording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/Script.h"

namespace qv::desktop {
namespace {

using Kind = ScriptCommand::Kind;
namespace fs = std::filesystem;

class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv-recording-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // What writeRing gives, through a real file descriptor.
    std::string ring(const InputRecording& rec) const {
        const std::string path = (dir_ / "ring.txt").string();
        FILE* f = std::fopen(path.c_str(), "wb");
        rec.writeRing(::fileno(f));
        std::fclose(f);
        return read(path);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST_F(InputRecordingTest, TheFileIsAScriptOfTheSameEvents) {
    InputRecording rec;
    std::string why;
    const std::string path = (dir_ / "session.txt").string();
    ASSERT_TRUE(rec.openFile(path, why)) << why;
    rec.setHeader({"seed 7", "size 450x720"});
    // Design points of window pixels are rarely short decimals.
    const float xs[] = {1.7777778f, 0.1f, 1422.2222f, -0.0f, 1e-7f, 799.99994f};
    rec.input({InputEvent::Kind::TouchDown, 0, {xs[0], xs[1]}, 0, 0});
    rec.beginFrame();
    rec.input({InputEvent::Kind::TouchMove, 0, {xs[2], xs[3]}, 0, 0});
    rec.input({InputEvent::Kind::TouchDown, 3, {xs[4], xs[5]}, 0, 0});
    rec.beginFrame();
    rec.sdkAnswer("video", 1);  // came inside frame 1
    rec.input({InputEvent::Kind::KeyDown, 0, {}, 0, 0});
    rec.shot("a.png");
    rec.input({InputEvent::Kind::Background, 0, {}, 0, 0});
    rec.end();
    ASSERT_TRUE(rec.fileOk());

    Result<Script> s = Script::load(path);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->settingArgs(), (std::vector<std::string>{"--seed", "7", "--size", "450x720"}));
    const auto& c = s->commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].frame, 0);
    EXPECT_EQ(c[0].from, Vec2(xs[0], xs[1]));
    EXPECT_EQ(c[1].frame, 1);
    EXPECT_EQ(c[1].kind, Kind::Move);
    EXPECT_EQ(c[1].from, Vec2(xs[2], xs[3]));
    EXPECT_EQ(c[2].id, 3);
    EXPECT_EQ(c[2].from, Vec2(xs[4], xs[5]));
    EXPECT_EQ(c[3].kind, Kind::SdkAnswer);
    EXPECT_EQ(c[3].frame, 1);
    EXPECT_EQ(c[4].kind, Kind::KeyDown);
    EXPECT_EQ(c[4].frame, 2);
    EXPECT_EQ(c[5].kind, Kind::Shot);
    EXPECT_EQ(c[6].kind, Kind::Background);
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].frame, 2);

    // The ring has the same lines but the shot: a crash's replay writes no pictures.
    std::string file = read(path), shot = "at 2 shot a.png\n";
    file.erase(file.find(shot), shot.size());
    EXPECT_EQ(ring(rec), file);
}

TEST_F(InputRecordingTest, AFullRingKeepsTheHeaderAndTheNewestWholeLines) {
    InputRecording rec;
    rec.setHeader({"seed 1"});
    const int lines = int(InputRecording::kRingBytes / 20);  // more than the ring holds
    for (int i = 0; i < lines; ++i) {
        rec.input({InputEvent::Kind::TouchMove, 1, {float(i % 800), 7}, 0, 0});
        rec.beginFrame();
    }
    const std::string text = ring(rec);
    EXPECT_LE(text.size(), InputRecording::kRingBytes + 100);
    EXPECT_EQ(text.rfind("seed 1\n# the session's earlier input is not kept\nat ", 0), 0u)
        << text.substr(0, 80);
    const std::string last =
        "at " + std::to_string(lines - 1) + " move 1 " + std::to_string((lines - 1) % 800) + " 7\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // Whole lines only: it is a script that plays.
    Result<Script> s = Script::parse(text, "ring");
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_GT(s->commands().size(), size_t(lines) / 3);
}

}  // namespace
}  // namespace qv::desktop
