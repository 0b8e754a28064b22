// The director: owns the running scene, the frame loop and the engine's managers.
// The host calls mainLoop(dt) once per frame with the time to advance (real elapsed time
// in a window, exactly the frame interval in headless and test runs). A frame: hand-backs
// from other threads, a pending scene change, the scheduler (actions first), drawing, then
// the autorelease pool is drained.
// Screen model: the design resolution is fitted with a fixed width, so the visible area is
// always designWidth wide and its height follows the frame's aspect ratio.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Types.h"

namespace qv {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class GLView;

enum class ResolutionPolicy { FixedWidth };

class Director {
public:
    static Director* getInstance();
    // The director if one exists, without creating it (destructors use this).
    static Director* peekInstance();
    // Tears down the running scene and every manager and starts afresh (tests, shutdown).
    static void reset();

    // ---- Screen ----
    // The drawing surface; setting one takes its frame size. The director owns it.
    void setOpenGLView(std::unique_ptr<GLView> view);
    [[nodiscard]] GLView* getOpenGLView() const { return glView_.get(); }
    // The frame size is the window's (or off-screen target's) size in pixels.
    void setFrameSize(float width, float height);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
    [[nodiscard]] Size getVisibleSize() const { return visibleSize_; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {0, 0}; }
    [[nodiscard]] Size getWinSize() const { return visibleSize_; }
    // Pixels per design unit.
    [[nodiscard]] float getContentScale() const;
    // Window pixel (origin top left, y down) to design point (origin bottom left).
    [[nodiscard]] Vec2 framePixelToDesign(Vec2 pixel) const;

    // ---- Frame loop ----
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    // Asks the host to end the program after the current frame: status 0 is a normal end;
    // any other is a failure, which the host reports with `reason` (one line) and passes
    // on as the process's exit status.
    void end(int status = 0, std::string reason = {}) {
        endRequested_ = true;
        endStatus_ = status;
        endReason_ = std::move(reason);
    }
    [[nodiscard]] bool isEndRequested() const { return endRequested_; }
    [[nodiscard]] int getEndStatus() const { return endStatus_; }
    [[nodiscard]] const std::string& getEndReason() const { return endReason_; }
    // One frame, advancing time by dt seconds. Does nothing while the animation is stopped.
    void mainLoop(float dt);
    [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds of game time run through mainLoop.
    [[nodiscard]] double getTotalTime() const { return totalTime_; }

    // ---- Scenes ----
    // Both take effect at the start of the next frame: the new scene enters, then the old
    // one exits and is cleaned up and released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return runningScene_; }
    [[nodiscard]] Scene* getNextScene() const { return nextScene_; }

    // ---- Managers ----
    [[nodiscard]] Scheduler* getScheduler() const { return scheduler_; }
    [[nodiscard]] ActionManager* getActionManager() const { return actionManager_; }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Runs `fn` on the engine thread at the start of the next frame. Thread-safe.
    void performInEngineThread(std::function<void()> fn);
    // True on the engine thread, where game logic runs: the one that runs the frames (before
    // the first frame, the one that made the director). Any thread may ask.
    [[nodiscard]] bool isEngineThread() const { return std::this_thread::get_id() == engineThread_.load(); }

    // The host's drawing step, called with the running scene after the frame's updates.
    using DrawHook = std::function<void(Scene*)>;
    void setDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }

    // Makes a scene change pending right now take effect (hosts call it before the first
    // frame's input; tests use it to settle a scene without advancing time).
    void applyPendingScene();

private:
    Director();
    ~Director();
    void updateVisibleSize();
    void drainEngineThreadQueue();

    Size frameSize_{800, 1280};
    Size designSize_{800, 1280};
    Size visibleSize_{800, 1280};
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool endRequested_ = false;
    int endStatus_ = 0;
    std::string endReason_;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0;

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained

    std::unique_ptr<GLView> glView_;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    DrawHook drawHook_;

    std::atomic<std::thread::id> engineThread_{std::this_thread::get_id()};
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace qv
