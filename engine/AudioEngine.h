#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the audio engine was asked to do, for tests and the headless driver.
struct AudioEvent {
    enum Kind { PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, SetMusicVolume,
                PreloadEffect, PlayEffect, SetEffectsVolume } kind;
    std::string path;
    bool loop = false;
    float volume = 0;
};

// The device behind the audio engine: SDL_mixer on a real machine, a recorder
// in tests and wherever no audio device opens.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& absolutePath) = 0;
    virtual void playMusic(const std::string& absolutePath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& absolutePath) = 0;
    virtual void playEffect(const std::string& absolutePath) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// One music channel and fire-and-forget effects. Paths are asset-relative
// ("sound/click.mp3"); a missing file is logged once, plays nothing and is not
// recorded. Volumes are 0..1 (clamped). Starts silent and keeping no record.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Tries SDL_mixer; with no audio device, logs once and plays nothing.
    void useDeviceBackend();
    // Plays nothing and keeps no record: the engine as it starts.
    void useSilentBackend();
    // Plays nothing and keeps a record of what is asked from now on (tests, the driver).
    void useRecordingBackend();
    // No device plays: what is asked is recorded, if a recorder keeps it, or dropped.
    bool isRecording() const { return !device_; }
    // Whether a record is kept; only useRecordingBackend starts one, and a device
    // chosen afterwards keeps it going.
    bool keepsRecord() const { return keepsRecord_; }

    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    const std::string& currentMusic() const { return currentMusic_; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const char* path);
    void playEffect(const char* path);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // What was asked since the last clear, while a recorder is in use. A long run
    // keeps only its newest requests: past the bound the older half is dropped.
    static constexpr size_t kMaxRecordedEvents = 8192;
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

private:
    AudioEngine();
    std::string resolve(const char* path) const;
    void record(AudioEvent::Kind kind, const std::string& path = "", bool loop = false, float volume = 0);
    void setBackend(std::unique_ptr<AudioBackend> backend, bool device);
    std::unique_ptr<AudioBackend> backend_;
    bool device_ = false;
    bool keepsRecord_ = false;
    std::vector<AudioEvent> events_;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
