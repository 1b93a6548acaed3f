/*
 * Passes sound requests on to a replaceable backend and remembers what was asked. A play or
 * preload request is first resolved to a full path, then recorded if a record is kept, then handed
 * to the backend. Volumes and the music state live here and not in the backend, so the getters
 * answer the same way with or without a device, and a new backend can be given the volumes already
 * chosen.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {
bool clampVolume(float volume, float& out) {
    if (std::isnan(volume)) return false;
    out = std::min(1.0f, std::max(0.0f, volume));
    return true;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : backend_(new SilentAudioBackend()) {}

// Needs a non-null backend. The old one is told to stop before it is destroyed, and music does not
// carry over: the state is reset and only the volumes are applied to the new backend.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend, bool device) {
    backend_->stopMusic();
    backend_ = std::move(backend);
    device_ = device;
    musicPlaying_ = musicPaused_ = false;
    currentMusic_.clear();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::useDeviceBackend() {
    if (device_) return;
    std::string error;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(error);
    // On failure the present backend stays in place along with its music state.
    if (!mixer) {
        log("AudioEngine: no audio device (%s); sounds are not played", error.c_str());
        return;
    }
    setBackend(std::move(mixer), true);
}

void AudioEngine::useSilentBackend() {
    keepsRecord_ = false;
    events_.clear();
    // Without a device the backend is already a silent one, so it is kept, and so is the music
    // state.
    if (device_) setBackend(std::unique_ptr<AudioBackend>(new SilentAudioBackend()), false);
}

void AudioEngine::useRecordingBackend() {
    useSilentBackend();
    // Set last, because useSilentBackend() clears it together with the old events.
    keepsRecord_ = true;
}

// An empty result tells the caller to drop the request before anything is recorded or changed.
std::string AudioEngine::resolve(const char* path) const {
    if (!path || !*path) {
        log("AudioEngine: no sound path given");
        return "";
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) reportMissingAsset("sound", path);
    return full;
}

void AudioEngine::record(AudioEvent::Kind kind, const std::string& path, bool loop, float volume) {
    if (!keepsRecord_) return;
    // With 8192 events held, the oldest 4096 go and the new one makes 4097, so the costly shift of
    // the vector happens only once in thousands of requests.
    if (events_.size() >= kMaxRecordedEvents)
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(kMaxRecordedEvents / 2));
    events_.push_back(AudioEvent{kind, path, loop, volume});
}

void AudioEngine::preloadBackgroundMusic(const char* path) {
    std::string full = resolve(path);
    if (full.empty()) return;
    record(AudioEvent::PreloadMusic, path);
    backend_->preloadMusic(full);
}

void AudioEngine::playBackgroundMusic(const char* path, bool loop) {
    std::string full = resolve(path);
    // Music that is already playing goes on, with its state unchanged, when the new path cannot be
    // resolved.
    if (full.empty()) return;
    record(AudioEvent::PlayMusic, path, loop);
    backend_->playMusic(full, loop);
    currentMusic_ = path;
    // The flags follow what was asked, since playMusic() reports no result; they are therefore set
    // with the silent backend as well.
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
    record(AudioEvent::StopMusic);
    backend_->stopMusic();
    currentMusic_.clear();
    musicPlaying_ = musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record(AudioEvent::PauseMusic);
    // The request has been recorded even if it changes nothing; the backend hears only of a real
    // change from playing to paused.
    if (!musicPlaying_ || musicPaused_) return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(AudioEvent::ResumeMusic);
    if (!musicPlaying_ || !musicPaused_) return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value goes straight into musicVolume_, so a NaN leaves the former volume in
    // force, and the record shows the clamped volume, not the requested one.
    if (!clampVolume(volume, musicVolume_)) {
        log("AudioEngine: music volume %f ignored", volume);
        return;
    }
    record(AudioEvent::SetMusicVolume, "", false, musicVolume_);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const char* path) {
    std::string full = resolve(path);
    if (full.empty()) return;
    record(AudioEvent::PreloadEffect, path);
    backend_->preloadEffect(full);
}

void AudioEngine::playEffect(const char* path) {
    std::string full = resolve(path);
    if (full.empty()) return;
    record(AudioEvent::PlayEffect, path);
    backend_->playEffect(full);
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!clampVolume(volume, effectsVolume_)) {
        log("AudioEngine: effects volume %f ignored", volume);
        return;
    }
    record(AudioEvent::SetEffectsVolume, "", false, effectsVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
