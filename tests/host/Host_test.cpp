// The shared host running the real game headless, as the desktop program and the phone's
// SDL main drive it: the store opened in the data folder before the app writes, the frame
// loop, the app going to the background and coming back, and the acknowledged-write trace.
#include "engine/host/Host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LoadingScene.h"
#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/LogCapture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorvane-host-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(QV_RESOURCES_DIR);
        files.setSearchPaths({});
        Calendar::getInstance().setFixedDate("2026-03-14");
        Device::setLanguageOverride(Device::languageFromLocale("en"));
    }
    void TearDown() override {
        app_.reset();
        host_.reset();
        Device::clearLanguageOverride();
        fs::remove_all(dir_);
    }

    // A host over a fresh data folder, the game started on it; its music recorded.
    void start(HostConfig config) {
        config.dataDir = (dir_ / "data").string();
        config.headless = true;
        config.fast = true;
        config.audio = false;
        host_ = std::make_unique<Host>(config);
        ASSERT_EQ(host_->openDataFolder(), "");
        ASSERT_TRUE(host_->openOffscreen(450, 720));
        host_->installEngine();
        auto rec = std::make_unique<RecordingAudioBackend>();
        audio_ = rec.get();
        AudioEngine::getInstance().setBackend(std::move(rec));
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(host_->startApplication(app_.get()));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(host_->step());
    }
    long calls(const char* what) const {
        return std::count_if(audio_->entries().begin(), audio_->entries().end(),
                             [what](const RecordingAudioBackend::Entry& e) { return e.what == what; });
    }

    fs::path dir_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<AppDelegate> app_;
    RecordingAudioBackend* audio_ = nullptr;
    test::LogCapture log_;
};

TEST_F(HostTest, OpensTheStoreInTheDataFolderBeforeTheGameWrites) {
    start({});
    EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.db"));
    EXPECT_EQ(FileUtils::getInstance().getWritablePath().rfind((dir_ / "data").string(), 0), 0u);
    // Start-up's first-run keys reached the file.
    EXPECT_TRUE(KeyValueStore::getInstance().isPersistent());
    EXPECT_EQ(KeyValueStore::getInstance().getIntegerForKey("NewUser"), 1);
    EXPECT_FALSE(log_.contains("before it was opened"));
}

TEST_F(HostTest, BackgroundStopsEveryTimerAndTheMusicAndForegroundResumesThem) {
    start({});
    steps(60);  // the loading screen hands over to the home screen
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(dynamic_cast<LoadingScene*>(scene->getChildren().empty() ? nullptr : scene->getChildren()[0]),
              nullptr);
    AudioEngine::getInstance().playBackgroundMusic("sounds/music.ogg");
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, 0.1f, "probe");
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(10.0f, Vec2(1000, 0)));
    steps(40);
    ASSERT_GT(ticks, 0);

    host_->enterBackground();
    EXPECT_TRUE(host_->inBackground());
    EXPECT_EQ(calls("pause"), 1);
    const uint64_t frames = d->getTotalFrames();
    const int ticksThen = ticks, playThen = GlobalSchedule::getPlayTimes();
    const float xThen = mover->getPosition().x;
    steps(200);  // five seconds of frames offered: none runs
    EXPECT_EQ(d->getTotalFrames(), frames);
    EXPECT_EQ(ticks, ticksThen);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), playThen);
    EXPECT_EQ(mover->getPosition().x, xThen);

    host_->enterBackground();  // a second notice changes nothing
    EXPECT_EQ(calls("pause"), 1);
    host_->enterForeground();
    EXPECT_FALSE(host_->inBackground());
    EXPECT_EQ(calls("resume"), 1);
    steps(80);  // two seconds
    EXPECT_EQ(d->getTotalFrames(), frames + 80);
    EXPECT_GE(ticks, ticksThen + 19);
    EXPECT_GE(GlobalSchedule::getPlayTimes(), playThen + 1);
    EXPECT_GT(mover->getPosition().x, xThen);
}

// A frame whose own work runs long (a screen being built), and the first frame of a new
// scene, leave their drawing to the next frame, but never two frames running: under steady
// heavy work every other frame is drawn.
TEST_F(HostTest, AFrameThatRanLongDrawsAtTheNextFrameNeverTwoRunning) {
    HostConfig config;
    config.drawFrames = true;
    start(config);
    steps(60);
    // An empty screen, so that only the test's own work is slow (also in sanitizer builds).
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    int slowFrames = 0;
    scene->schedule(
        [&slowFrames](float) {
            if (slowFrames > 0) {
                --slowFrames;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        },
        "work");
    uint64_t drawn = host_->getFramesDrawn();
    steps(1);  // the new scene's first frame is not drawn...
    EXPECT_EQ(host_->getFramesDrawn(), drawn);
    steps(1);  // ...its picture comes with the next
    EXPECT_EQ(host_->getFramesDrawn(), drawn + 1);
    drawn = host_->getFramesDrawn();
    steps(1);  // quick frames are drawn
    EXPECT_EQ(host_->getFramesDrawn(), drawn + 1);
    slowFrames = 1;
    steps(1);  // a long one is not...
    EXPECT_EQ(host_->getFramesDrawn(), drawn + 1);
    steps(1);  // ...its picture comes with the next
    EXPECT_EQ(host_->getFramesDrawn(), drawn + 2);
    slowFrames = 4;
    steps(4);
    EXPECT_EQ(host_->getFramesDrawn(), drawn + 4);
}

// Every "ok" line is a value that is in the file; every write was announced first.
TEST_F(HostTest, TheWriteTraceAcknowledgesWhatIsInTheStore) {
    const fs::path trace = dir_ / "trace.txt";
    fs::create_directories(dir_);
    HostConfig config;
    config.traceWritesPath = trace.string();
    start(config);
    steps(120);  // three seconds: the global schedule writes its counters every second

    std::ifstream in(trace);
    std::map<std::string, int> acknowledged;
    std::map<std::string, bool> pending;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, key;
        words >> kind >> key;
        if (kind == "pending") {
            pending[key] = true;
        } else {
            ASSERT_EQ(kind, "ok") << line;
            ASSERT_TRUE(pending[key]) << "acknowledged without a write: " << line;
            int value = 0;
            ASSERT_TRUE(words >> value) << line;
            acknowledged[key] = value;
            pending[key] = false;
        }
    }
    ASSERT_GE(acknowledged.size(), 4u);    // Language, firstTime, firstDay, NewUser, ...
    KeyValueStore::getInstance().close();  // what a new process would read
    KeyValueStore reread;
    ASSERT_TRUE(reread.open((dir_ / "data").string()));
    for (const auto& [key, value] : acknowledged)
        if (!pending[key]) {
            EXPECT_EQ(reread.getIntegerForKey(key, -12345), value) << key;
        }
    EXPECT_EQ(acknowledged.at("NewUser"), 1);
    ASSERT_TRUE(KeyValueStore::getInstance().open((dir_ / "data").string()));
}

}  // namespace
}  // namespace qv
