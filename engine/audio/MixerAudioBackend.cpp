/*
 * Plays music and sound effects through SDL_mixer. open() brings up the audio subsystem, the
 * decoders and the device, and the destructor takes them down in reverse. Files are loaded on
 * first use or by a preload, then kept by path until the destructor frees them. Paths that failed
 * to load are remembered too, so they are neither loaded nor logged again.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kEffectChannels = 16;

// Maps 0 to 1 onto SDL_mixer's 0 to 128, rounding to the nearest step: 0.7 gives 89.6, so 90.
int mixerVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls, which may change SDL's error text.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first, then the data is freed while the mixer is still open, and the device
    // closes last.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : music_) Mix_FreeMusic(entry.second);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::reportUndecodable(const std::string& absolutePath, const char* what) {
    // insert().second is true only for a new key, which limits the log to one line. The prefix in
    // `what` has to match the one music() and chunk() look up.
    if (failed_.insert(std::string(what) + ":" + absolutePath).second)
        log("AudioEngine: cannot decode %s %s: %s", what, absolutePath.c_str(), Mix_GetError());
}

Mix_Music* MixerAudioBackend::music(const std::string& absolutePath) {
    auto it = music_.find(absolutePath);
    if (it != music_.end()) return it->second;
    if (failed_.count("music:" + absolutePath)) return nullptr;
    // Decoded by content, not by the name's extension.
    Mix_Music* loaded = Mix_LoadMUS_RW(SDL_RWFromFile(absolutePath.c_str(), "rb"), 1);
    if (!loaded) {
        reportUndecodable(absolutePath, "music");
        return nullptr;
    }
    music_[absolutePath] = loaded;
    return loaded;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& absolutePath) {
    auto it = chunks_.find(absolutePath);
    if (it != chunks_.end()) return it->second;
    if (failed_.count("effect:" + absolutePath)) return nullptr;
    // The final 1 makes SDL_mixer close the file stream itself, also when loading fails.
    Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromFile(absolutePath.c_str(), "rb"), 1);
    if (!loaded) {
        reportUndecodable(absolutePath, "effect");
        return nullptr;
    }
    chunks_[absolutePath] = loaded;
    return loaded;
}

void MixerAudioBackend::preloadMusic(const std::string& absolutePath) { music(absolutePath); }

void MixerAudioBackend::playMusic(const std::string& absolutePath, bool loop) {
    Mix_Music* track = music(absolutePath);
    if (!track) {
        // Stops the track played before, so it does not run on in place of the one that failed to
        // load.
        Mix_HaltMusic();
        return;
    }
    // For music, -1 loops without end and 1 plays the track once.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) log("AudioEngine: cannot play %s: %s", absolutePath.c_str(), Mix_GetError());
}

void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

void MixerAudioBackend::preloadEffect(const std::string& absolutePath) { chunk(absolutePath); }

void MixerAudioBackend::playEffect(const std::string& absolutePath) {
    // On the channel call, -1 takes the first free channel and the 0 means no extra repeats.
    Mix_Chunk* effect = chunk(absolutePath);
    // All channels busy is not an error worth a line: the effect is dropped.
    if (effect) Mix_PlayChannel(-1, effect, 0);
}

// Channel -1 sets the volume of all channels at once.
void MixerAudioBackend::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

}  // namespace engine
