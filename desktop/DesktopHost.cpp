#include "desktop/DesktopHost.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/CrashRecord.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/SimulatedSdk.h"
#include "desktop/WidgetDemo.h"
#include "engine/host/Host.h"
#include "engine/layout/LayoutPreview.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/record/InputRecording.h"
#include "engine/render/RenderImageSource.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace qv::desktop {

namespace {

// [SECTION] small helpers

constexpr int kHeadlessWidth = 450;
// 450 x 720 has the shape of the 800 x 1280 design, so a headless run shows the full design
// height.
constexpr int kHeadlessHeight = 720;
// The resource search paths the game adds at launch (the preview needs the same).
const char* const kSearchPaths[] = {"CSBs", "fonts", "sounds", "Animations"};

void say(const std::string& line) {
    std::cerr << "quorvane: " << line << std::endl;
}

// The error_code form makes a path that is missing or cannot be examined count as "not a folder"
// instead of throwing.
bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The folder the game's resources are in, or "" (with the reason in `why`).
std::string findResources(const Options& o, const std::string& programPath, std::string& why) {
    // A folder named by the user is final: if it is wrong the search ends here, rather than
    // quietly using another one.
    if (!o.resourcesDir.empty()) {
        if (isDirectory(o.resourcesDir)) return fs::absolute(o.resourcesDir).lexically_normal().string();
        why = "--resources '" + o.resourcesDir + "' is not a folder";
        return "";
    }
    const fs::path dir = fs::path(programPath).parent_path();
    // For a program at /opt/q/bin/game this tries /opt/q/Resources first, then
    // /opt/q/bin/Resources.
    for (const fs::path& candidate : {dir / ".." / "Resources", dir / "Resources"}) {
        if (isDirectory(candidate)) return fs::weakly_canonical(candidate).string();
    }
    why = "cannot find the game's resources (no Resources folder beside or above " + programPath +
          "): pass --resources DIR";
    return "";
}

// On Linux /proc/self/exe links to the running program, which holds even when argv[0] is a bare
// name found through PATH. Where the link cannot be read, argv[0] is taken relative to the working
// folder.
std::string programFile(const std::string& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return fs::absolute(argv0, ec).string();
}

// The committed content of a settings.db, as the bytes of a database file (empty when
// there is none or it cannot be read).
std::vector<unsigned char> storeSnapshot(const std::string& path) {
    std::vector<unsigned char> bytes;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_int64 size = 0;
        if (unsigned char* data = sqlite3_serialize(db, "main", &size, 0)) {
            bytes.assign(data, data + size);
            sqlite3_free(data);
        }
    }
    sqlite3_close(db);
    return bytes;
}

}  // namespace

// [SECTION] set-up

DesktopHost::DesktopHost(Options options, std::string programPath)
    : options_(std::move(options)), programPath_(programFile(programPath)) {}

DesktopHost::~DesktopHost() {
    shutdown();
}

// A recording's settings, unless the command line gave the same option; "" when done, else
// what is wrong.
std::string DesktopHost::takeScriptSettings() {
    if (!script_ || script_->settingArgs().empty()) return "";
    Result<Options> fromScript = parseOptions(script_->settingArgs());
    if (!fromScript) return script_->name() + ": " + fromScript.error();
    const Options& s = *fromScript;
    if (!options_.seed) options_.seed = s.seed;
    if (!options_.date && !options_.start) {
        options_.date = s.date;
        options_.start = s.start;
    }
    if (options_.width == 0) {
        options_.width = s.width;
        options_.height = s.height;
    }
    if (options_.lang.empty()) options_.lang = s.lang;
    options_.settings.insert(options_.settings.begin(), s.settings.begin(), s.settings.end());
    if (!options_.level) options_.level = s.level;
    if (!options_.sdkGiven && s.sdkGiven) options_.sdk = s.sdk;
    return "";
}

