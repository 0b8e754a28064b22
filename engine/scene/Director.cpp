/*
 * Runs the engine frame by frame through one lazily made director, which holds the running and
 * pending scenes and the three managers. Scene changes and functions posted from other threads are
 * only stored when requested; mainLoop picks them up at the start of a frame, before the scheduler
 * advances time. Scene pointers carry a manual reference, taken in replaceScene and given back
 * when the scene is replaced or in reset. Teardown has a strict order, because destructors of
 * freed nodes may still call the managers.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace qv {

namespace {
Director* g_director = nullptr;
// The action manager's own update entry is keyed by this object.
struct ActionTick : Ref {};
ActionTick* g_actionTick = nullptr;
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() {
    return g_director;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {
    g_actionTick = new ActionTick();
    // The system priority puts actions in the scheduler's own update pass. The lambda holds a
    // plain pointer to the action manager, so this entry must be gone before that manager is
    // deleted; reset unschedules everything first.
    scheduler_->scheduleUpdate(g_actionTick, Scheduler::PRIORITY_SYSTEM, false,
                               [am = actionManager_](float dt) { am->update(dt); });
    g_actionTick->release();  // the scheduler holds it now
}

// Defined here because destroying the unique_ptr to GLView needs the complete type, which the
// header only forward-declares.
Director::~Director() = default;

void Director::reset() {
    Director* d = g_director;
    if (!d) return;
    if (d->runningScene_) {
        Scene* s = d->runningScene_;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        // Cleared before the release, so that destructors run by it don't find a dying scene
        // through getRunningScene.
        d->runningScene_ = nullptr;
        s->release();
    }
    if (d->nextScene_) {
        Scene* s = d->nextScene_;
        d->nextScene_ = nullptr;
        s->release();
    }
    AutoreleasePool::instance().drain();
    // Let go of everything the managers hold while they all still exist: what is freed
    // now (a node kept only by a listener's handler or an action's call-back) may call
    // into any of them from its destructor.
    d->eventDispatcher_->cancelAllTouches();
    d->eventDispatcher_->removeAllEventListeners();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    AutoreleasePool::instance().drain();
    // From here on a destructor finds no director and leaves the managers alone.
    g_director = nullptr;
    // The managers are plain pointers and the destructor is defaulted, so they must be deleted by
    // hand.
    delete d->scheduler_;
    delete d->actionManager_;
    delete d->eventDispatcher_;
    g_director = nullptr;
    delete d;
}

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    glView_ = std::move(view);
    if (glView_) {
        Size s = glView_->getFrameSize();
        setFrameSize(s.width, s.height);
    }
}

void Director::setFrameSize(float w, float h) {
    frameSize_ = {w, h};
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    designSize_ = {w, h};
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    // Width stays at the design width and height follows the frame's aspect: a design width of 800
    // on a 400 x 800 frame gives 800 x 1600. An empty frame returns above, which avoids dividing
    // by zero and keeps the last size.
    visibleSize_ = {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
}

float Director::getContentScale() const {
    return frameSize_.width / designSize_.width;
}

Vec2 Director::framePixelToDesign(Vec2 px) const {
    float s = getContentScale();
    // Flips y, since window pixels count down from the top. With a 400 x 800 frame and design
    // width 800 the scale is 0.5, so pixel (100, 200) becomes (200, 1600 - 400) = (200, 1200).
    return {px.x / s, visibleSize_.height - px.y / s};
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the earlier pending scene is released, so passing the same scene twice
    // cannot free it in between. Only the last request before the next frame takes effect.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    Scene* incoming = nextScene_;
    // Cleared before onEnter, so a replaceScene made from inside it stays pending for the next
    // call instead of being lost. The reference held by nextScene_ passes to runningScene_ without
    // another retain.
    nextScene_ = nullptr;
    Scene* outgoing = runningScene_;
    runningScene_ = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
    }
}

void Director::performInEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::drainEngineThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping the queue out lets the functions run without the lock. One of them may
        // therefore post another without deadlock, and that one waits for the next frame.
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    engineThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Posted functions run before the scene change, so a replaceScene made by one of them takes
    // effect in this same frame.
    drainEngineThreadQueue();
    applyPendingScene();
    scheduler_->update(dt);
    totalTime_ += dt;
    ++totalFrames_;
    if (drawHook_ && runningScene_) drawHook_(runningScene_);
    AutoreleasePool::instance().drain();
}

}  // namespace qv
