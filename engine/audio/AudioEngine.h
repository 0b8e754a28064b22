// Sound effects and background music for the game, behind a swappable backend.
// Backends: SdlMixerAudioBackend (the real one, SDL2_mixer), RecordingAudioBackend (keeps
// a list of what was played and when, for tests and headless runs) and the silent default.
// Paths are resolved through the resolver the host installs (the file search paths).
//
// Checklist of the SDL2_mixer backend:
//   [x] effects: loop, pan, gain, stop one, stop all, preload (chunks cached by path)
//   [x] effect volume, clamped to 0..1 (the game asks for 2.0, which means "full")
//   [x] background music: play (looped or not), pause, resume, stop, is playing
//   [x] pitch 0.25..4: a copy of the chunk resampled by linear interpolation, made once
//       per path and pitch (to 0.01); 16-bit and float mixer formats, else pitch 1.0
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns an id for the playing effect, or -1 when it could not be played.
    virtual int playEffect(const std::string& resolvedPath, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& resolvedPath) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // already clamped to 0..1
    virtual void playBackgroundMusic(const std::string& resolvedPath, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;
};

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Takes ownership; null installs the silent backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] AudioBackend* getBackend() const { return backend_.get(); }
    // Maps a game path ("button.ogg") to a file path; identity by default.
    void setPathResolver(std::function<std::string(const std::string&)> resolver);

    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    // The volume asked for is kept as given (getEffectsVolume returns it); the backend
    // receives it clamped to 0..1.
    void setEffectsVolume(float volume);
    [[nodiscard]] float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    [[nodiscard]] bool isBackgroundMusicPlaying() const;

private:
    AudioEngine();
    std::string resolve(const std::string& path) const;
    std::unique_ptr<AudioBackend> backend_;
    std::function<std::string(const std::string&)> resolver_;
    float effectsVolume_ = 1.0f;
};

// Remembers every call, stamped with a clock the owner provides (the director's game time
// by default), so tests can check which sounds played and when.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Entry {
        double time;
        std::string
            what;  // "effect", "stopEffect", "stopAll", "volume", "music", "pause", "resume", "stopMusic"
        std::string path;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        float volume = 0;
    };
    explicit RecordingAudioBackend(std::function<double()> clock = {});

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    // Effects played whose path ends with `name` (so "button.ogg" matches "sounds/button.ogg").
    [[nodiscard]] int countEffects(const std::string& name) const;
    void clear() { entries_.clear(); }

private:
    double now() const;
    std::function<double()> clock_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
    bool musicPlaying_ = false;
};

}  // namespace qv
