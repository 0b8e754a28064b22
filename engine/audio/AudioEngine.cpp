/*
 * Passes the game's sound requests to one replaceable backend, adjusting them on the way: paths go
 * through the resolver, pan and volume are clamped, and gain is kept from going below zero. A
 * backend is present from construction on, because the silent one stands in whenever none is
 * given, so the forwarding methods call it without a check. The requested effects volume stays in
 * the engine so that a newly installed backend can be brought up to date. The recording backend
 * makes no sound and appends a timestamped entry for play, stop, pause, resume and volume calls.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace qv {

namespace {
// The default: plays nothing, answers sensibly.
class SilentAudioBackend : public AudioBackend {
public:
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    // The flag lets a game without sound still see music as playing from this call until
    // stopBackgroundMusic; pausing does not change it.
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void stopBackgroundMusic() override { playing_ = false; }
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return playing_; }

private:
    bool playing_ = false;
};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new backend has not seen earlier volume calls, so the stored value is sent again; a stored
    // 2.0 arrives as 1.0.
    backend_->setEffectsVolume(clamp01(effectsVolume_));
}

void AudioEngine::setPathResolver(std::function<std::string(const std::string&)> r) {
    resolver_ = std::move(r);
}

std::string AudioEngine::resolve(const std::string& path) const {
    return resolver_ ? resolver_(path) : path;
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Gain has only a lower bound here, so 3.0 reaches the backend unchanged, as does any pitch;
    // limiting those is left to the backend.
    return backend_->playEffect(resolve(path), loop, pitch, std::clamp(pan, -1.0f, 1.0f),
                                std::max(gain, 0.0f));
}

void AudioEngine::stopEffect(int id) {
    backend_->stopEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}
void AudioEngine::preloadEffect(const std::string& path) {
    backend_->preloadEffect(resolve(path));
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = v;
    backend_->setEffectsVolume(clamp01(v));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    backend_->playBackgroundMusic(resolve(path), loop);
}
void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseBackgroundMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeBackgroundMusic();
}
void AudioEngine::stopBackgroundMusic() {
    backend_->stopBackgroundMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

// ---------------------------------------------------------------- recording backend

RecordingAudioBackend::RecordingAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

double RecordingAudioBackend::now() const {
    // The owner's clock wins over the director. Without either, entries are stamped 0, so
    // recording also works before a director exists.
    if (clock_) return clock_();
    Director* d = Director::peekInstance();
    return d ? d->getTotalTime() : 0.0;
}

int RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                      float gain) {
    entries_.push_back(Entry{now(), "effect", path, loop, pitch, pan, gain, 0});
    // Ids start at 1 and are not reused; clear() empties the entries but lets the numbering go on.
    return nextId_++;
}

void RecordingAudioBackend::stopEffect(int id) {
    // The id is kept as text in the path field, so stopping effect 3 records the path "3".
    entries_.push_back(Entry{now(), "stopEffect", std::to_string(id)});
}
void RecordingAudioBackend::stopAllEffects() {
    entries_.push_back(Entry{now(), "stopAll", ""});
}

void RecordingAudioBackend::setEffectsVolume(float v) {
    Entry e{now(), "volume", ""};
    e.volume = v;
    entries_.push_back(e);
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    Entry e{now(), "music", path};
    e.loop = loop;
    entries_.push_back(e);
    musicPlaying_ = true;
}
void RecordingAudioBackend::pauseBackgroundMusic() {
    entries_.push_back(Entry{now(), "pause", ""});
}
void RecordingAudioBackend::resumeBackgroundMusic() {
    entries_.push_back(Entry{now(), "resume", ""});
}
void RecordingAudioBackend::stopBackgroundMusic() {
    entries_.push_back(Entry{now(), "stopMusic", ""});
    musicPlaying_ = false;
}

int RecordingAudioBackend::countEffects(const std::string& name) const {
    int n = 0;
    // The size test comes first because the subtraction is unsigned and would wrap for a path
    // shorter than the name. For "button.ogg" (10 characters) and "sounds/button.ogg" (17), the
    // comparison starts at position 7. An empty name matches every recorded effect.
    for (auto& e : entries_)
        if (e.what == "effect" && e.path.size() >= name.size() &&
            e.path.compare(e.path.size() - name.size(), name.size(), name) == 0)
            ++n;
    return n;
}

}  // namespace qv
