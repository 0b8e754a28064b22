// The one cache of textures, keyed by the resolved path of their image file. It retains
// every texture it hands out until removed; callers that keep a texture across frames
// retain it themselves (sprites do, through their frame).
//
// Asynchronous loading: addImageAsync decodes on a loader thread and hands the result back
// on the engine thread, at the start of a frame (inside Director::mainLoop), never on the
// loader and never from inside addImageAsync itself, even for a picture already cached.
// Every request gets exactly one call-back: the texture, or null when the file is missing
// or cannot be decoded (then one log line names the path). Requests for the same file
// while it is loading share one decode.
//
//   TextureCache::getInstance().addImageAsync("CSBs/gonggong/ditu.png",
//       [this](Texture2D* t) { ++loaded_; });
//
// Pitfall: the call-back runs frames later; if its owner may be gone by then, capture a
// RefPtr (or call unbindAllImageAsync when the owner leaves).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Texture2D.h"

struct SDL_Thread;

namespace qv {

class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads now (found through the search paths), or returns the cached texture; null and a
    // log line when the file is missing or unreadable.
    Texture2D* addImage(const std::string& path);
    // Adds a texture made in memory under a key of the caller's choice.
    Texture2D* addImage(const Image& image, const std::string& key);
    void addImageAsync(const std::string& path, Callback callback);
    // Pending call-backs are dropped (their loads still finish and are cached).
    void unbindAllImageAsync();

    [[nodiscard]] Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();  // and forgets the resident marks
    // Asks the loader thread for a picture a screen about to open will need, so the engine
    // thread does not decode it in the frame that builds the screen. Only pictures of at
    // most `maxBytes` decoded (from the PNG header): removeUnusedTextures would let a big
    // one go before it is used. Nothing for a picture cached or under way. True when asked.
    bool prefetch(const std::string& path, size_t maxBytes = 256 * 1024);
    // Keeps the texture of `path` through removeUnusedTextures (pictures preloaded for
    // screens still to come). Takes effect when the texture is (or gets) cached.
    void keepResident(const std::string& path);
    // Drops the textures of at least `minBytes` of pixels that nobody but the cache holds,
    // except the resident ones: what the screens left behind. A screen opened again
    // decodes those pictures again. Returns how many were dropped.
    size_t removeUnusedTextures(size_t minBytes = 0);
    [[nodiscard]] size_t getTextureCount() const { return textures_.size(); }
    // Blocks until the loader thread has decoded every request made so far (their call-backs
    // still run at the next frame), or the time runs out; false on time-out. Hosts with a
    // fixed frame clock call it between frames, so a load takes the same number of frames
    // on every machine.
    bool waitForDecodes(double timeoutSeconds);
    // Whether the loader thread runs below the engine thread: a host with a real-time frame
    // clock asks for it (a decode then waits for the frames, not the frames for it). Hosts
    // that wait for the loader between frames leave it at the engine thread's priority.
    void setLoaderInBackground(bool background);
    // Requests whose call-back has not run yet.
    [[nodiscard]] size_t getPendingAsyncCount() const { return pendingCallbacks_; }

private:
    struct Job {
        std::string key;  // the resolved path
        Result<Image> image = Result<Image>::failure("not loaded");
    };
    // What the frame-start hand-back shares with the closures it posts to the director.
    struct PumpState {
        TextureCache* owner = nullptr;
        bool posted = false;
    };
    void loaderLoop();
    void schedulePump();
    void pump();
    void dropPendingCallbacks();
    void deliver(const std::string& key, Texture2D* texture);
    Result<Image> takeFromLoader(const std::string& key);
    static void lowerThisThreadsPriority();
    bool startLoaderLocked();
    void forgetLoaderAfterFork();

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> resident_;  // resolved paths, or paths as given when unresolved
    // Engine thread only: call-backs waiting for each key, and the keys being decoded.
    std::unordered_map<std::string, std::vector<Callback>> waiters_;
    std::unordered_map<std::string, int> inFlight_;
    // Answers known before the loader gave one (cached, not found, or loaded by addImage):
    // handed back at the next frame.
    struct Answer {
        std::string key;
        RefPtr<Texture2D> texture;
        bool missing = false;  // the file is not in the search paths (logged then)
    };
    std::vector<Answer> ready_;
    size_t pendingCallbacks_ = 0;
    std::shared_ptr<PumpState> pumpState_ = std::make_shared<PumpState>();

    // Shared with the loader thread.
    std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;  // signalled when a decode finishes
    bool decoding_ = false;
    bool background_ = false;   // setLoaderInBackground
    bool forkedChild_ = false;  // this process is a fork of the one whose loader it was
    std::string decodingKey_;   // the request being decoded
    std::deque<Job> requests_;
    std::deque<Job> done_;
    bool stopping_ = false;
    // An SDL thread, so SDL frees what it keeps per thread (decoder error texts) at its end.
    SDL_Thread* loader_ = nullptr;
};

}  // namespace qv
