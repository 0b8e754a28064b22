#include "desktop/DesktopHost.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "Classes/block/frame/AppDelegate.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/DesktopGLView.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/SimulatedSdk.h"
#include "desktop/WidgetDemo.h"
#include "desktop/WindowInput.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutPreview.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace qv::desktop {

namespace {

// [SECTION] small helpers

constexpr int kHeadlessWidth = 450;
constexpr int kHeadlessHeight = 720;
constexpr double kMaxFrameSeconds = 0.1;
// The resource search paths the game adds at launch (the preview needs the same).
const char* const kSearchPaths[] = {"CSBs", "fonts", "sounds", "Animations"};

volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onStopSignal(int) {
    g_stopSignal = 1;
}

void say(const std::string& line) {
    std::cerr << "quorvane: " << line << std::endl;
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Why a folder cannot be made at `dir`, in words: the first part of the path that is in
// the way (a file, or a symbolic link to nothing); "" when nothing visible is.
std::string whatIsInTheWay(const fs::path& dir) {
    fs::path part;
    for (const fs::path& piece : fs::absolute(dir).lexically_normal()) {
        part /= piece;
        std::error_code ec;
        const fs::file_status link = fs::symlink_status(part, ec);
        if (ec || !fs::exists(link)) return "";
        if (fs::is_symlink(link) && !fs::exists(part, ec))
            return "'" + part.string() + "' is a symbolic link to '" + fs::read_symlink(part, ec).string() +
                   "', which does not exist";
        if (!fs::is_directory(part, ec)) return "'" + part.string() + "' is a file, not a folder";
    }
    return "";
}

// The folder the game's resources are in, or "" (with the reason in `why`).
std::string findResources(const Options& o, const std::string& programPath, std::string& why) {
    if (!o.resourcesDir.empty()) {
        if (isDirectory(o.resourcesDir)) return fs::absolute(o.resourcesDir).lexically_normal().string();
        why = "--resources '" + o.resourcesDir + "' is not a folder";
        return "";
    }
    const fs::path dir = fs::path(programPath).parent_path();
    for (const fs::path& candidate : {dir / ".." / "Resources", dir / "Resources"}) {
        if (isDirectory(candidate)) return fs::weakly_canonical(candidate).string();
    }
    why = "cannot find the game's resources (no Resources folder beside or above " + programPath +
          "): pass --resources DIR";
    return "";
}

// $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane; "" when neither can be formed.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "quorvane").string();
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local" / "share" / "quorvane").string();
    return "";
}

std::string programFile(const std::string& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return fs::absolute(argv0, ec).string();
}

// Starts SDL's video for a real display. Left to itself SDL ends up on its invisible
// "offscreen" driver when there is no display, so unless the user chose a driver
// (SDL_VIDEODRIVER), only drivers that show something are tried, and only those whose
// display is there.
bool initVideo(std::string& why) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && chosen[0]) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        why = std::string("SDL_VIDEODRIVER=") + chosen + ": " + SDL_GetError();
        return false;
    }
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && v[0];
    };
    std::vector<const char*> drivers;
    if (set("DISPLAY")) drivers.push_back("x11");
    if (set("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    if (isDirectory("/dev/dri")) drivers.push_back("KMSDRM");
    if (drivers.empty()) {
        why = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    std::string errors;
    for (const char* d : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, d);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        errors += std::string(errors.empty() ? "" : "; ") + d + ": " + SDL_GetError();
    }
    why = "no display: " + errors;
    return false;
}

// Under the leak checker: SDL unloads the display libraries it opened (X11, GL) when its
// video ends, and the audio libraries when its audio ends; what they keep to the end of the
// process then has no library name, so it cannot be told apart from our own leaks. Pinning
// every loaded library keeps the names (and the libraries' memory mapped for the scan).
void pinLoadedLibrariesForLeakReport() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

// [SECTION] set-up

DesktopHost::DesktopHost(Options options, std::string programPath)
    : options_(std::move(options)), programPath_(programFile(programPath)) {}

DesktopHost::~DesktopHost() {
    shutdown();
}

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

Size DesktopHost::fitRequested(int width, int height, int usableW, int usableH) {
    if (usableW <= 0 || usableH <= 0) return {float(width), float(height)};
    const int roomH = std::max(16, usableH - 40);  // the title bar
    if (width <= usableW && height <= roomH) return {float(width), float(height)};
    const double k = std::min(double(usableW) / width, double(roomH) / height);
    const double w = std::max(16.0, std::floor(width * k));
    const double h = std::min(double(roomH), std::max(16.0, std::round(w * height / width)));
    return {float(w), float(h)};
}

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
    }

    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (dataDir_.empty()) {
        say("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
        return 1;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec || !isDirectory(dataDir_)) {
        std::string why = whatIsInTheWay(dataDir_);
        if (why.empty()) why = ec ? ec.message() : "not a folder";
        say("cannot create the data folder '" + dataDir_ + "': " + why);
        return options_.dataDir.empty() ? 1 : 2;
    }
    dataDir_ = fs::absolute(dataDir_).lexically_normal().string();

    if (int status = openDisplay(); status != 0) return status;

    // The script is checked as a whole, now that the visible area is known, before the
    // game starts.
    if (script_) {
        const Size visible(800, 800.0f * float(height_) / float(width_));
        if (std::string bad = script_->checkInside(visible); !bad.empty()) {
            say(bad);
            return 2;
        }
        player_ = std::make_unique<ScriptPlayer>(std::move(*script_),
                                                 [this](const std::string& p) { return takeShot(p); });
        script_.reset();
    }

    if (int status = setUpGame(); status != 0) return status;
    if (sdlVideo_) input_ = std::make_unique<WindowInput>(Size(float(width_), float(height_)), app_.get());
    return loop();
}

