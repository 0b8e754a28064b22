#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <pthread.h>

#include <new>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace qv {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

namespace {
// The cache whose loader a fork must account for (the newest made; in the game, the one).
TextureCache* g_forkWatched = nullptr;
}  // namespace

TextureCache::TextureCache() {
    pumpState_->owner = this;
    // A child process (the store's crash and kill tests fork a running game) has no loader
    // thread: the fork copies only the forking thread. The cache is locked across the fork,
    // and in the child its loader is forgotten: the child decodes on the thread that asks.
    static const bool registered = [] {
        pthread_atfork(
            [] {
                if (g_forkWatched) g_forkWatched->mutex_.lock();
            },
            [] {
                if (g_forkWatched) g_forkWatched->mutex_.unlock();
            },
            [] {
                if (g_forkWatched) g_forkWatched->forgetLoaderAfterFork();
            });
        return true;
    }();
    (void)registered;
    g_forkWatched = this;
}

// In a forked child, with the mutex held since the fork: the loader thread does not exist
// here; a decode it had under way is asked for again.
void TextureCache::forgetLoaderAfterFork() {
    loader_ = nullptr;  // its SDL_Thread is the parent's; nothing here to wait for
    forkedChild_ = true;
    if (decoding_) {
        Job job;
        job.key = decodingKey_;
        requests_.push_front(std::move(job));
        decoding_ = false;
    }
    // Waiters on these were threads of the parent.
    new (&cv_) std::condition_variable();
    new (&idle_) std::condition_variable();
    mutex_.unlock();
}

TextureCache::~TextureCache() {
    if (g_forkWatched == this) g_forkWatched = nullptr;
    pumpState_->owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (loader_) SDL_WaitThread(loader_, nullptr);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    auto resolved = FileUtils::getInstance().fullPathForFilename(path);
    if (!resolved) {
        logError("TextureCache: image '" + path + "' not found in the search paths");
        return nullptr;
    }
    if (auto it = textures_.find(*resolved); it != textures_.end()) return it->second.get();
    // A picture the loader was asked for is taken from it, not decoded a second time.
    const bool taken = inFlight_.count(*resolved) > 0;
    Result<Image> img = taken ? takeFromLoader(*resolved) : decodeImageFile(*resolved);
    Texture2D* t = nullptr;
    if (!img) {
        logError("TextureCache: cannot load image " + img.error());
    } else {
        Image& im = img.value();
        t = Texture2D::createWithPixels(im.width, im.height, std::move(im.rgba), *resolved);
        textures_[*resolved] = t;
    }
    if (taken) {
        // Its call-backs get this texture (or null, already logged) at the next frame.
        inFlight_.erase(*resolved);
        ready_.push_back({*resolved, t, false});
        schedulePump();
    }
    return t;
}

// The decode of `key` the loader thread was asked for: taken out of its queue and done
// here when it has not started, else waited for (it is under way) or taken from the
// finished ones not yet handed back.
Result<Image> TextureCache::takeFromLoader(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = requests_.begin(); it != requests_.end(); ++it) {
        if (it->key != key) continue;
        requests_.erase(it);
        lock.unlock();
        idle_.notify_all();  // waitForDecodes may be waiting for that request
        return decodeImageFile(key);
    }
    idle_.wait(lock, [&] { return !decoding_ || decodingKey_ != key; });
    for (auto it = done_.begin(); it != done_.end(); ++it) {
        if (it->key != key) continue;
        Result<Image> image = std::move(it->image);
        done_.erase(it);
        return image;
    }
    lock.unlock();
    return decodeImageFile(key);  // not the loader's after all (it could not start)
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Texture2D* t = Texture2D::createWithPixels(image.width, image.height, image.rgba, key);
    textures_[key] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    auto resolved = FileUtils::getInstance().fullPathForFilename(path);
    std::string key = resolved ? *resolved : path;
    waiters_[key].push_back(std::move(callback));
    ++pendingCallbacks_;
    schedulePump();
    if (!resolved) {
        ready_.push_back({key, nullptr, true});
        return;
    }
    if (auto it = textures_.find(key); it != textures_.end()) {
        ready_.push_back({key, it->second, false});
        return;
    }
    if (inFlight_[key]++ > 0) return;  // the decode under way serves this call-back too
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!startLoaderLocked()) {
            // Decode here instead; the call-back still waits for the next frame.
            Job job;
            job.key = key;
            job.image = decodeImageFile(key);
            done_.push_back(std::move(job));
            return;
        }
        Job job;
        job.key = key;
        requests_.push_back(std::move(job));
    }
    cv_.notify_one();
}

// With the mutex held: the loader thread, started if there is none. False (logged) when
// it cannot start.
bool TextureCache::startLoaderLocked() {
    if (loader_) return true;
    if (forkedChild_) return false;  // no new threads in a forked child: it decodes itself
    loader_ = SDL_CreateThread(
        [](void* self) {
            static_cast<TextureCache*>(self)->loaderLoop();
            return 0;
        },
        "qv-texture-loader", this);
    if (!loader_) logError(std::string("TextureCache: cannot start the loader thread: ") + SDL_GetError());
    return loader_ != nullptr;
}

void TextureCache::loaderLoop() {
    bool inBackground = false;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            if (background_ && !inBackground) {
                lowerThisThreadsPriority();
                inBackground = true;
            }
            job = std::move(requests_.front());
            requests_.pop_front();
            decoding_ = true;
            decodingKey_ = job.key;
        }
        job.image = decodeImageFile(job.key);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(job));
            decoding_ = false;
        }
        idle_.notify_all();
    }
}

