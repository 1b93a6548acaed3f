/*
 * Passes music and effects to the audio engine as far as the player's switches allow. A music
 * request is recorded before the switch is read, so restoreBGM can later start a track that was
 * asked for while music was off.
 */
#include "services/BGMManager.h"

#include <cstring>

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"

namespace {

const char* const kIngameTracks[] = {"sound/bgmGame.mp3", "sound/bgmGame2.mp3"};
constexpr int kIngameTrackCount = 2;

}  // namespace

BGMManager* BGMManager::getInstance() {
    static BGMManager* instance = [] {
        BGMManager* manager = new BGMManager();
        manager->initBGM();
        return manager;
    }();
    return instance;
}

void BGMManager::initBGM() {
    nextIngame = 0;
    currentIngame = 0;
    track[0] = '\0';
}

bool BGMManager::isMusicOn() { return engine::UserDefault::getInstance()->getIntegerForKey("bgm", 1) > 0; }

bool BGMManager::isSoundOn() { return engine::UserDefault::getInstance()->getIntegerForKey("sound", 1) != 0; }

// Any number but 0 gives the second track, so the index can't leave the array.
const char* BGMManager::ingameTrack(int number) { return kIngameTracks[number != 0 ? 1 : 0]; }

void BGMManager::setTrack(const char* path) {
    if (path == nullptr) path = "";
    std::strncpy(track, path, kTrackBytes);
    // strncpy writes no terminator when the path has 255 bytes or more.
    track[kTrackBytes] = '\0';
}

void BGMManager::playBackgroundMusic(const char* path, bool loop) {
    setTrack(path);
    if (!isMusicOn()) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    // The path itself, not the record of it, which keeps only 255 bytes.
    audio->playBackgroundMusic(path, loop);
}

void BGMManager::playIngameBGM() { playBackgroundMusic(ingameTrack(currentIngame), true); }

void BGMManager::playNextIngameBGM() {
    // Set before the call, since playIngameBGM reads it. Successive games play tracks 0, 1, 0 and
    // so on.
    currentIngame = nextIngame;
    playIngameBGM();
    nextIngame = nextIngame + 1 < kIngameTrackCount ? nextIngame + 1 : 0;
}

// Loops in every case, because the record holds the path but not the loop choice.
void BGMManager::restoreBGM() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    // Before any music was asked for there is nothing to restart.
    if (track[0] != '\0') audio->playBackgroundMusic(track, true);
}

void BGMManager::playEffect(const char* path) {
    if (path == nullptr || !isSoundOn()) return;
    engine::AudioEngine::getInstance()->playEffect(path);
}
