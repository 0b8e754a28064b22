/*
 * Plays effects and music through SDL2_mixer, or does nothing when no audio device could be
 * opened. The probe first looks for a place to play, then the constructor starts SDL audio and the
 * mixer and sets open_, which the playing methods test before they touch the mixer. Effects come
 * from two caches, loaded chunks by path and resampled copies by path and pitch, and both keep
 * their memory until the destructor, so a chunk stays valid while a channel plays it. Music is
 * held one track at a time.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace qv {

namespace {
// Pitch in hundredths, clamped to 0.25..4; anything not a number plays at 1.
int pitchKey(float pitch) {
    if (!std::isfinite(pitch)) return 100;
    // Rounding lets nearly equal pitches share one resampled copy: 1.25 and 1.254 both give 125,
    // and 10 is limited to 400.
    return int(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100.0f));
}

// The unnamed second parameter carries only a type: resampleAs passes T{} to pick this rounding
// version or the float one below.
int16_t toSample(double v, int16_t) {
    return int16_t(std::clamp(std::lround(v), -32768L, 32767L));
}
float toSample(double v, float) {
    return float(v);
}

template <typename T>
void resampleAs(const uint8_t* data, size_t frames, int channels, double pitch, size_t outFrames,
                uint8_t* out) {
    const size_t frameBytes = sizeof(T) * size_t(channels);
    auto read = [&](size_t frame, int c) {
        T v;
        // The samples arrive as plain bytes, so they are copied out with memcpy rather than read
        // through a T pointer, which would need alignment.
        std::memcpy(&v, data + frame * frameBytes + size_t(c) * sizeof(T), sizeof(T));
        return double(v);
    };
    for (size_t j = 0; j < outFrames; ++j) {
        // Position in the source for output frame j: at pitch 2 the frames 0, 1, 2 read from 0, 2,
        // 4, and at pitch 0.5 from 0, 0.5, 1.
        double x = double(j) * pitch;
        // Needs at least one frame, since frames - 1 would wrap at zero; resample() returns before
        // this for empty input. Past the end the last frame is held: with 5 frames at pitch 0.5,
        // output frame 9 asks for 4.5 and both indices become 4.
        size_t i0 = std::min(size_t(x), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double t = std::clamp(x - double(i0), 0.0, 1.0);
        for (int c = 0; c < channels; ++c) {
            double a = read(i0, c), b = read(i1, c);
            T v = toSample(a + (b - a) * t, T{});
            std::memcpy(out + j * frameBytes + size_t(c) * sizeof(T), &v, sizeof(T));
        }
    }
}
}  // namespace

AudioOutputProbe AudioOutputProbe::fromEnvironment() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    AudioOutputProbe p;
    p.runtimeDir = env("XDG_RUNTIME_DIR");
    if (p.runtimeDir.empty()) p.runtimeDir = "/run/user/" + std::to_string(getuid());
    p.pulseServer = env("PULSE_SERVER");
    p.chosenDriver = env("SDL_AUDIODRIVER");
    return p;
}

std::string AudioOutputProbe::missingOutput() const {
    namespace fs = std::filesystem;
    if (!chosenDriver.empty() || !pulseServer.empty()) return "";
    // With the error code, a missing device directory gives an empty loop instead of an exception,
    // and the search goes on to the sockets.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(soundDevices, ec)) {
        const std::string name = e.path().filename().string();
        // ALSA names playback devices like pcmC0D0p and capture devices like pcmC0D0c, so a
        // machine with only a microphone does not count.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return "";
    }
    if (!runtimeDir.empty()) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtimeDir) / socket, ec)) return "";
    }
    return "no sound card (" + soundDevices + ") and no sound server";
}

SdlMixerAudioBackend::SdlMixerAudioBackend(const AudioOutputProbe& probe) {
    const std::string missing = probe.missingOutput();
    if (!missing.empty()) {
        logWarning("audio: " + missing + "; the game stays silent");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint is needed only while the subsystem starts; resetting it keeps the dummy driver from
    // being forced on a later start.
    if (!missing.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) {
        logWarning(std::string("audio: no audio device (") + SDL_GetError() + "); the game stays silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning(std::string("audio: cannot open the mixer (") + Mix_GetError() +
                   "); the game stays silent");
        // The destructor returns early while open_ is false, so the subsystem started above has to
        // be shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Many effects may start at once (one per covered cell when a piece lands).
    Mix_AllocateChannels(32);
    open_ = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    // Playback stops before anything is freed, and chunks and music are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [key, p] : pitched_) Mix_FreeChunk(p.chunk);  // the samples go with the map
    // Failed loads are in this map as null, which Mix_FreeChunk ignores.
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) logWarning("audio: cannot load '" + path + "': " + Mix_GetError());
    chunks_[path] = c;  // a failure is remembered too, so it is reported once
    return c;
}

bool SdlMixerAudioBackend::resample(const uint8_t* data, size_t bytes, uint16_t format, int channels,
                                    float pitch, std::vector<uint8_t>& out) {
    size_t sampleBytes = 0;
    if (format == AUDIO_S16SYS)
        sampleBytes = sizeof(int16_t);
    else if (format == AUDIO_F32SYS)
        sampleBytes = sizeof(float);
    // Only 16-bit and float samples in native byte order are handled. Writing the pitch test as a
    // negation also rejects NaN.
    if (sampleBytes == 0 || channels < 1 || !(pitch > 0.0f) || !std::isfinite(pitch)) return false;
    const size_t frameBytes = sampleBytes * size_t(channels);
    // Whole frames only; leftover bytes at the end are dropped.
    const size_t frames = bytes / frameBytes;
    if (frames == 0) {
        out.clear();
        return true;
    }
    // 1000 frames become 500 at pitch 2 and 2000 at pitch 0.5. At least one frame is kept, so a
    // very short sound does not vanish at a high pitch.
    const auto outFrames = std::max<size_t>(1, size_t(std::llround(double(frames) / double(pitch))));
    out.assign(outFrames * frameBytes, 0);
    if (format == AUDIO_S16SYS)
        resampleAs<int16_t>(data, frames, channels, pitch, outFrames, out.data());
    else
        resampleAs<float>(data, frames, channels, pitch, outFrames, out.data());
    return true;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path, float pitch) {
    Mix_Chunk* original = chunk(path);
    int key = pitchKey(pitch);
    // A failed load returns null, and pitch 1 uses the loaded chunk directly without making a
    // copy.
    if (!original || key == 100) return original;
    auto it = pitched_.find({path, key});
    if (it != pitched_.end()) return it->second.chunk;

    // The mixer converts chunks to its output format when loading them, so this format describes
    // the bytes in the original chunk.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    PitchedChunk p;
    // Resamples at the rounded pitch rather than the requested one, so the copy matches its key
    // whichever request came first.
    if (!resample(original->abuf, original->alen, format, channels, float(key) / 100.0f, p.samples)) {
        if (!warnedFormat_) {
            logWarning("audio: cannot change the pitch in the mixer's sample format " +
                       std::to_string(format) + "; effects play at pitch 1");
            warnedFormat_ = true;
        }
        return original;
    }
    if (p.samples.empty()) return original;  // shorter than one frame: nothing to stretch
    p.chunk = Mix_QuickLoad_RAW(p.samples.data(), Uint32(p.samples.size()));
    if (!p.chunk) return original;
    p.chunk->volume = original->volume;
    // Moving the vector keeps its buffer, which the chunk points into.
    return pitched_.emplace(std::make_pair(path, key), std::move(p)).first->second.chunk;
}

size_t SdlMixerAudioBackend::chunkLengthBytes(const std::string& path, float pitch) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(path, pitch);
    return c ? c->alen : 0;
}

int SdlMixerAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(path, pitch);
    if (!c) return -1;
    // Channel -1 asks for a free one, and the call fails when all 32 are busy. The loop count is
    // -1 for endless and 0 for a single play. The channel number doubles as the effect's id.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return -1;
    // Volume and gain are multiplied before clamping, so a gain above 1 can make up for a low
    // volume: 0.5 times 3 gives the full 128, 0.5 times 0.5 gives 32. This follows the start
    // because the channel is not known earlier.
    int vol = int(std::clamp(volume_ * gain, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    Mix_Volume(ch, vol);
    // pan −1 (left) .. 1 (right)
    auto right = Uint8(std::clamp((pan + 1.0f) * 127.5f, 0.0f, 255.0f));
    // Left and right always add up to 255: pan 0 gives 128 and 127, pan 1 gives 0 and 255.
    Mix_SetPanning(ch, Uint8(255 - right), right);
    return ch;
}

void SdlMixerAudioBackend::stopEffect(int id) {
    // The sign test matters because playEffect returns -1 on failure, and Mix_HaltChannel takes -1
    // to mean every channel.
    if (open_ && id >= 0) Mix_HaltChannel(id);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    if (open_) chunk(path);
}

void SdlMixerAudioBackend::setEffectsVolume(float v) {
    // Read when an effect starts, so effects already playing keep their volume.
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The old track is stopped and freed before the new one loads. If loading fails, music_ is
    // left null, so neither the next call nor the destructor frees the old track again.
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logWarning("audio: cannot load music '" + path + "': " + Mix_GetError());
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}
void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}
void SdlMixerAudioBackend::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}
bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true for paused music, so the pause is tested separately and paused
    // music reports false.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

}  // namespace qv