void TextureCache::setLoaderInBackground(bool background) {
    std::lock_guard<std::mutex> lock(mutex_);
    background_ = background;
}

// Android's background priority (nice 10): a frame that wakes preempts a decode at once,
// while the decode still gets a tenth of a busy processor. Once lowered it stays (raising
// it again needs a privilege).
void TextureCache::lowerThisThreadsPriority() {
#if defined(__linux__)
    if (setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10) != 0)
        logInfo("TextureCache: the loader thread keeps its priority (setpriority failed)");
#else
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
#endif
}

bool TextureCache::prefetch(const std::string& path, size_t maxBytes) {
    auto resolved = FileUtils::getInstance().fullPathForFilename(path);
    if (!resolved || textures_.count(*resolved) || inFlight_.count(*resolved)) return false;
    auto size = pngFileSize(*resolved);
    // The limit applies to decoded RGBA pixels, not to the file's size: 1024 x 1024 needs 4194304
    // bytes.
    if (!size || size_t(size->first) * size_t(size->second) * 4 > maxBytes) return false;
    addImageAsync(*resolved, nullptr);
    return true;
}

bool TextureCache::waitForDecodes(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Requests queued for a loader that is gone (a forked child's) are decoded here.
    while (!loader_ && !requests_.empty()) {
        Job job = std::move(requests_.front());
        requests_.pop_front();
        lock.unlock();
        job.image = decodeImageFile(job.key);
        lock.lock();
        done_.push_back(std::move(job));
    }
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return requests_.empty() && !decoding_; });
}

// The hand-back runs as a director task at the start of each frame while call-backs are
// pending. If the director drops its queue (a reset) the task is destroyed unrun; the
// call-backs it would have served belong to a world that is gone, so they are dropped.
void TextureCache::schedulePump() {
    if (pumpState_->posted) return;
    struct Token {
        std::shared_ptr<PumpState> state;
        bool ran = false;
        ~Token() {
            if (ran) return;
            state->posted = false;
            if (state->owner) state->owner->dropPendingCallbacks();
        }
    };
    auto token = std::make_shared<Token>();
    token->state = pumpState_;
    pumpState_->posted = true;
    Director::getInstance()->performInEngineThread([token] {
        // `posted` is cleared before pump runs, because pump may post the next task and
        // schedulePump does nothing while it is set.
        token->ran = true;
        token->state->posted = false;
        if (token->state->owner) token->state->owner->pump();
    });
}

void TextureCache::pump() {
    std::deque<Job> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(done_);
    }
    std::vector<Answer> ready;
    ready.swap(ready_);
    for (Answer& a : ready) {
        if (a.missing) logError("TextureCache: image '" + a.key + "' not found in the search paths");
        deliver(a.key, a.texture.get());
    }
    for (Job& job : finished) {
        inFlight_.erase(job.key);
        Texture2D* texture = nullptr;
        if (auto it = textures_.find(job.key); it != textures_.end()) {
            texture = it->second.get();  // loaded meanwhile by addImage
        } else if (job.image) {
            Image& im = job.image.value();
            texture = Texture2D::createWithPixels(im.width, im.height, std::move(im.rgba), job.key);
            textures_[job.key] = texture;
        } else {
            logError("TextureCache: cannot load image " + job.image.error());
        }
        RefPtr<Texture2D> keep(texture);
        deliver(job.key, texture);
    }
    if (pendingCallbacks_ > 0) schedulePump();
}

void TextureCache::deliver(const std::string& key, Texture2D* texture) {
    auto it = waiters_.find(key);
    if (it == waiters_.end()) return;
    // Moved out and erased first, because a call-back may wait for the same key again, which would
    // change the list being walked.
    std::vector<Callback> callbacks = std::move(it->second);
    waiters_.erase(it);
    for (auto& cb : callbacks) {
        --pendingCallbacks_;
        if (cb) cb(texture);
    }
}

void TextureCache::dropPendingCallbacks() {
    waiters_.clear();
    ready_.clear();
    pendingCallbacks_ = 0;
}

// Decodes under way go on, as inFlight_ and done_ are untouched; a later pump stores their
// textures without these call-backs.
void TextureCache::unbindAllImageAsync() {
    dropPendingCallbacks();
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    // The plain key comes first, so that images added under a caller's own key are found without a
    // file lookup.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    auto resolved = FileUtils::getInstance().fullPathForFilename(path);
    if (!resolved) return nullptr;
    auto it = textures_.find(*resolved);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path)) return;
    if (auto resolved = FileUtils::getInstance().fullPathForFilename(path)) textures_.erase(*resolved);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    resident_.clear();
}

// The image need not be loaded yet. The mark only holds off removeUnusedTextures; the explicit
// removals ignore it, and removeAllTextures clears it.
void TextureCache::keepResident(const std::string& path) {
    auto resolved = FileUtils::getInstance().fullPathForFilename(path);
    resident_.insert(resolved ? *resolved : path);
}

// An atlas texture stays as long as SpriteFrameCache retains its frames, so those have to be
// removed before this call can free it.
size_t TextureCache::removeUnusedTextures(size_t minBytes) {
    size_t dropped = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Texture2D& t = *it->second;
        // The cache's own reference is the last one: no sprite, frame or font uses it.
        if (t.getReferenceCount() == 1 && t.getPixels().size() >= minBytes && !resident_.count(it->first)) {
            it = textures_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace qv
