// The real audio backend, on SDL2_mixer. See the checklist in AudioEngine.h.
// Owns every chunk it loads, and the resampled copies it makes for pitched effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

    // Bytes of sample data that an effect at `pitch` plays (loading or resampling it when
    // needed); 0 when the file cannot be loaded or there is no device.
    [[nodiscard]] size_t chunkLengthBytes(const std::string& path, float pitch);

    // Resamples interleaved samples by linear interpolation so they play `pitch` times as
    // fast (length / pitch frames). Handles AUDIO_S16SYS and AUDIO_F32SYS with any number
    // of channels; returns false, leaving `out` alone, for any other format.
    static bool resample(const uint8_t* data, size_t bytes, uint16_t format, int channels, float pitch,
                         std::vector<uint8_t>& out);

private:
    struct PitchedChunk {
        std::vector<uint8_t> samples;  // the chunk points into these
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* chunk(const std::string& path, float pitch);
    bool open_ = false;
    float volume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Keyed by path and pitch in hundredths.
    std::map<std::pair<std::string, int>, PitchedChunk> pitched_;
    bool warnedFormat_ = false;
    Mix_Music* music_ = nullptr;
};

}  // namespace qv