// What a replay of this session needs before its first frame, as script settings.
std::vector<std::string> DesktopHost::recordingHeader() const {
    std::vector<std::string> h{
        "# a session of quorvane, recorded: play it with --script (desktop/README.md)"};
    if (options_.seed) h.push_back("seed " + std::to_string(*options_.seed));
    if (options_.date)
        h.push_back("date " + options_.date->toString().substr(0, 10));
    else
        h.push_back("start " + startedAt_.toString());
    h.push_back("size " + std::to_string(host_->width()) + "x" + std::to_string(host_->height()));
    std::string lang = options_.lang.empty() ? Device::getCurrentLanguageCode() : options_.lang;
    h.push_back("lang " + (lang.empty() ? std::string("xx") : lang));  // xx: a language without a table
    for (const StoreSetting& st : options_.settings)
        h.push_back("set " + st.key + "=" +
                    (st.isBool ? (st.value ? "true" : "false") : std::to_string(st.value)));
    if (options_.level)
        h.push_back("level " + std::to_string(options_.level->mode) + " " +
                    std::to_string(options_.level->scene) + " " + std::to_string(options_.level->level));
    h.push_back(std::string("sdk ") + (options_.sdk == SdkChoice::None ? "none" : "simulated"));
    return h;
}

// Aims at two thirds of the screen's height in the 800:1280 shape; a usable size of 0 means
// unknown. A 1920 x 1080 screen with 1920 x 1040 usable gives h = min(720, 1000) = 720 and w =
// 450. If that is too wide, the width decides instead: with 400 usable across, the window is 400 x
// 640.
Size DesktopHost::fitWindow(int screenW, int screenH, int usableW, int usableH) {
    float h = std::floor(float(screenH) * 2.0f / 3.0f);
    // Leave room for the title bar inside the usable area.
    if (usableH > 0) h = std::min(h, float(usableH - 40));
    float w = std::round(h * 800.0f / 1280.0f);
    const float maxW = float(usableW > 0 ? usableW : screenW);
    if (w > maxW) {
        w = maxW;
        h = std::round(w * 1280.0f / 800.0f);
    }
    return {std::max(w, 16.0f), std::max(h, 16.0f)};
}

// Shrinks a requested size to the usable area and never enlarges it. 1000 x 1600 on 1920 x 1040
// usable leaves 1000 for the height, so k = min(1.92, 0.625) and the result is 625 x 1000. Width
// and height must be above 0, as both are divisors.
Size DesktopHost::fitRequested(int width, int height, int usableW, int usableH) {
    if (usableW <= 0 || usableH <= 0) return {float(width), float(height)};
    const int roomH = std::max(16, usableH - 40);  // the title bar
    if (width <= usableW && height <= roomH) return {float(width), float(height)};
    const double k = std::min(double(usableW) / width, double(roomH) / height);
    const double w = std::max(16.0, std::floor(width * k));
    // The height follows from the rounded width, not from k, to keep the two in proportion. For a
    // very thin request the 16-pixel minimum width can make it too tall, and then the room
    // available wins over the shape.
    const double h = std::min(double(roomH), std::max(16.0, std::round(w * height / width)));
    return {float(w), float(h)};
}

// An explicit size comes first, even when headless, and is returned unfitted. The screen figures
// matter only in the last case, so headless callers may pass zeros.
Size DesktopHost::windowSize(const Options& options, int screenW, int screenH, int usableW, int usableH) {
    if (options.width > 0 && options.height > 0) return {float(options.width), float(options.height)};
    if (options.headless) return {float(kHeadlessWidth), float(kHeadlessHeight)};
    return fitWindow(screenW, screenH, usableW, usableH);
}

