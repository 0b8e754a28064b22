// Boots the real game headless for a test, through the program's own host (engine/host),
// and lets the test act as a player: touches at on-screen positions (design units, origin
// bottom left), the back key, time advanced by the host's fixed clock in frames of 0.025 s.
// Each harness has its own data directory (a fresh store), a recording audio backend, a
// fixed date and a fixed seed.
//
//   GameHarness h;
//   h.openLevel(Easy, 0, 1);
//   h.tap(h.centreOf(node));
//   h.advance(2.0);
//   EXPECT_EQ(h.audio().countEffects("button.ogg"), 1);
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/block/frame/Navigator.h"
#include "Classes/block/puzzle/rules/Difficulty.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Types.h"
#include "tests/support/LogCapture.h"

namespace qv {
class Host;
class Node;
class Scene;
enum class KeyCode;
}  // namespace qv
class AppDelegate;
class GameScene;

class GameHarness {
public:
    struct Options {
        qv::Size frame{800, 1280};  // window pixels; the visible height follows
        std::string date = "2026-03-14";
        std::string language = "en";
        uint64_t seed = 7;
        // An existing data directory to reuse (a "second launch"); empty: a fresh one.
        std::filesystem::path dataDir;
        bool keepDataDir = false;
    };
    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The app's launch as the host does it; the loading screen then runs with the frames.
    void launch();
    // Runs frames until the loading screen has handed over (at most `seconds`).
    bool runUntilLoaded(double seconds = 10);
    // A game screen for a level, as the level selection opens it (engine configured as at launch).
    GameScene* openLevel(Difficulty mode, int sceneIndex, int level);

    void frames(int n);
    void advance(double seconds);

    void down(qv::Vec2 p, int id = 0);
    void move(qv::Vec2 p, int id = 0);
    void up(qv::Vec2 p, int id = 0);
    void cancel(qv::Vec2 p, int id = 0);
    void tap(qv::Vec2 p, int id = 0);
    // Down at `from`, moves each frame along the line for `seconds`, up at `to`.
    void drag(qv::Vec2 from, qv::Vec2 to, double seconds = 0.3, int id = 0);
    void key(qv::KeyCode code);

    [[nodiscard]] qv::Scene* runningScene() const;
    // The running game screen, as the navigator answers it; null on any other screen.
    [[nodiscard]] GameScene* gameScene() const;
    // The screens' navigator: the harness's own until the app is launched, then the app's.
    [[nodiscard]] Navigator& navigator() const { return Navigator::current(); }
    [[nodiscard]] qv::Vec2 centreOf(const qv::Node* node) const;
    [[nodiscard]] qv::Size visibleSize() const;
    [[nodiscard]] qv::RecordingAudioBackend& audio() const { return *audio_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
    // Log lines written since the harness started.
    [[nodiscard]] const std::vector<std::string>& logLines() const { return log_.lines(); }
    [[nodiscard]] bool logged(const std::string& part) const;
    // Frames run since the harness started (0.025 s of game time each).
    [[nodiscard]] long frameCount() const { return frameCount_; }

private:
    qv::test::LogCapture log_;  // first in, last out: it hears the whole harness
    Navigator navigator_;       // as start-up owns one, for screens opened without a launch
    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<qv::Host> host_;
    qv::RecordingAudioBackend* audio_ = nullptr;
    AppDelegate* app_ = nullptr;
    long frameCount_ = 0;
};
