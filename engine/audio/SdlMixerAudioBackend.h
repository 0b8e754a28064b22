// The real audio backend, on SDL2_mixer. See the checklist in AudioEngine.h.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qv {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; isOpen() is false when there is none (the game stays silent).
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    [[nodiscard]] bool isOpen() const { return open_; }

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;

private:
    Mix_Chunk* chunk(const std::string& path);
    bool open_ = false;
    float volume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

}  // namespace qv