int DesktopHost::run() {
    std::string why;
    resourcesDir_ = findResources(options_, programPath_, why);
    if (resourcesDir_.empty()) {
        if (!options_.resourcesDir.empty()) {
            say(why);
            return 2;
        }
        if (!options_.demo) {
            say(why);
            return 1;
        }
        // The widget demo draws pictures of its own and can run without them.
    }
    FileUtils& files = FileUtils::getInstance();
    if (!resourcesDir_.empty()) files.setResourceRoot(resourcesDir_);

    if (!options_.previewLayout.empty()) return runPreview();

    if (!options_.scriptPath.empty()) {
        Result<Script> script = Script::load(options_.scriptPath);
        if (!script) {
            say(script.error());
            return 2;
        }
        script_ = std::move(script).value();
        if (std::string bad = takeScriptSettings(); !bad.empty()) {
            say(bad);
            return 2;
        }
    }
    const bool replaying = script_ && script_->answersFromScript();
    const bool recording = !options_.recordPath.empty();
    // Every session can be played again (a crash record's script too): its seed is drawn
    // here when not given, and its start is written down. A recorded session's calendar
    // runs with its frames from that start, as a replay's does.
    if (!options_.seed) {
        std::random_device os;
        options_.seed = uint64_t(os()) << 32 | os();
    }
    if ((recording || replaying) && !options_.date && !options_.start)
        options_.start = Calendar::getInstance().now();
    startedAt_ = options_.start ? *options_.start : Calendar::getInstance().now();
    recording_ = std::make_unique<InputRecording>();
    if (recording) {
        if (std::string why; !recording_->openFile(options_.recordPath, why)) {
            say("cannot write the recording '" + options_.recordPath + "': " + why);
            return 2;
        }
    }

    HostConfig config;
    config.dataDir = options_.dataDir.empty() ? Host::defaultDataDir() : options_.dataDir;
    if (config.dataDir.empty()) {
        say("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
        return 1;
    }
    config.headless = options_.headless;
    config.fast = options_.fast;
    // A recording played headless draws every frame, as its window did: a renderer that has
    // drawn the frames before a shot draws it as the window did, to the pixel.
    config.drawFrames = options_.drawFrames || (replaying && options_.headless);
    config.audio = !options_.headless;  // headless is silent: no audio device needed
    config.traceWritesPath = options_.traceWrites;
    config.fixedSteps = recording || replaying;
    host_ = std::make_unique<Host>(std::move(config));
    // The store is opened first: nothing may write to it before.
    if (std::string bad = host_->openDataFolder(); !bad.empty()) {
        say(bad);
        return options_.dataDir.empty() && options_.traceWrites.empty() ? 1 : 2;
    }
    // The last run's crash record, in one line; then this run's handlers.
    if (std::string line = crash::notice(host_->dataDir()); !line.empty()) say(line);
    crash::install(host_->dataDir(), recording_.get());
    if (options_.crashStore)
        crash::setStartStore(storeSnapshot((fs::path(host_->dataDir()) / "settings.db").string()));

    if (int status = openDisplay(); status != 0) return status;

    // The script is checked as a whole, now that the visible area is known, before the
    // game starts.
    if (script_) {
        const Size visible(800, 800.0f * float(host_->height()) / float(host_->width()));
        if (std::string bad = script_->checkInside(visible); !bad.empty()) {
            say(bad);
            return 2;
        }
        player_ = std::make_unique<ScriptPlayer>(std::move(*script_), [this](const std::string& p) {
            recording_->shot(p);
            return host_->takeShot(p);
        });
        ScriptPlayer::Hooks hooks;
        hooks.background = [this] { host_->enterBackground(); };
        hooks.foreground = [this] { host_->enterForeground(); };
        hooks.sdkAnswer = [](const std::string& kind, int result) {
            SimulatedSdk::deliverLater(kind, result);
        };
        hooks.observer = [this](const InputEvent& e) { recording_->input(e); };
        player_->setHooks(std::move(hooks));
        script_.reset();
    }
    recording_->setHeader(recordingHeader());
    host_->setInputObserver([this](const InputEvent& e) { recording_->input(e); });
    SimulatedSdk::setAnswersFromScript(replaying);
    SimulatedSdk::setAnswerObserver(
        [this](const char* kind, int result) { recording_->sdkAnswer(kind, result); });

    if (int status = setUpGame(); status != 0) return status;
    return loop();
}

int DesktopHost::runPreview() {
    // Only a demo run can arrive here without resources, since run() stops the others.
    if (resourcesDir_.empty()) return 1;
    // No data folder, no window; the host only tears the engine down after the picture.
    host_ = std::make_unique<Host>(HostConfig{});
    FileUtils& files = FileUtils::getInstance();
    for (const char* p : kSearchPaths) files.addSearchPath(p);
    RenderImageSource::install();
    LayoutPreviewOptions po;
    // Only the width is handed on; without one the preview keeps its own default.
    if (options_.width > 0) po.widthPx = options_.width;
    if (!renderLayoutPreview(options_.previewLayout, options_.previewFrame, options_.previewOut, po)) {
        say("could not draw the layout '" + options_.previewLayout + "' (see the line above)");
        return 1;
    }
    return 0;
}

int DesktopHost::openDisplay() {
    if (options_.headless) {
        const Size s = windowSize(options_, 0, 0, 0, 0);
        if (!host_->openOffscreen(int(s.width), int(s.height))) {
            say("cannot make the off-screen renderer (" + std::to_string(int(s.width)) + " x " +
                std::to_string(int(s.height)) + ")");
            return 1;
        }
        return 0;
    }

    if (std::string why; !host_->initVideo(why)) {
        say("cannot open a window (" + why + "): run with --headless to play without one");
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_Rect usable{0, 0, 0, 0};
    int screenW = 1080 * 800 / 1280, screenH = 1080;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screenW = mode.w;
        screenH = mode.h;
    }
    // Zeroed again on failure, because zeros are what the fitting code reads as unknown.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    Size s = windowSize(options_, screenW, screenH, usable.w, usable.h);
    if (options_.width > 0) {
        // A window larger than the screen would open partly off it, out of reach.
        const int roomW = usable.w > 0 ? usable.w : screenW, roomH = usable.h > 0 ? usable.h : screenH;
        // windowSize() gave the request back untouched, so a difference here means that it had to
        // shrink and the user is told.
        const Size fitted = fitRequested(options_.width, options_.height, roomW, roomH);
        if (fitted != s) {
            say("--size " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
                " does not fit the screen (" + std::to_string(roomW) + " x " + std::to_string(roomH) +
                " usable): the window is " + std::to_string(int(fitted.width)) + " x " +
                std::to_string(int(fitted.height)) + ", the same shape");
            s = fitted;
        }
    }
    if (std::string why; !host_->openWindow("Quorvane", int(s.width), int(s.height), why)) {
        say("cannot open a window (" + why + "): run with --headless to play without one");
        return 1;
    }
    return 0;
}

int DesktopHost::setUpGame() {
    KeyValueStore& store = KeyValueStore::getInstance();
    for (const StoreSetting& s : options_.settings) {
        if (s.isBool)
            store.setBoolForKey(s.key, s.value != 0);
        else
            store.setIntegerForKey(s.key, s.value);
    }

    if (!options_.lang.empty()) Device::setLanguageOverride(Device::languageFromLocale(options_.lang));
    if (options_.date) Calendar::getInstance().setFixed(*options_.date);
    if (options_.start) {
        // The calendar follows the frames, so that a replay sees the same times.
        Calendar::getInstance().setFixed(*options_.start);
        gameClock_ = true;
    }
    if (options_.seed) Random::getInstance().seed(*options_.seed);

    if (options_.sdk == SdkChoice::None)
        SDKInterface::useMode(::SdkMode::None);
    else
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), ::SdkMode::Simulated);

    host_->installEngine();

    if (options_.demo) {
        // The widget demo: the engine set up as the game would, without the game.
        FileUtils& files = FileUtils::getInstance();
        for (const char* p : kSearchPaths) files.addSearchPath(p);
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::createWithName("Quorvane"));
        director->setAnimationInterval(0.025);
        director->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        director->runWithScene(createWidgetDemoScene());
        host_->startApplication(nullptr);
        return 0;
    }

    app_ = std::make_unique<AppDelegate>();
    if (options_.level) {
        const LevelChoice l = *options_.level;
        app_->setFirstScreen([l]() -> Scene* {
            return GameScene::createSceneWithHard(Difficulty(l.mode), l.scene - 1, l.level, "");
        });
    }
    if (!host_->startApplication(app_.get())) {
        say("the game did not start (see the lines above)");
        return 1;
    }
    return 0;
}