int DesktopHost::runPreview() {
    if (resourcesDir_.empty()) return 1;
    FileUtils& files = FileUtils::getInstance();
    for (const char* p : kSearchPaths) files.addSearchPath(p);
    RenderImageSource::install();
    LayoutPreviewOptions po;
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
        width_ = int(s.width);
        height_ = int(s.height);
        renderer_ = SdlRenderer::createOffscreen(width_, height_);
        if (!renderer_) {
            say("cannot make the off-screen renderer (" + std::to_string(width_) + " x " +
                std::to_string(height_) + ")");
            return 1;
        }
        return 0;
    }

    if (std::string why; !initVideo(why)) {
        say("cannot open a window (" + why + "): run with --headless to play without one");
        return 1;
    }
    sdlVideo_ = true;
    SDL_DisplayMode mode;
    SDL_Rect usable{0, 0, 0, 0};
    int screenW = 1080 * 800 / 1280, screenH = 1080;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screenW = mode.w;
        screenH = mode.h;
    }
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    Size s = windowSize(options_, screenW, screenH, usable.w, usable.h);
    if (options_.width > 0) {
        // A window larger than the screen would open partly off it, out of reach.
        const int roomW = usable.w > 0 ? usable.w : screenW, roomH = usable.h > 0 ? usable.h : screenH;
        const Size fitted = fitRequested(options_.width, options_.height, roomW, roomH);
        if (fitted != s) {
            say("--size " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
                " does not fit the screen (" + std::to_string(roomW) + " x " + std::to_string(roomH) +
                " usable): the window is " + std::to_string(int(fitted.width)) + " x " +
                std::to_string(int(fitted.height)) + ", the same shape");
            s = fitted;
        }
    }
    width_ = int(s.width);
    height_ = int(s.height);
    window_ = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        say(std::string("cannot open a window (") + SDL_GetError() +
            "): run with --headless to play without one");
        return 1;
    }
    renderer_ = SdlRenderer::createForWindow(window_);
    if (!renderer_) {
        say("cannot draw into the window (see the line above): run with --headless to play without one");
        return 1;
    }
    return 0;
}

