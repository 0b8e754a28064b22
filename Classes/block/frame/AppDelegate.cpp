#include "Classes/block/frame/AppDelegate.h"

#include <optional>
#include <string>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LoadingScene.h"
#include "Classes/block/frame/RequiredFiles.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

#ifndef QV_CRASH_REPORT_APP_ID
#define QV_CRASH_REPORT_APP_ID "quorvane-dev"
#endif

namespace {
AppDelegate* g_app = nullptr;

// The crash reporter of the phone build is outside this library; here it is one log line.
void initCrashReport(const char* appId, bool debug) {
    qv::logInfo(std::string("crash report: ready (app id ") + appId + (debug ? ", debug)" : ")"));
}

// The number stored as Language. A device language without a case of its own shares index 1 with
// English.
int languageIndex(qv::LanguageType l) {
    switch (l) {
        case qv::LanguageType::Chinese:
            return 0;
        case qv::LanguageType::English:
            return 1;
        case qv::LanguageType::German:
            return 2;
        case qv::LanguageType::French:
            return 3;
        case qv::LanguageType::Italian:
            return 4;
        default:
            return 1;
    }
}
}  // namespace

AppDelegate::AppDelegate() {
    g_app = this;
}

AppDelegate::~AppDelegate() {
    GlobalSchedule::stop();
    // If a newer delegate has taken the pointer in its constructor, it is left alone.
    if (g_app == this) g_app = nullptr;
}

AppDelegate* AppDelegate::getInstance() {
    return g_app;
}

void AppDelegate::initGLContextAttrs() {
    qv::GLView::setGLContextAttrs(qv::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

qv::Scene* AppDelegate::makeFirstScreen() const {
    if (firstScreen_) return firstScreen_();
    return OutScene::createScene();
}

void AppDelegate::configureEngine() {
    qv::Director* director = qv::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(qv::GLView::createWithName("Quorvane"));
    qv::FileUtils& files = qv::FileUtils::getInstance();
    for (const char* p : {"CSBs", "fonts", "sounds", "Animations"}) files.addSearchPath(p);
    director->setDisplayStats(false);
    director->setAnimationInterval(0.025);
    director->setDesignResolutionSize(800, 1280, qv::ResolutionPolicy::FixedWidth);
    // The level selection opens the game screen, which leads back to the home screen:
    // start-up joins them.
    Navigator& nav = Navigator::current();
    nav.setHomeMaker([](const HomeDestination& where) { return OutScene::createScene(where); });
    nav.setLevelMaker([](int mode, int scene, int level, const std::string& modeTitle) -> qv::Scene* {
        if (!rules::isMode(mode)) return nullptr;
        return GameScene::createSceneWithHard(Difficulty(mode), scene, level, modeTitle);
    });
}

bool AppDelegate::applicationDidFinishLaunching() {
    initCrashReport(QV_CRASH_REPORT_APP_ID, false);
    configureEngine();
    qv::Director* director = qv::Director::getInstance();
    if (std::optional<std::string> missing = RequiredFiles::firstMissing(qv::FileUtils::getInstance())) {
        const std::string reason =
            "the game did not start: missing file \"" + *missing + "\" (the resource folder is incomplete)";
        qv::logError(reason);
        director->end(1, reason);
        return true;
    }

    state::Language.set(languageIndex(qv::Device::getCurrentLanguage()));
    if (state::firstTime.get()) {
        state::firstTime.set(false);
        state::firstDay.set(CommonTool::getInstance()->getDayTime());
    }
    // Start-up reads "NewUser" with the default 0: a fresh install becomes 1.
    int newUser = state::NewUser.get(0);
    if (newUser == 0)
        state::NewUser.set(1);
    else if (newUser == 1)
        state::NewUser.set(2);

    AchievementSystem::getInstance();  // the goals hear of star awards from here on
    // The day's tasks start here, wherever the game starts (a level opened directly too);
    // the home screen checks again each time it is built, for a game left open past midnight.
    AchievementSystem::getInstance()->isNewDay();
    GlobalSchedule::start(1.0f, 0.0f);
    GlobalSchedule::resetRateTimes();
    qv::AudioEngine::getInstance().setEffectsVolume(2.0f);
    director->runWithScene(LoadingScene::createScene([this] { return makeFirstScreen(); }));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    qv::Director::getInstance()->stopAnimation();
    qv::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    qv::Director::getInstance()->startAnimation();
    // Music the player switched off in the settings stays off.
    if (state::musicOn.get()) qv::AudioEngine::getInstance().resumeBackgroundMusic();
}