int DesktopHost::loop() {
    Host::BeforeFrame play = [this](double interval, int& status) {
        status = 0;
        if (player_) {
            const ScriptPlayer::Status s = player_->beforeFrame(interval);
            if (s == ScriptPlayer::Status::Failed) {
                say(player_->error());
                status = 1;
                return false;
            }
            if (s == ScriptPlayer::Status::Finished) return false;
        }
        if (gameClock_) {
            // Whole seconds of game time since the start (frames before this one).
            const auto seconds = static_cast<long long>(double(recording_->frame()) * interval);
            if (seconds > calendarSeconds_) Calendar::getInstance().advance(seconds - calendarSeconds_);
            calendarSeconds_ = std::max(calendarSeconds_, seconds);
        }
        recording_->beginFrame();
        return true;
    };
    const int status = host_->run(play);
    recording_->end();
    if (!recording_->fileOk())
        say("the recording '" + options_.recordPath + "' could not be written in full");
    Director* director = Director::getInstance();
    if (status != 0 && director->isEndRequested() && director->getEndStatus() == status)
        say(director->getEndReason().empty() ? "the game ended with a failure (see the lines above)"
                                             : director->getEndReason());
    return status;
}

// [SECTION] tear-down

void DesktopHost::shutdown() {
    player_.reset();
    SimulatedSdk::setAnswerObserver({});
    SimulatedSdk::setAnswersFromScript(false);
    crash::setRecording(nullptr);
    // The application object first (it stops the global schedule), then the host.
    app_.reset();
    if (host_) host_->shutdown();
    host_.reset();
}

}  // namespace qv::desktop