int DesktopHost::setUpGame() {
    FileUtils& files = FileUtils::getInstance();
    files.setWritablePath(dataDir_);

    KeyValueStore& store = KeyValueStore::getInstance();
    if (!store.open(dataDir_)) say("the stored state is kept in memory for this run (see the line above)");
    for (const StoreSetting& s : options_.settings) {
        if (s.isBool)
            store.setBoolForKey(s.key, s.value != 0);
        else
            store.setIntegerForKey(s.key, s.value);
    }

    if (!options_.lang.empty()) Device::setLanguageOverride(Device::languageFromLocale(options_.lang));
    if (options_.date) Calendar::getInstance().setFixed(*options_.date);
    if (options_.seed) Random::getInstance().seed(*options_.seed);

    if (options_.sdk == SdkChoice::None)
        SDKInterface::useMode(::SdkMode::None);
    else
        SDKInterface::setBackend(std::make_unique<SimulatedSdk>(), ::SdkMode::Simulated);

    AudioEngine& audio = AudioEngine::getInstance();
    audio.setPathResolver([](const std::string& path) {
        std::optional<std::string> full = FileUtils::getInstance().fullPathForFilename(path);
        return full ? *full : path;
    });
    if (options_.headless) {
        audio.setBackend(nullptr);  // silent: no audio device needed
    } else {
        audio.setBackend(std::make_unique<SdlMixerAudioBackend>());
    }

    RenderImageSource::install();
    const Size frame{float(width_), float(height_)};
    SDL_Window* window = window_;
    GLView::setFactory([frame, window](const std::string& name) -> std::unique_ptr<GLView> {
        return std::make_unique<DesktopGLView>(name, frame, window);
    });

    Director* director = Director::getInstance();
    if (options_.headless && !options_.drawFrames) {
        // Nobody looks at a headless frame: visit the tree as drawing would, without pixels.
        // Screenshots draw for real.
        director->setDrawHook([](Scene* scene) {
            NullRenderer visit;
            visit.drawScene(scene);
        });
    } else if (window_) {
        // A window keeps its frame on screen until the scene would look different: a static
        // screen costs a visit of the tree a frame, not a draw (updates and actions still
        // run every frame).
        director->setDrawHook([this](Scene* scene) { renderer_->drawFrameIfChanged(scene); });
    } else {
        // --draw-frames: every frame drawn, to measure or check drawing.
        director->setDrawHook([this](Scene* scene) { renderer_->drawFrame(scene); });
    }

    if (options_.demo) {
        // The widget demo: the engine set up as the game would, without the game.
        for (const char* p : kSearchPaths) files.addSearchPath(p);
        director->setOpenGLView(GLView::createWithName("Quorvane"));
        director->setAnimationInterval(0.025);
        director->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        director->runWithScene(createWidgetDemoScene());
        return 0;
    }

    app_ = std::make_unique<AppDelegate>();
    app_->initGLContextAttrs();
    if (options_.level) {
        const LevelChoice l = *options_.level;
        app_->setFirstScreen([l]() -> Scene* {
            return GameScene::createSceneWithHard(Difficulty(l.mode), l.scene - 1, l.level, "");
        });
    }
    if (!app_->applicationDidFinishLaunching()) {
        say("the game did not start (see the lines above)");
        return 1;
    }
    return 0;
}

// [SECTION] frame loop

