#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace qv {

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("audio: no audio device (") + SDL_GetError() + "); the game stays silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning(std::string("audio: cannot open the mixer (") + Mix_GetError() + "); the game stays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Many effects may start at once (one per covered cell when a piece lands).
    Mix_AllocateChannels(32);
    open_ = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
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

int SdlMixerAudioBackend::playEffect(const std::string& path, bool loop, float, float pan, float gain) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(path);
    if (!c) return -1;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return -1;
    int vol = int(std::clamp(volume_ * gain, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    Mix_Volume(ch, vol);
    // pan −1 (left) .. 1 (right)
    auto right = Uint8(std::clamp((pan + 1.0f) * 127.5f, 0.0f, 255.0f));
    Mix_SetPanning(ch, Uint8(255 - right), right);
    return ch;
}

void SdlMixerAudioBackend::stopEffect(int id) {
    if (open_ && id >= 0) Mix_HaltChannel(id);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    if (open_) chunk(path);
}

void SdlMixerAudioBackend::setEffectsVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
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
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

}  // namespace qv
