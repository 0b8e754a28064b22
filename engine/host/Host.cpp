#include "engine/host/Host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/Application.h"
#include "engine/host/HostGLView.h"
#include "engine/host/WindowInput.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

// Which pop-ups are open, as one number: the visible layers on the screen (and those a layer
// opens over itself), as FrameTimes names a view, by their addresses.
uint64_t openLayersKey(Scene* scene) {
    if (!scene || scene->getChildren().empty()) return 0;
    uint64_t key = 0xcbf29ce484222325ull;
    auto add = [&key](const Node* n) {
        key = (key ^ uint64_t(reinterpret_cast<uintptr_t>(n))) * 0x100000001b3ull;
    };
    auto isLayer = [](const Node* n) { return n->isVisible() && dynamic_cast<const Layer*>(n) != nullptr; };
    for (const Node* child : scene->getChildren().front()->getChildren()) {
        if (!isLayer(child)) continue;
        add(child);
        for (const Node* inner : child->getChildren())
            if (isLayer(inner)) add(inner);
    }
    for (size_t i = 1; i < scene->getChildren().size(); ++i)
        if (isLayer(scene->getChildren()[i])) add(scene->getChildren()[i]);
    return key;
}

constexpr double kTidySeconds = 0.006;  // the spare time a frame needs for tidyUp
constexpr double kMaxFrameSeconds = 0.1;

volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onStopSignal(int) {
    g_stopSignal = 1;
}

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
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

// All of `text` to the file; false when it could not be written.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

}  // namespace

// [SECTION] data folder and store

Host::Host(HostConfig config) : config_(std::move(config)) {
#if defined(__GLIBC__)
    // Pictures and other big blocks are mapped on their own and go back to the system when
    // freed. Left to itself glibc raises that limit after the first such block is freed;
    // a picture decoded on the loader thread then stays in that thread's heap after the
    // screen that showed it is gone, where the tidy-up cannot return it (+6 MiB for the
    // rest of the session after the daily tasks' plate).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

Host::~Host() {
    shutdown();
}

std::string Host::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "quorvane").string();
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local" / "share" / "quorvane").string();
    return "";
}

std::string Host::whatIsInTheWay(const std::string& dir) {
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

std::string Host::openDataFolder() {
    if (config_.dataDir.empty()) return "no data folder given";
    std::error_code ec;
    fs::create_directories(config_.dataDir, ec);
    if (ec || !isDirectory(config_.dataDir)) {
        std::string why = whatIsInTheWay(config_.dataDir);
        if (why.empty()) why = ec ? ec.message() : "not a folder";
        return "cannot create the data folder '" + config_.dataDir + "': " + why;
    }
    config_.dataDir = fs::absolute(config_.dataDir).lexically_normal().string();
    FileUtils::getInstance().setWritablePath(config_.dataDir);

    KeyValueStore& store = KeyValueStore::getInstance();
    if (!config_.traceWritesPath.empty()) {
        traceFd_ = ::open(config_.traceWritesPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (traceFd_ < 0) return "cannot write the write trace '" + config_.traceWritesPath + "'";
        store.setWriteHookForTests([this](std::string_view key) { traceBegin(key); });
    }
    // A store that cannot be written (read-only, full disk) is kept and played from; the
    // store says so in its own log line.
    if (!store.open(config_.dataDir))
        logWarning(
            "the game plays on; what cannot be written to the settings store stays in memory (see above)");
    storeOpened_ = true;
    return "";
}

void Host::traceBegin(std::string_view key) {
    // Written through to the kernel at once: it survives the process being killed.
    if (writeAll(traceFd_, "pending " + std::string(key) + "\n")) tracePending_.emplace(key);
}

void Host::traceCommitted() {
    if (traceFd_ < 0 || tracePending_.empty()) return;
    const KeyValueStore& store = KeyValueStore::getInstance();
    // Only what is in the file is acknowledged: not inside a transaction, nothing unsaved.
    if (store.inTransaction() || !store.isPersistent()) return;
    std::string lines;
    for (const std::string& key : tracePending_)
        lines += "ok " + key + " " + std::to_string(store.getIntegerForKey(key)) + "\n";
    tracePending_.clear();
    if (!writeAll(traceFd_, lines) || ::fsync(traceFd_) != 0) logError("the write trace cannot be written");
}

// [SECTION] display

bool Host::initVideo(std::string& why) {
    // Left to itself SDL ends up on its invisible "offscreen" driver when there is no
    // display, so unless the user chose a driver (SDL_VIDEODRIVER), only drivers that show
    // something are tried, and only those whose display is there.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && chosen[0]) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return sdlVideo_ = true;
        why = std::string("SDL_VIDEODRIVER=") + chosen + ": " + SDL_GetError();
        return false;
    }
#if defined(__ANDROID__)
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return sdlVideo_ = true;
    why = SDL_GetError();
    return false;
#else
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
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return sdlVideo_ = true;
        errors += std::string(errors.empty() ? "" : "; ") + d + ": " + SDL_GetError();
    }
    why = "no display: " + errors;
    return false;
#endif
}

