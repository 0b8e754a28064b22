// The host every platform shares: what runs the game around the application object, on
// the desktop (desktop/, a thin main over this) and on the phone (SDL's Android glue calls
// the library's SDL_main, which drives the same host; see docs/phone.md).
//
//   Host host(config);                      // data folder, size, clock, draw mode
//   host.openDataFolder();                  // the folder made, the store opened in it
//   host.initVideo(why) + host.openWindow("Quorvane", w, h, why), or host.openOffscreen(w, h)
//   host.installEngine();                   // audio, pictures, the GL view, the draw hook
//   host.startApplication(app);             // the app's launch (it runs the first scene)
//   host.run(beforeFrame);                  // the frame loop until quit or the game ends
//
// In that order: the store is open before the application (or anything else) writes to it,
// and a write before it is refused with an error (engine/storage/KeyValueStore.h).
//
// Life cycle. enterBackground() cancels the touches in progress and calls the app's
// background call-in, which stops the director's frame loop and pauses the music: no frame
// runs, so every action, schedule and timer stands still. enterForeground() calls the
// foreground call-in and frames run again. The window's minimise / restore and the phone's
// pause / resume (SDL app events) arrive here through WindowInput.
//
// Frame clock. In a window without `fast`: real elapsed time, clamped to 0.1 s, paced at the
// director's interval. `fast`: exactly one interval per frame, no sleeping, and the texture
// loader's decodes waited for between frames (the same run on every machine). Headless:
// one interval per frame, paced in real time unless `fast`.
//
// Acknowledged writes (`traceWritesPath`): the host appends "pending KEY" to the file when a
// store write begins, and "ok KEY VALUE" for every key written once the frame's writes are
// committed to settings.db, then fsyncs the file. A checker (scripts/killrun.py) kills the
// program and compares the file with the store: every "ok" value must be there.
//
// One instance per process; it owns the window, the renderer, the input and the store's
// opening, and tears them down in order (the application object, handed in, is the
// caller's, and must be gone before shutdown()).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Types.h"

struct SDL_Window;

namespace qv {

class Application;
class FrameTimes;
class Scene;
class SdlRenderer;
class WindowInput;
struct InputEvent;

struct HostConfig {
    std::string dataDir;  // where settings.db lives; made when missing
    bool headless = false;
    bool fast = false;
    bool drawFrames = false;  // headless: draw every frame with the software renderer
    bool audio = true;        // false: silent (no audio device needed)
    bool fullScreen = false;  // the phone: the window is the whole screen
    // Every frame exactly one interval, with the texture loader's decodes waited for between
    // frames as `fast` does, but paced in real time: a session that is recorded to be
    // played again.
    bool fixedSteps = false;
    std::string traceWritesPath;
};

class Host {
public:
    explicit Host(HostConfig config);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane; "" when neither can be formed.
    static std::string defaultDataDir();
    // Why a folder cannot be made at `dir`, in words: the first part of the path in the way.
    static std::string whatIsInTheWay(const std::string& dir);

    // Makes the data folder, points the writable path at it and opens the store there
    // (and the write trace). "" when done, else what went wrong (nothing is opened then).
    std::string openDataFolder();
    [[nodiscard]] const std::string& dataDir() const { return config_.dataDir; }

    // Starts SDL's video for a real display; false with the reason in `why`.
    bool initVideo(std::string& why);
    bool openWindow(const char* title, int width, int height, std::string& why);
    bool openOffscreen(int width, int height);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool hasVideo() const { return sdlVideo_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }

    // Audio backend, picture decoding, the GL view factory and the draw hook.
    void installEngine();

    // The app's GL attributes and launch; false when it did not start. `app` is not owned
    // and must outlive the frame loop; null runs without one (the widget demo), and the
    // life cycle then stops and starts the frame loop directly.
    bool startApplication(Application* app);

    // Called before each frame with the frame interval; return false to stop the loop with
    // `exitStatus` (0 finished, else a failure).
    using BeforeFrame = std::function<bool(double interval, int& exitStatus)>;
    // One pass of the loop: the events, then a frame unless in the background. False when
    // the loop is to end (window closed, stop signal, the game ended, `beforeFrame` said so).
    bool step(const BeforeFrame& beforeFrame = {});
    // The frame loop to its end; the exit status: `beforeFrame`'s, else the game's own
    // failing end (Director::end(status, reason); the caller reports the reason).
    int run(const BeforeFrame& beforeFrame = {});

    void enterBackground();
    void enterForeground();
    [[nodiscard]] bool inBackground() const;
    // Frames the window's or off-screen renderer has drawn (0 without one).
    [[nodiscard]] uint64_t getFramesDrawn() const;

    // Sees each input the window gives the game, before the game gets it (WindowInput.h).
    void setInputObserver(std::function<void(const InputEvent&)> observer);

    // The running scene drawn to a PNG file (in a window, the frame the player sees).
    bool takeShot(const std::string& path);

    // Everything torn down in order; the store closed. Safe to call twice.
    void shutdown();

private:
    void traceBegin(std::string_view key);
    void traceCommitted();
    bool deferDraw(const Scene* scene);
    void tidyUp();

    HostConfig config_;
    int width_ = 0, height_ = 0;  // pixels
    bool sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<WindowInput> input_;
    std::function<void(const InputEvent&)> inputObserver_;
    Application* app_ = nullptr;
    bool storeOpened_ = false;
    int exitStatus_ = 0;
    bool ended_ = false;
    // The write trace.
    int traceFd_ = -1;
    std::set<std::string, std::less<>> tracePending_;
    // The frame clock.
    double last_ = 0, next_ = 0;
    bool clockStarted_ = false;
    // When this frame's work began (before its input), and whether the last frame left its
    // drawing to the next (see the draw hook in Host.cpp).
    std::chrono::steady_clock::time_point frameBegin_{};
    bool drawDeferred_ = false;
    const Scene* drawnScene_ = nullptr;  // compared only: the scene the draw hook last saw
    Scene* lastScene_ = nullptr;         // compared only: the screen of the last frame
    uint64_t lastLayers_ = 0;            // the pop-ups open in the last frame (openLayersKey)
    bool tidyPending_ = false;
    int tidyWaited_ = 0;
    uint64_t frames_ = 0;
    // QV_TIMING's frame times, and the view at which the run ends ("" = none).
    std::unique_ptr<FrameTimes> timing_;
    std::string timingStopAt_;
};

}  // namespace qv