int DesktopHost::loop() {
    using Clock = std::chrono::steady_clock;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    Director* director = Director::getInstance();
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    uint64_t frames = 0;
    // QV_TIMING: one line on stderr per view opened, with its worst frame (FrameTimes.h).
    const char* timingEnv = std::getenv("QV_TIMING");
    std::unique_ptr<FrameTimes> timing;
    if (timingEnv && timingEnv[0])
        timing = std::make_unique<FrameTimes>([](const std::string& l) { std::cerr << l << std::endl; });
    const bool quitAtHome = timing && std::string(timingEnv) == "home";
    while (!quit_) {
        if (timing) timing->beginFrame();  // a frame's work includes its input
        if (!pumpEvents() || g_stopSignal || director->isEndRequested()) break;
        if (window_ && !director->isAnimating()) {
            // In the background: nothing runs until the window comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = next = Clock::now();
            continue;
        }
        const double interval = director->getAnimationInterval();
        if (player_) {
            ScriptPlayer::Status s = player_->beforeFrame(interval);
            if (s == ScriptPlayer::Status::Finished) break;
            if (s == ScriptPlayer::Status::Failed) {
                say(player_->error());
                return 1;
            }
        }
        double dt = interval;
        const Clock::time_point now = Clock::now();
        if (window_ && !options_.fast) {
            dt = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
        }
        last = now;
        director->mainLoop(float(dt));
        // Every 2 s of frames, the big pictures the screens left behind are let go (the
        // small ones cost little memory and would cost decodes when a screen comes
        // back), and the memory freed since goes back to the system (glibc keeps freed
        // picture-sized blocks in its heap otherwise).
        if (++frames % 80 == 0) {
            TextureCache::getInstance().removeUnusedTextures(256 * 1024);
            malloc_trim(0);
        }
        // QV_TIMING=home ends the run at the first frame the home screen takes touches.
        if (timing && timing->endFrame(director->getRunningScene()) && quitAtHome &&
            timing->view().rfind("OutScene", 0) == 0)
            break;
        // With a fixed frame clock, wait for the loader's decodes between frames, so a load
        // takes the same number of frames on every machine.
        if (options_.fast) TextureCache::getInstance().waitForDecodes(5.0);
        const bool pace = !options_.fast;
        if (!pace) {
            next = Clock::now();
        } else {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            const Clock::time_point after = Clock::now();
            if (next < after - std::chrono::milliseconds(250)) next = after;  // fell behind: do not rush
            std::this_thread::sleep_until(next);
        }
    }
    // The game may end itself with a failure (a first level that cannot be loaded).
    if (director->isEndRequested() && director->getEndStatus() != 0) {
        say(director->getEndReason().empty() ? "the game ended with a failure (see the lines above)"
                                             : director->getEndReason());
        return director->getEndStatus();
    }
    return 0;
}

bool DesktopHost::pumpEvents() {
    if (!sdlVideo_) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT && renderer_) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    renderer_->invalidate();  // the window's contents are gone or stale
                    break;
                default:
                    break;
            }
        }
        if (input_) input_->handle(e);
    }
    return true;
}

bool DesktopHost::takeShot(const std::string& path) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        say("shot '" + path + "': no scene is on screen yet (wait a frame first)");
        return false;
    }
    if (!renderer_) return renderSceneToPNG(scene, width_, height_, path);
    // The frame's own renderer draws the scene as the last frame left it and reads it back;
    // in a window that is the frame the player sees, read before it is presented.
    std::vector<uint8_t> rgba;
    renderer_->drawFrame(scene, Color4B(0, 0, 0, 255), &rgba);
    return !rgba.empty() && savePNG(path, renderer_->getWidth(), renderer_->getHeight(), rgba);
}

// [SECTION] tear-down

void DesktopHost::shutdown() {
    input_.reset();
    player_.reset();
    Director* director = Director::peekInstance();
    if (director) director->setDrawHook({});
    // The application object first (it stops the global schedule), then the scenes.
    app_.reset();
    if (director) Director::reset();
    GLView::setFactory({});
    TextureCache::getInstance().unbindAllImageAsync();
    TextureCache::getInstance().removeAllTextures();
    TtfFontCache::getInstance().purge();
    // Pinned before the audio closes too: a sound card's ALSA plug-ins are dropped then.
    if (sdlVideo_) pinLoadedLibrariesForLeakReport();
    AudioEngine::getInstance().setBackend(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    KeyValueStore::getInstance().close();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
    SDL_Quit();
}

}  // namespace qv::desktop