bool Host::openWindow(const char* title, int width, int height, std::string& why) {
    width_ = width;
    height_ = height;
    const Uint32 flags = SDL_WINDOW_SHOWN | (config_.fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) {
        why = SDL_GetError();
        return false;
    }
    renderer_ = SdlRenderer::createForWindow(window_);
    if (!renderer_) {
        why = "cannot draw into the window (see the line above)";
        return false;
    }
    return true;
}

bool Host::openOffscreen(int width, int height) {
    width_ = width;
    height_ = height;
    renderer_ = SdlRenderer::createOffscreen(width_, height_);
    return renderer_ != nullptr;
}

// [SECTION] engine and application

void Host::installEngine() {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.setPathResolver([](const std::string& path) {
        std::optional<std::string> full = FileUtils::getInstance().fullPathForFilename(path);
        return full ? *full : path;
    });
    if (config_.audio)
        audio.setBackend(std::make_unique<SdlMixerAudioBackend>());
    else
        audio.setBackend(nullptr);

    RenderImageSource::install();
    const Size frame{float(width_), float(height_)};
    SDL_Window* window = window_;
    GLView::setFactory([frame, window](const std::string& name) -> std::unique_ptr<GLView> {
        return std::make_unique<HostGLView>(name, frame, window);
    });

    Director* director = Director::getInstance();
    if (config_.headless && !config_.drawFrames) {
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
        director->setDrawHook([this](Scene* scene) {
            if (deferDraw(scene)) return;
            renderer_->drawFrameIfChanged(scene);
        });
    } else if (renderer_) {
        // Every frame drawn, to measure or check drawing.
        director->setDrawHook([this](Scene* scene) {
            if (deferDraw(scene)) return;
            renderer_->drawFrame(scene);
        });
    }
}

// A frame whose own work (input, call-backs, building a screen, updates) has already taken
// kDrawBudget (4 ms), and the first frame of a new scene (which builds it), leave the last
// picture up and draw at the next frame: a screen that opens then costs two ordinary frames
// instead of one long one (drawing a whole new screen in software takes up to 10 ms). A new
// scene always waits, since a build just under the budget plus its first drawing is a long
// frame too: the frame would be short or long by chance. Never two frames running, so a
// frame is drawn at least every other.
bool Host::deferDraw(const Scene* scene) {
    constexpr auto kDrawBudget = std::chrono::milliseconds(4);
    const bool newScene = scene != drawnScene_;
    drawnScene_ = scene;
    if (!drawDeferred_ && (newScene || std::chrono::steady_clock::now() - frameBegin_ > kDrawBudget)) {
        drawDeferred_ = true;
        return true;
    }
    drawDeferred_ = false;
    return false;
}

bool Host::startApplication(Application* app) {
    if (!storeOpened_) logError("the host starts the application before opening the store");
    app_ = app;
    // With a real-time frame clock the frames come first; a fixed one waits for decodes.
    TextureCache::getInstance().setLoaderInBackground(!config_.fast && !config_.fixedSteps);
    input_ = std::make_unique<WindowInput>(Size(float(width_), float(height_)), app_);
    input_->setObserver(inputObserver_);
    if (!app_) return true;
    app_->initGLContextAttrs();
    return app_->applicationDidFinishLaunching();
}

// [SECTION] frame loop

void Host::setInputObserver(std::function<void(const InputEvent&)> observer) {
    inputObserver_ = std::move(observer);
    if (input_) input_->setObserver(inputObserver_);
}

void Host::enterBackground() {
    if (input_) input_->enterBackground();
}

void Host::enterForeground() {
    if (input_) input_->enterForeground();
}

uint64_t Host::getFramesDrawn() const {
    return renderer_ ? renderer_->getFramesDrawn() : 0;
}

bool Host::inBackground() const {
    return input_ && input_->inBackground();
}

