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

// Whether a sound can come out anywhere, asked before SDL opens its audio: a playback
// device of a sound card (/dev/snd/pcmC*D*p) or a sound server's socket (PulseAudio,
// PipeWire). Without either, SDL would end on its ALSA driver, which reads the ALSA
// configuration, loads and drops its plug-ins and prints a page of errors before it fails;
// the backend then takes SDL's silent "dummy" driver instead.
struct AudioOutputProbe {
    std::string soundDevices = "/dev/snd";
    std::string runtimeDir;    // $XDG_RUNTIME_DIR, else /run/user/UID
    std::string pulseServer;   // $PULSE_SERVER
    std::string chosenDriver;  // $SDL_AUDIODRIVER: the user's choice is never second-guessed
    [[nodiscard]] static AudioOutputProbe fromEnvironment();
    // "" when there is somewhere to play (or a driver was chosen), else why there is not.
    [[nodiscard]] std::string missingOutput() const;
};

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; isOpen() is false when none can be opened (the game stays
    // silent). Without a sound card or server it opens SDL's dummy device, with one line.
    explicit SdlMixerAudioBackend(const AudioOutputProbe& probe = AudioOutputProbe::fromEnvironment());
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
