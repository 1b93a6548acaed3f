#pragma once
#include "engine/AudioEngine.h"

namespace engine {

// Plays nothing: the audio engine's event list is the record of what was asked.
// Used in tests, by the headless driver and wherever no audio device opens.
class RecordingAudioBackend : public AudioBackend {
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