bool Host::step(const BeforeFrame& beforeFrame) {
    if (ended_) return false;
    Director* director = Director::getInstance();
    if (timing_) timing_->beginFrame();  // a frame's work includes its input
    frameBegin_ = std::chrono::steady_clock::now();
    if (sdlVideo_) {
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
    }
    if (g_stopSignal || director->isEndRequested()) return false;
    if (!director->isAnimating()) {
        // In the background: nothing runs until the app comes back.
        if (sdlVideo_)
            SDL_WaitEventTimeout(nullptr, 100);
        else if (!config_.fast)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clockStarted_ = false;
        return true;
    }
    const double interval = director->getAnimationInterval();
    if (beforeFrame) {
        int status = 0;
        if (!beforeFrame(interval, status)) {
            exitStatus_ = status;
            ended_ = true;
            return false;
        }
    }
    const double now = nowSeconds();
    if (!clockStarted_) {
        last_ = next_ = now;
        clockStarted_ = true;
    }
    double dt = interval;
    if (window_ && !config_.fast && !config_.fixedSteps) dt = std::min(kMaxFrameSeconds, now - last_);
    last_ = now;
    director->mainLoop(float(dt));
    traceCommitted();
    // Every 2 s of frames, and after the screen changed or a pop-up opened or closed, the big
    // pictures the screens left behind are let go and the memory freed goes back to the
    // system (tidyUp), in the frame's spare time.
    Scene* scene = director->getRunningScene();
    const uint64_t layers = openLayersKey(scene);
    if (++frames_ % 80 == 0 || scene != lastScene_ || layers != lastLayers_) tidyPending_ = true;
    lastScene_ = scene;
    lastLayers_ = layers;
    // QV_TIMING=NAME ends the run at the first frame of a view named NAME... (FrameTimes.h).
    if (timing_ && timing_->endFrame(scene) && !timingStopAt_.empty() &&
        timing_->view().rfind(timingStopAt_, 0) == 0) {
        ended_ = true;
        return false;
    }
    // With a fixed frame clock, wait for the loader's decodes between frames, so a load
    // takes the same number of frames on every machine.
    if (config_.fast) {
        if (tidyPending_) tidyUp();
        TextureCache::getInstance().waitForDecodes(5.0);
    } else {
        if (config_.fixedSteps) TextureCache::getInstance().waitForDecodes(5.0);
        next_ += interval;
        double after = nowSeconds();
        if (next_ < after - 0.25) next_ = after;  // fell behind: do not rush
        // Tidying takes up to a few milliseconds: done while the frame waits for the next
        // (after at most 4 s of frames without such a wait, at once).
        if (tidyPending_ && (next_ - after > kTidySeconds || ++tidyWaited_ > 160)) {
            tidyUp();
            after = nowSeconds();
        }
        if (next_ > after) std::this_thread::sleep_for(std::chrono::duration<double>(next_ - after));
    }
    return true;
}

// The big pictures the screens left behind are let go (small ones cost little memory and
// would cost decodes when a screen comes back), and the memory freed since goes back to the
// system (glibc keeps picture-sized blocks otherwise).
void Host::tidyUp() {
    TextureCache::getInstance().removeUnusedTextures(256 * 1024);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    tidyPending_ = false;
    tidyWaited_ = 0;
}

int Host::run(const BeforeFrame& beforeFrame) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    // QV_TIMING: one line on stderr for each view opened, with its frames (FrameTimes.h);
    // a value other than 1 names the view (its first class) at which the run ends.
    if (const char* t = std::getenv("QV_TIMING"); t && t[0] && !timing_) {
        timing_ = std::make_unique<FrameTimes>(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        if (std::string(t) != "1") timingStopAt_ = t;
    }
    while (step(beforeFrame)) {
    }
    traceCommitted();
    if (exitStatus_ != 0) return exitStatus_;
    // The game may end itself with a failure (a first level that cannot be loaded).
    Director* director = Director::getInstance();
    if (director->isEndRequested() && director->getEndStatus() != 0) return director->getEndStatus();
    return 0;
}

bool Host::takeShot(const std::string& path) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        logError("shot '" + path + "': no scene is on screen yet (wait a frame first)");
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

void Host::shutdown() {
    timing_.reset();  // the line of the view still watched
    input_.reset();
    app_ = nullptr;
    Director* director = Director::peekInstance();
    if (director) director->setDrawHook({});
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
    if (storeOpened_) {
        traceCommitted();
        KeyValueStore& store = KeyValueStore::getInstance();
        store.setWriteHookForTests({});
        store.close();
        storeOpened_ = false;
    }
    if (traceFd_ >= 0) ::close(traceFd_);
    traceFd_ = -1;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
    SDL_Quit();
}

}  // namespace qv
