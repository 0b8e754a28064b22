/*
 * Builds a headless host over a data folder, fixes the date, seed and language, and then plays the
 * game by handing touches and keys straight to the director's event dispatcher. Time moves only in
 * frames(), which the waiting and gesture helpers all go through. A test either calls launch() and
 * then runUntilLoaded(), or openLevel() to reach a game scene without an AppDelegate object. The
 * engine's singletons are shared by the whole process, so two harnesses alive at once would
 * disturb each other.
 */
#include "tests/support/GameHarness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LoadingScene.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/host/Host.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIHelper.h"

#ifndef QV_RESOURCES_DIR
#error "tests need QV_RESOURCES_DIR"
#endif

namespace {
// Numbers the fresh folders of one process, while the pid keeps parallel processes apart: pid 4242
// gets quorvane-test-4242-0, then quorvane-test-4242-1.
std::atomic<int> g_counter{0};
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) : options_(options) {
    if (options_.dataDir.empty()) {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("quorvane-test-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++));
        // Pids are reused, so a folder kept or left by an earlier run may have this name; the
        // store must start empty.
        std::filesystem::remove_all(dataDir_);
        // Only a folder made here is ever deleted. One passed in as dataDir stays, so another
        // harness can open it again.
        ownsDataDir_ = !options_.keepDataDir;
    } else {
        dataDir_ = options_.dataDir;
    }

    qv::Director::reset();
    qv::FileUtils& files = qv::FileUtils::getInstance();
    files.setResourceRoot(QV_RESOURCES_DIR);
    files.setSearchPaths({});

    // The program's own host, headless with the fixed frame clock: the data folder and the
    // store opened first, an off-screen picture of the window's size, the engine installed.
    qv::HostConfig config;
    config.dataDir = dataDir_.string();
    config.headless = true;
    config.fast = true;
    config.audio = false;
    host_ = std::make_unique<qv::Host>(config);
    // An empty string means success. A failure is only logged and construction goes on; log_ has
    // already captured the line, so logged() can find it.
    if (std::string bad = host_->openDataFolder(); !bad.empty()) qv::logError("GameHarness: " + bad);
    if (!host_->openOffscreen(int(options_.frame.width), int(options_.frame.height)))
        qv::logError("GameHarness: no off-screen picture");
    host_->installEngine();

    // Set before any screen exists, so the first one already sees the fixed values.
    qv::Calendar::getInstance().setFixedDate(options_.date);
    qv::Random::getInstance().seed(options_.seed);
    qv::Device::setLanguageOverride(qv::Device::languageFromLocale(options_.language));

    // Silent, but every sound the game plays is recorded.
    auto rec = std::make_unique<qv::RecordingAudioBackend>();
    // Taken before the move, which empties rec. The audio engine owns the backend; audio_ only
    // points at it.
    audio_ = rec.get();
    qv::AudioEngine::getInstance().setBackend(std::move(rec));

    qv::Director* director = qv::Director::getInstance();
    director->setOpenGLView(qv::GLView::createWithName("Quorvane"));
    director->setAnimationInterval(0.025);  // the frame of every test, before the app sets it
    AchievementSystem::getInstance();       // connected to the star awards, as start-up does
}

GameHarness::~GameHarness() {
    delete app_;  // stops the global schedule
    // After openLevel() alone app_ is null and the delete does nothing, so a schedule still
    // running is stopped here.
    if (GlobalSchedule::m_pSchedule) GlobalSchedule::stop();
    host_->shutdown();  // the scenes, the engine and the store, in order
    qv::Device::clearLanguageOverride();
    // Comes after shutdown(), which closes the store kept in this folder.
    if (ownsDataDir_) std::filesystem::remove_all(dataDir_);
}

void GameHarness::launch() {
    // Owned by the harness until its destructor; call launch() once, as another call would
    // overwrite the pointer.
    app_ = new AppDelegate();
    host_->startApplication(app_);
}

bool GameHarness::runUntilLoaded(double seconds) {
    // Rounded up, so the default 10 s allows 400 frames; zero or less runs none and returns false.
    int n = int(std::ceil(seconds / 0.025));
    for (int i = 0; i < n; ++i) {
        frames(1);
        qv::Scene* s = runningScene();
        bool loading = s && !s->getChildren().empty() && dynamic_cast<LoadingScene*>(s->getChildren()[0]);
        // A next scene still waiting means the switch is unfinished, so the loop goes on until the
        // new scene is the running one.
        if (s && !loading && !qv::Director::getInstance()->getNextScene()) return true;
    }
    return false;
}

GameScene* GameHarness::openLevel(Difficulty mode, int sceneIndex, int level) {
    AppDelegate::configureEngine();
    qv::Director::getInstance()->runWithScene(GameScene::createSceneWithHard(mode, sceneIndex, level, ""));
    // The frame lets the director bring the scene in before gameScene() asks for it.
    frames(1);
    return gameScene();
}

// The host's fixed clock: one frame interval a frame, and between frames the texture
// loader's decodes waited for, so a load always takes the same number of frames.
void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        host_->step();
        ++frameCount_;
    }
}

void GameHarness::advance(double seconds) {
    // Rounds to the nearest frame, so 0.3 s is 12 frames even if the division lands just below 12;
    // 0.01 s is none.
    frames(int(std::lround(seconds / 0.025)));
}

// The four touch calls run no frame themselves, so touches with different ids can fall within one
// frame.
void GameHarness::down(qv::Vec2 p, int id) {
    qv::Director::getInstance()->getEventDispatcher()->handleTouchBegan(id, p);
}
void GameHarness::move(qv::Vec2 p, int id) {
    qv::Director::getInstance()->getEventDispatcher()->handleTouchMoved(id, p);
}
void GameHarness::up(qv::Vec2 p, int id) {
    qv::Director::getInstance()->getEventDispatcher()->handleTouchEnded(id, p);
}
void GameHarness::cancel(qv::Vec2 p, int id) {
    qv::Director::getInstance()->getEventDispatcher()->handleTouchCancelled(id, p);
}

void GameHarness::tap(qv::Vec2 p, int id) {
    down(p, id);
    // Press and release land in different frames, so the game gets an update while the finger is
    // down.
    frames(1);
    up(p, id);
    frames(1);
}

void GameHarness::drag(qv::Vec2 from, qv::Vec2 to, double seconds, int id) {
    down(from, id);
    frames(1);
    // At least one move is sent, even for zero seconds. With 0.3 s there are 12 moves, t going
    // from 1/12 to 1, so the last is at the end point before the finger lifts; with the frames
    // after down and up that makes 14.
    int steps = std::max(1, int(std::lround(seconds / 0.025)));
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        move(from + (to - from) * t, id);
        frames(1);
    }
    up(to, id);
    frames(1);
}

void GameHarness::key(qv::KeyCode code) {
    auto* d = qv::Director::getInstance()->getEventDispatcher();
    // Press and release both arrive before the single frame that follows.
    d->handleKey(code, true);
    d->handleKey(code, false);
    frames(1);
}

qv::Scene* GameHarness::runningScene() const {
    return qv::Director::getInstance()->getRunningScene();
}

GameScene* GameHarness::gameScene() const {
    return Navigator::current().running<GameScene>();
}

qv::Vec2 GameHarness::centreOf(const qv::Node* node) const {
    return qv::ui::worldCenter(node);
}

qv::Size GameHarness::visibleSize() const {
    return qv::Director::getInstance()->getVisibleSize();
}

bool GameHarness::logged(const std::string& part) const {
    return log_.contains(part);
}
