#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// SDL_mixer: one music stream and effects as preloaded chunks on the mixing
// channels. A file that exists but does not decode is logged once and stays silent.
class MixerAudioBackend : public AudioBackend {
public:
    // Null (and the reason in `error`) when no audio device opens.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;

    void preloadMusic(const std::string& absolutePath) override;
    void playMusic(const std::string& absolutePath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& absolutePath) override;
    void playEffect(const std::string& absolutePath) override;
    void setEffectsVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    Mix_Music* music(const std::string& absolutePath);
    Mix_Chunk* chunk(const std::string& absolutePath);
    void reportUndecodable(const std::string& absolutePath, const char* what);

    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> failed_;  // "music:<path>", "effect:<path>"
};

}  // namespace engine
