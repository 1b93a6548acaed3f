#pragma once
#include "engine/AudioEngine.h"

namespace engine {

// Plays nothing: in tests, under the headless driver (which keeps the audio
// engine's record of what was asked) and wherever no audio device opens.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
};

}  // namespace engine
